#pragma once
// A plain container widget (a list row): a size set by the game and an
// optional background picture drawn centred at its natural size, under the
// row's children. The game owns the row through its parent (usually a list).
//
// A row takes no touch by default, so only the widgets inside it react; a
// touch-enabled row claims touches inside it, which lets its list report
// selections.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

class Layout : public Widget {
 public:
  // Allocates, initialises and autoreleases an empty row with touch disabled.
  static Layout* create();
  ~Layout() override;
  bool init() override;

  // Resolved like a sprite's picture; a missing file logs and leaves the row without background.
  void setBackgroundImage(const std::string& file);
  // The name last given, as given.
  const std::string& backgroundImage() const { return backgroundName_; }
  // The texture found for it; null when none.
  Texture* backgroundTexture() const { return background_.get(); }

  void draw(Renderer& renderer, const Affine& world) override;

 protected:
  Layout();
  friend class Creator;

 private:
  std::string backgroundName_;
  RefPtr<Texture> background_;
};

}  // namespace engine

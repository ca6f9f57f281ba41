#pragma once
// A push button: a normal picture, and a pressed picture shown while the
// button is highlighted (a touch held inside it, or setHighlighted(true)). Its
// children sit in its local space and are drawn above the pictures. The game
// owns the button through its parent; the button holds its textures.
//
// A missing picture logs once (through the texture cache) and leaves the
// button without it: without a normal picture the button has size (0, 0) and
// takes no touches. Without a pressed picture the normal one is shown.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture;

class Button : public Widget {
 public:
  // Pictures are resolved like a sprite's (search paths, an absolute path as it is). Never null
  // for a missing picture; autoreleased.
  static Button* create(const std::string& normal, const std::string& pressed);
  ~Button() override;
  bool init() override;
  // Loads both pictures; true even when they are missing.
  bool initWithPictures(const std::string& normal, const std::string& pressed);

  // A greyed look (RGB modulated by 128); touches are not affected.
  void setBright(bool bright) { bright_ = bright; }
  bool isBright() const { return bright_; }

  // The names the button was made with, as given.
  const std::string& normalPicture() const { return normalName_; }
  const std::string& pressedPicture() const { return pressedName_; }
  // The textures found for them; null when missing.
  Texture* normalTexture() const { return normal_.get(); }
  Texture* pressedTexture() const { return pressed_.get(); }
  // The texture drawn now (pressed while highlighted when there is one); null when none.
  Texture* shownTexture() const;

  void draw(Renderer& renderer, const Affine& world) override;

  // The RGB modulation of a button that is not bright.
  static constexpr std::uint8_t kDimmed = 128;

 protected:
  Button();
  friend class Creator;

 private:
  std::string normalName_;
  std::string pressedName_;
  RefPtr<Texture> normal_;
  RefPtr<Texture> pressed_;
  bool bright_ = true;
};

}  // namespace engine

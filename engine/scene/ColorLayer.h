#pragma once
// A layer filled with one colour; the colour's alpha is the layer's opacity.
// Like any layer it takes no touch by itself: a dim layer blocks touches only
// when the game gives it a swallowing listener. Owned by its parent.

#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
 public:
  // A layer of w × h units filled with color; null when init fails.
  static ColorLayer* create(Color4B color, float width, float height);
  // The same, as large as the visible area.
  static ColorLayer* create(Color4B color);
  bool init(Color4B color, float width, float height);

  // Keeps the opacity (the colour's alpha) as it is.
  void setColor(Color4B color);
  // The colour with its alpha equal to the current opacity.
  Color4B color() const;
  void setOpacity(std::uint8_t opacity) override;
  void draw(Renderer& renderer, const Affine& world) override;

 protected:
  ColorLayer();
  friend class Creator;

 private:
  using Layer::init;
  Color4B color_;
};

}  // namespace engine

/*
 * Fills a rectangle of the layer's content size with one colour, taking its alpha from the node's
 * opacity at draw time.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace engine {

ColorLayer::ColorLayer() = default;

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
  return createAutoreleased<ColorLayer>(color, width, height);
}

ColorLayer* ColorLayer::create(Color4B color) {
  // The visible size is read once, at creation.
  const Size size = Stage::current().visibleSize();
  return create(color, size.width, size.height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
  if (!Layer::init()) return false;
  setContentSize({width, height});
  color_ = color;
  Node::setOpacity(color.a);
  return true;
}

// The given alpha is dropped: on a layer at opacity 100, a colour with alpha 255 still draws at
// 100.
void ColorLayer::setColor(Color4B color) {
  color_ = color;
  color_.a = opacity();
}

Color4B ColorLayer::color() const {
  return {color_.r, color_.g, color_.b, opacity()};
}

void ColorLayer::setOpacity(std::uint8_t opacity) {
  Node::setOpacity(opacity);
  color_.a = opacity;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world) {
  if (opacity() == 0) return;
  renderer.fillRect(world, contentSize().width, contentSize().height, color());
}

}  // namespace engine

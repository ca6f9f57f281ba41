#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

Layer::Layer() = default;

Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

bool Layer::init() {
  if (!Node::init()) return false;
  setContentSize(Director::instance().visibleSize());
  return true;
}

}  // namespace engine

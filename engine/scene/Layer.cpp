/*
 * Builds an autoreleased layer whose size is copied from the stage's visible area once, during
 * init.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Stage.h"

namespace engine {

Layer::Layer() = default;

Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

bool Layer::init() {
  if (!Node::init()) return false;
  setContentSize(Stage::current().visibleSize());
  return true;
}

}  // namespace engine

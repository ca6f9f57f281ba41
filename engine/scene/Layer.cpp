#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

Layer::Layer() = default;

Layer* Layer::create() {
  Layer* layer = new Layer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool Layer::init() {
  if (!Node::init()) return false;
  setContentSize(Director::instance().visibleSize());
  return true;
}

}  // namespace engine

#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() = default;

Scene* Scene::create() {
  Scene* scene = new Scene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool Scene::init() {
  if (!Node::init()) return false;
  setContentSize(Director::instance().visibleSize());
  camera_ = Node::create();
  if (camera_ == nullptr) return false;
  // First arrival at z 0: sorting can never move the camera from index 0.
  addChild(camera_, 0);
  return true;
}

}  // namespace engine

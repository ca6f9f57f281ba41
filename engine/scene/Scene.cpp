#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace engine {

Scene::Scene() = default;

Scene* Scene::create() {
  return createAutoreleased<Scene>();
}

bool Scene::init() {
  if (!Node::init()) return false;
  setContentSize(Stage::current().visibleSize());
  Node* camera = Node::create();
  if (camera == nullptr) return false;
  camera_ = camera;
  // First arrival at z 0: sorting can never move the camera from index 0.
  addChild(camera, 0);
  return true;
}

}  // namespace engine

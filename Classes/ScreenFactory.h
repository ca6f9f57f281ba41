#pragma once
// The two factories every screen layer offers: a new layer, initialised and
// handed to the reference counting, and a new scene holding a new layer. Each
// screen keeps its own static create and createScene and forwards them here;
// it names engine::Creator a friend so that its constructor can stay protected.
// No state; what it makes belongs to the engine's reference counting.

#include "engine/scene/Scene.h"

template <class Screen>
class ScreenFactory {
 public:
  ScreenFactory() = delete;

  // A new layer, autoreleased; null when it cannot be allocated or its init fails.
  static Screen* create() { return engine::createAutoreleased<Screen>(); }

  // A new scene holding a new layer made by Screen::create, autoreleased; null when either
  // cannot be made.
  static engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    Screen* layer = Screen::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
  }
};

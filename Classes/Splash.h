#pragma once
// The first screen of every launch and of every return to the foreground from
// the yard: the splash picture for 1.0 s, then a 0.5 s fade through black to
// the screen that is due. Lives in its own scene until that fade replaces it;
// the engine owns it through the scene.

#include "engine/scene/Layer.h"

namespace engine {
class Creator;
class Scene;
}  // namespace engine

class Splash : public engine::Layer {
 public:
  // A new splash layer, autoreleased; null when it cannot be initialised.
  static Splash* create();
  // A new scene holding a new splash layer, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Splash() override;
  // Draws the picture and starts the 1.0 s wait before the routing; false when the layer fails.
  bool init() override;
  // Adds the splash picture, centred on the visible area.
  void setBG();

 protected:
  Splash() = default;

 private:
  friend class engine::Creator;
};

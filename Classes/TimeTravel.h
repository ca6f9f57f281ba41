#pragma once
// The white interlude the yard passes through when a cat arrives: a white
// screen with the ad frame for 1.5 s, then a 0.5 s fade through white to a
// freshly built yard in its normal mode. Lives in its own scene until that
// fade replaces it; the engine owns it through the scene.

#include "engine/scene/Layer.h"

namespace engine {
class Creator;
class Scene;
}  // namespace engine

class TimeTravel : public engine::Layer {
 public:
  // A new time-travel layer, autoreleased; null when it cannot be initialised.
  static TimeTravel* create();
  // A new scene holding a new time-travel layer, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~TimeTravel() override;
  // Draws the screen and starts the 1.5 s wait before the return; false when the layer fails.
  bool init() override;
  // Adds the white picture, hanging from the top edge of the visible area.
  void setBG();
  // Adds the ad frame (tag 10), standing on the bottom edge.
  void setAD();

 protected:
  TimeTravel() = default;

 private:
  friend class engine::Creator;
};

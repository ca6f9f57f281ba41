#pragma once
// The desktop host's stand-in screen until the game's own screens are linked:
// a coloured yard with a title, a tap counter, a bobbing marker and a music
// switch (a button of the asset pack). A tap
// anywhere switches the background colour, counts, plays an effect and leaves
// a fading square where it landed. Owned by its scene like any layer.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
class Label;
class Scene;
}  // namespace engine

namespace desktop {

class DemoLayer : public engine::Layer {
 public:
  static constexpr engine::Color4B kFirstColor{168, 208, 141, 255};
  static constexpr engine::Color4B kSecondColor{250, 214, 165, 255};

  // A new scene holding a new demo layer as its content (child 1); autoreleased.
  static engine::Scene* createScene();
  static DemoLayer* create();
  bool init() override;
  int taps() const { return taps_; }

 private:
  void onTap(engine::Vec2 where);
  static std::string fontFile();

  engine::ColorLayer* background_ = nullptr;
  engine::Label* counter_ = nullptr;
  int taps_ = 0;
};

}  // namespace desktop

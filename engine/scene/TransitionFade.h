#pragma once
// A scene that replaces the one on display through a colour. Over the first
// half of the duration the outgoing scene is drawn under the colour rising
// from transparent to opaque; from the half on, the incoming scene is drawn
// under the colour falling back to transparent. The incoming scene enters when
// the fade starts, so its clocks count from there; the outgoing one keeps
// running until the end. The transition has only its camera as a child, and
// while it runs no touch reaches either scene.
//
// Ownership: the game creates it and hands it to Director::replaceScene; the
// transition holds both scenes until the director swaps in the incoming one.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionFade : public Scene {
 public:
  // A fade of `duration` seconds to `scene` through `color`; null when scene is null.
  static TransitionFade* create(float duration, Scene* scene, Color4B color);
  bool init(float duration, Scene* scene, Color4B color);
  ~TransitionFade() override;

  Scene* incomingScene() const { return incoming_.get(); }
  // The scene being faded out; set by the director when the fade starts.
  Scene* outgoingScene() const { return outgoing_.get(); }
  void setOutgoingScene(Scene* scene);
  float duration() const { return duration_; }
  float elapsed() const { return static_cast<float>(elapsed_); }
  // Elapsed over duration, in [0, 1].
  float progress() const;
  Color4B color() const { return color_; }
  // Opacity of the colour drawn over the scene this frame.
  std::uint8_t overlayOpacity() const;
  // Whether the incoming scene is the one drawn (from the half on).
  bool showsIncoming() const;
  // The whole duration has passed; the director then installs the incoming scene.
  bool isDone() const { return elapsed_ >= duration_; }

  // Enters the incoming scene and starts counting.
  void onEnter() override;
  void draw(Renderer& renderer, const Affine& world) override;
  // Hands the scenes back: drops both references (the director has taken what it keeps).
  void releaseScenes();

 protected:
  TransitionFade();
  friend class Creator;

 private:
  using Scene::init;
  RefPtr<Scene> incoming_;
  RefPtr<Scene> outgoing_;
  float duration_ = 0;
  // Double so that thirty steps of 1/60 s add up to a full half second.
  double elapsed_ = 0;
  Color4B color_;
};

}  // namespace engine

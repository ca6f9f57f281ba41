#pragma once
// The director owns the frame loop, the scene on display and the design
// resolution. Everything runs on the main thread from step(), in this fixed
// order:
//   1. dt: as given, or 0 on the first frame after runWithScene/startAnimation;
//   2. functions posted to the main thread (MainThreadQueue), FIFO;
//   3. input events queued since the last frame, in arrival order;
//   4. actions step, then timers;
//   5. draw, then the after-draw callbacks that are due (render-to-file, capture);
//   6. autorelease pool drained; after a frame in which a scene left the stage, the
//      texture cache drops the pictures no node uses any more.
// A scene replacement requested from any callback is applied at the next safe
// point after that callback returns; from then on no callback of the old scene
// runs. While the loop is stopped, step() does nothing at all.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Stage.h"

namespace engine {

class ActionManager;
class Scene;
class Scheduler;
class TextureCache;
class TouchDispatcher;
class View;

enum class ResolutionPolicy { ShowAll };

class Director final : public Stage {
 public:
  // Made on first use, when it also becomes the stage of every node.
  static Director& instance();

  // --- view and resolution ----------------------------------------------
  View* view() const override;
  // Takes a reference to the view.
  void setView(View* view);
  void setDesignResolution(float width, float height, ResolutionPolicy policy);
  Size designSize() const;
  // Always the whole design area with ShowAll.
  Size visibleSize() const override;
  Vec2 visibleOrigin() const;
  // Maps framebuffer pixels (y down) to design units (y up), letterbox included.
  Vec2 framebufferToDesign(Vec2 pixel) const override;
  Affine designToFramebuffer() const;

  void setAnimationInterval(double seconds);
  double animationInterval() const;
  void setDisplayStats(bool on);
  bool displayStats() const;

  // --- scenes ------------------------------------------------------------
  // The scene enters on the first frame.
  void runWithScene(Scene* scene);
  // Applied at the next safe point; the last request before the swap wins, and a scene it
  // displaces before that scene was shown is cleaned up (its timers and actions stop).
  void replaceScene(Scene* scene);
  // The scene on display; during a fade, the transition scene.
  Scene* runningScene() const;
  // The scene that a replacement will install, or null.
  Scene* pendingScene() const;

  // --- frame loop ----------------------------------------------------------
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const;
  // Runs one frame in the fixed order; dt in seconds.
  void step(float dt);
  std::uint64_t frameCount() const;
  // Elapsed frame time of the frame being run (after the first-frame rule).
  float frameDelta() const;

  // Runs fn after the next frame's draw (render-to-file and screen capture use it).
  void runAfterNextDraw(std::function<void()> fn) override;

  Scheduler& scheduler() override;
  ActionManager& actionManager();
  TouchDispatcher& touchDispatcher();
  TextureCache& textureCache() override;

  // Tears down the running scene and caches (end of a test or of the process).
  void reset();

 private:
  Director();

  // The stage's side for nodes and widgets; the action manager and touch dispatcher do the work.
  void addAction(Action* action, Node* target, bool paused) override;
  void removeAllActions(Node* target) override;
  void removeActionByTag(int tag, Node* target) override;
  Action* actionByTag(int tag, const Node* target) const override;
  std::size_t numberOfRunningActions(const Node* target) const override;
  void pauseActions(Node* target) override;
  void resumeActions(Node* target) override;
  void forgetTouchListener(TouchListener* listener) override;
  bool transferTouchClaim(int touchId, TouchListener* from, TouchListener* to) override;

  struct State;
  State* state_;
};

}  // namespace engine

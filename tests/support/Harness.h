#pragma once
// Drives the engine headless for a test: a software framebuffer of a chosen
// size, temporary asset and writable folders, the 640 × 1136 design area with
// ShowAll, a fixed fake wall clock and the deterministic random source, and
// manual frames. One harness per test; it owns its folders and its view and
// tears the director down when it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/core/Geometry.h"
#include "engine/input/TouchDispatcher.h"
#include "support/TempDir.h"

namespace engine {
class Application;
class Node;
class Scene;
class TouchListener;
class TransitionFade;
class View;
}  // namespace engine

namespace engine::testing {

struct HarnessOptions {
  int frameWidth = 640;
  int frameHeight = 1136;
  // Driven through initContextAttributes, then onLaunch once the view exists; not owned.
  Application* application = nullptr;
  // Runs first, as the host runs the library's load hook.
  std::function<void()> loadHook;
  // Fake wall clock start (seconds since the epoch); 0 leaves the real clock.
  long long clockStart = 1700000000;
};

class Harness {
 public:
  static constexpr float kFrame = 1.0f / 60;

  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // The view exists and onLaunch (when an application was given) returned true.
  bool booted() const { return booted_; }
  View* view() const;
  const TempDir& assets() const { return assets_; }
  const TempDir& writable() const { return writable_; }

  // --- frames --------------------------------------------------------------
  // One frame in the director's fixed order; nothing runs while the loop is stopped.
  void step(float dt = kFrame);
  // Frames of 1/60 s until `seconds` have passed (rounded to whole frames).
  void advance(float seconds);
  // Steps until pred() holds, checking before each frame; false when maxSeconds ran out.
  bool runUntil(const std::function<bool()>& pred, float maxSeconds);

  // --- touches (design units, queued for the next frame) --------------------
  void touchBegan(int id, float x, float y);
  void touchMoved(int id, float x, float y);
  void touchEnded(int id, float x, float y);
  void touchCancelled(int id, float x, float y);
  // Queues at framebuffer pixels (y down), mapped through the letterbox.
  void touchAtPixel(TouchPhase phase, int id, float px, float py);
  // Began, a frame, ended, a frame.
  void tap(float x, float y);
  // Began at from, `steps` moves (a frame each) to `to`, ended there, a frame.
  void drag(Vec2 from, Vec2 to, int steps = 6);
  // Taps the centre of the node's world box; false when the node is null.
  bool tapNode(const Node* node);
  // The listener a touch beginning at the point would reach first, or null.
  TouchListener* whoWouldClaim(float x, float y) const;
  // The node of that listener, or null.
  Node* whoWouldClaimNode(float x, float y) const;

  // --- scenes --------------------------------------------------------------
  Scene* runningScene() const;
  Scene* pendingScene() const;
  // Child `index` of the running scene in drawing order; null when absent.
  Node* sceneChild(int index) const;
  template <class T>
  bool sceneChildIs(int index) const {
    const Node* child = sceneChild(index);
    return child != nullptr && typeid(*child) == typeid(T);
  }
  // The fade on display, or null.
  TransitionFade* transition() const;
  bool transitionInProgress() const { return transition() != nullptr; }
  // Fraction of the fade elapsed, or -1 when none runs.
  float transitionProgress() const;
  Color4B transitionColor() const;

  // --- life cycle ----------------------------------------------------------
  // Calls the application's callbacks as the platform does; no-op without one.
  void enterBackground();
  void enterForeground();

  // --- pixels --------------------------------------------------------------
  // The framebuffer pixel (y down) after the last frame's draw.
  Color4B pixel(int x, int y) const;
  // The pixel under a design point (y up).
  Color4B pixelAtDesign(float x, float y) const;

 private:
  HarnessOptions options_;
  TempDir assets_;
  TempDir writable_;
  bool booted_ = false;
};

}  // namespace engine::testing

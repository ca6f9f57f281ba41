#pragma once
// What the scene graph and the modules above it ask of the loop that runs them:
// the size of the visible area, the timers, the actions and touch claims of
// nodes, the texture cache, and a hook after the next draw. The director
// (engine/app) is the stage and installs itself when it is made; nodes, input
// and widgets reach it only through this interface, so nothing below the
// director names it.
//
// Ownership: the installed stage lives for the rest of the process. Main
// thread only.

#include <cstddef>
#include <functional>

#include "engine/core/Geometry.h"

namespace engine {

class Action;
class Node;
class Scheduler;
class TextureCache;
class TouchListener;
class View;

class Stage {
 public:
  // The installed stage; before one is installed, a stage that keeps no actions, has no view and
  // a zero visible size (timers and textures still work), with a log line on first use.
  static Stage& current();
  // Makes stage the current one; the stage must outlive every later call.
  static void install(Stage* stage);

  virtual Size visibleSize() const = 0;
  // Maps framebuffer pixels (y down) to design units (y up), letterbox included.
  virtual Vec2 framebufferToDesign(Vec2 pixel) const = 0;
  // The view frames are drawn into, or null.
  virtual View* view() const = 0;
  // Runs fn after the next frame's draw.
  virtual void runAfterNextDraw(std::function<void()> fn) = 0;

  virtual Scheduler& scheduler() = 0;
  virtual TextureCache& textureCache() = 0;

  // --- actions of nodes (the action manager behind them is above the scene) --
  // Retains action and target; the action waits while paused.
  virtual void addAction(Action* action, Node* target, bool paused) = 0;
  virtual void removeAllActions(Node* target) = 0;
  virtual void removeActionByTag(int tag, Node* target) = 0;
  virtual Action* actionByTag(int tag, const Node* target) const = 0;
  virtual std::size_t numberOfRunningActions(const Node* target) const = 0;
  virtual void pauseActions(Node* target) = 0;
  virtual void resumeActions(Node* target) = 0;

  // --- touch claims (the dispatcher behind them is above the scene) ---------
  // Drops every claim of the listener with no callback.
  virtual void forgetTouchListener(TouchListener* listener) = 0;
  // Hands a touch claimed by from to to: from gets CANCELLED now; false when from does not hold it.
  virtual bool transferTouchClaim(int touchId, TouchListener* from, TouchListener* to) = 0;

 protected:
  Stage() = default;
  ~Stage() = default;
};

}  // namespace engine

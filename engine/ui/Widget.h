#pragma once
// The base of every touchable UI node (buttons, list rows, list and scroll
// views). A widget is a node with a touch listener of its own, so it takes its
// place in the one dispatch order with the plain listeners. The widget owns its
// listener; the game owns the widget through its parent, like any node.
//
// A widget claims a touch at BEGAN only when it and every ancestor are
// visible, it is enabled and touch-enabled, and the point lies inside its
// content rect and inside every clipping ancestor. A claimed touch is
// swallowed. After BEGAN nothing is checked again except where the touch is
// released: inside the content rect gives ENDED, outside gives CANCELED.

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollingView;
class TouchListener;
struct Touch;

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget*, TouchEventType)>;

  // Allocates, initialises and autoreleases a plain widget.
  static Widget* create();
  ~Widget() override;
  // Sets the widget anchor (0.5, 0.5) and attaches the widget's listener.
  bool init() override;

  // A disabled widget takes no new touches: they pass to the nodes below. The look is unchanged.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Off: the widget claims no touch (a row lets only its children react; a view never scrolls).
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Highlighted while a claimed touch is held inside; the game may also set it.
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // Replaces the game's callback; it runs on the main thread from the touch dispatch.
  void addTouchEventListener(TouchCallback callback);
  bool hasTouchEventListener() const { return static_cast<bool>(callback_); }

  // Whether the world point lies inside the content rect and every clipping ancestor.
  bool hitTest(Vec2 world) const;
  // Whether a touch beginning now at the world point would be claimed by this widget.
  bool wouldClaim(Vec2 world) const;
  // The listener the widget dispatches through; owned by the widget's node.
  TouchListener* touchListener() const { return listener_.get(); }

  // Drag distance along a view's axis after which the view takes the touch from a widget in it.
  static constexpr float kDragThreshold = 10;

 protected:
  Widget();
  friend class Creator;
  // Hooks for subclasses, run before the game's callback sees the event.
  virtual void onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // Whether a drag along a view's axis hands the touch to that view (views follow their own).
  virtual bool yieldsDrags() const { return true; }
  // Re-attaches the listener when a removal with cleanup made the node forget it.
  void onEnter() override;

 private:
  bool handleBegan(const Touch& touch);
  void handleMoved(const Touch& touch);
  void handleEnded(const Touch& touch);
  void handleCancelled(const Touch& touch);
  // The nearest ancestor view that wants to take this drag, or null.
  ScrollingView* viewTakingDrag(const Touch& touch) const;
  // The nearest enclosing view, told of this widget's events after the game's callback.
  ScrollingView* enclosingView() const;
  // Game callback, then the enclosing view, each only while still in the running tree.
  void deliver(TouchEventType type);
  bool containsLocal(Vec2 world) const;

  RefPtr<TouchListener> listener_;
  TouchCallback callback_;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool highlighted_ = false;
};

}  // namespace engine

/*
 * Turns the touches of one swallowing listener into highlight changes, overridable hooks and a
 * callback. A touch is claimed in handleBegan if wouldClaim allows it; the other handlers then
 * follow it until it ends, is cancelled or is handed to an enclosing scrolling view. Unless it is
 * handed over, each step sets the highlight, calls the hook and then deliver, which runs the
 * callback and tells the nearest view. Game code may release the widget on the way, so the
 * handlers hold a reference to it.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollingView.h"

namespace engine {

namespace {

bool insideContent(const Node& node, Vec2 world) {
  const Size size = node.contentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(node.convertToNodeSpace(world));
}

}  // namespace

Widget::Widget() = default;

Widget::~Widget() = default;

Widget* Widget::create() {
  return createAutoreleased<Widget>();
}

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(0.5f, 0.5f);
  TouchListener* listener = TouchListener::create();
  if (!listener) return false;
  listener_ = listener;
  listener->setSwallow(true);
  // The dispatcher retains this node while it calls the listener, so `this` is alive in each call.
  listener->onBegan = [this](const Touch& touch) { return handleBegan(touch); };
  listener->onMoved = [this](const Touch& touch) { handleMoved(touch); };
  listener->onEnded = [this](const Touch& touch) { handleEnded(touch); };
  listener->onCancelled = [this](const Touch& touch) { handleCancelled(touch); };
  listener->hitTest = [this](Vec2 world) { return wouldClaim(world); };
  addTouchListener(listener);
  return true;
}

void Widget::onEnter() {
  const auto& attached = touchListeners();
  // Attaches the listener again if it was taken off since init, without adding it twice.
  if (listener_ && std::find(attached.begin(), attached.end(), listener_.get()) == attached.end()) {
    addTouchListener(listener_.get());
  }
  Node::onEnter();
}

void Widget::setEnabled(bool enabled) {
  // Read by wouldClaim when a touch begins; a touch already claimed goes on.
  enabled_ = enabled;
}

void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
}

void Widget::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
}

void Widget::addTouchEventListener(TouchCallback callback) {
  callback_ = std::move(callback);
}

bool Widget::containsLocal(Vec2 world) const {
  return insideContent(*this, world);
}

bool Widget::hitTest(Vec2 world) const {
  if (!containsLocal(world)) return false;
  for (const Node* node = parent(); node; node = node->parent()) {
    // A part scrolled out of a clipping ancestor can't be touched, even though it lies inside the
    // widget.
    if (node->clipsChildren() && !insideContent(*node, world)) return false;
  }
  return true;
}

bool Widget::wouldClaim(Vec2 world) const {
  return enabled_ && touchEnabled_ && isEffectivelyVisible() && hitTest(world);
}

void Widget::onTouchBegan(const Touch&) {}
void Widget::onTouchMoved(const Touch&) {}
void Widget::onTouchEnded(const Touch&) {}
void Widget::onTouchCancelled(const Touch&) {}

ScrollingView* Widget::enclosingView() const {
  for (Node* node = parent(); node; node = node->parent()) {
    if (auto* view = dynamic_cast<ScrollingView*>(node)) return view;
  }
  return nullptr;
}

ScrollingView* Widget::viewTakingDrag(const Touch& touch) const {
  for (Node* node = parent(); node; node = node->parent()) {
    auto* view = dynamic_cast<ScrollingView*>(node);
    // A view that doesn't want the drag is passed over, so a sideways drag in a vertical list can
    // reach a horizontal view around it.
    if (view && view->wantsDrag(touch)) return view;
  }
  return nullptr;
}

void Widget::deliver(TouchEventType type) {
  // Found before the callback: the callback may detach this widget from its view.
  RefPtr<ScrollingView> view(enclosingView());
  if (callback_ && isRunning()) {
    // A copy, so that the callback may replace itself or drop the widget's last holder.
    TouchCallback callback = callback_;
    callback(this, type);
  }
  // The callback may have taken either one out of the scene, so both are checked after it.
  if (view && isRunning() && view->isRunning()) view->onDescendantEvent(this, type);
}

bool Widget::handleBegan(const Touch& touch) {
  if (!wouldClaim(touch.location)) return false;
  RefPtr<Widget> guard(this);
  setHighlighted(true);
  onTouchBegan(touch);
  deliver(TouchEventType::Began);
  return true;
}

void Widget::handleMoved(const Touch& touch) {
  RefPtr<Widget> guard(this);
  if (yieldsDrags()) {
    if (ScrollingView* found = viewTakingDrag(touch)) {
      RefPtr<ScrollingView> view(found);
      // The dispatcher cancels this widget's claim before the view starts to follow.
      if (Stage::current().transferTouchClaim(touch.id, listener_.get(), view->touchListener()) &&
          view->isRunning()) {
        view->adoptDrag(touch);
      }
      // Ends the step even when the transfer fails: no highlight change and no Moved event.
      return;
    }
  }
  setHighlighted(containsLocal(touch.location));
  onTouchMoved(touch);
  deliver(TouchEventType::Moved);
}

void Widget::handleEnded(const Touch& touch) {
  RefPtr<Widget> guard(this);
  // Taken before the hooks and the callback run, since they may move the widget and the event must
  // match the hook.
  const bool inside = containsLocal(touch.location);
  setHighlighted(false);
  if (inside) {
    onTouchEnded(touch);
  } else {
    onTouchCancelled(touch);
  }
  deliver(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::handleCancelled(const Touch& touch) {
  RefPtr<Widget> guard(this);
  // Also reached when a view takes the touch over, so the highlight is off before the view starts
  // to scroll.
  setHighlighted(false);
  onTouchCancelled(touch);
  deliver(TouchEventType::Cancelled);
}

}  // namespace engine

/*
 * Moves an inner container along one axis by a single offset, which drags, resizes and the
 * spring-back change; placeContainer turns it into a position. A drag runs from onTouchBegan
 * through dragBy to endDrag. With bounce on it may leave the content past an end, and a step
 * scheduled for every frame then eases it back. A resize or a new touch stops that step first.
 */
#include "engine/ui/ScrollingView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Touch.h"

namespace engine {

namespace {

constexpr const char* kSpringKey = "engine.scrollingView.springBack";
// Past an end the content follows the finger at this rate, up to half the view's length.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kMaxOverscrollFraction = 0.5f;

}  // namespace

ScrollingView::ScrollingView() = default;

ScrollingView::~ScrollingView() = default;

bool ScrollingView::initWithAxis(Axis axis) {
  if (!Widget::init()) return false;
  axis_ = axis;
  Node* container = Node::create();
  if (!container) return false;
  container_ = container;
  // addChild may be overridden to forward into the container (ScrollView does so), so the
  // container itself is attached by another call.
  addChildDirect(container, 0, kNoTag);
  placeContainer();
  return true;
}

void ScrollingView::setContentSize(Size size) {
  Node::setContentSize(size);
  clampOffset();
}

void ScrollingView::setInnerSizeValue(Size size) {
  innerSize_ = size;
  clampOffset();
}

Size ScrollingView::innerSize() const {
  const Size view = contentSize();
  return {std::max(innerSize_.width, view.width), std::max(innerSize_.height, view.height)};
}

float ScrollingView::viewLength() const {
  const Size view = contentSize();
  return axis_ == Axis::Horizontal ? view.width : view.height;
}

float ScrollingView::innerLength() const {
  const Size inner = innerSize();
  return axis_ == Axis::Horizontal ? inner.width : inner.height;
}

float ScrollingView::maxOffset() const {
  return std::max(0.0f, innerLength() - viewLength());
}

bool ScrollingView::canScroll() const {
  return isTouchEnabled() && maxOffset() > 0;
}

bool ScrollingView::isSpringingBack() const {
  return springing_;
}

float ScrollingView::axisDelta(Vec2 from, Vec2 to) const {
  // A finger moving left or up pulls the far end into view.
  return axis_ == Axis::Horizontal ? from.x - to.x : to.y - from.y;
}

void ScrollingView::placeContainer() {
  if (!container_) return;
  const Size view = contentSize();
  const Size inner = innerSize();
  container_->setContentSize(inner);
  // Y grows upwards, so this lines up the tops: a vertical view 100 high over content 300 high
  // puts the container at -200 for offset 0, and at 0 for offset 200, where the bottoms meet.
  const float top = view.height - inner.height;
  if (axis_ == Axis::Horizontal) {
    container_->setPosition(-offset_, top);
  } else {
    container_->setPosition(0, top + offset_);
  }
}

void ScrollingView::clampOffset() {
  // Comes first, or the next spring step would overwrite the clamped offset.
  stopSpringBack();
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  placeContainer();
}

bool ScrollingView::wantsDrag(const Touch& touch) const {
  return isRunning() && canScroll() &&
         std::fabs(axisDelta(touch.startLocation, touch.location)) > kDragThreshold;
}

void ScrollingView::adoptDrag(const Touch& touch) {
  onTouchBegan(touch);
  // onTouchBegan set this to the current location; going back to the start makes the move below
  // cover the whole distance, including the part spent on reaching the threshold.
  lastLocation_ = touch.startLocation;
  onTouchMoved(touch);
}

void ScrollingView::onDescendantEvent(Widget*, TouchEventType) {}

void ScrollingView::addToContainer(Node* child, int localZ, int tag) {
  if (container_) container_->addChild(child, localZ, tag);
}

void ScrollingView::onTouchBegan(const Touch& touch) {
  stopSpringBack();
  dragging_ = true;
  lastLocation_ = touch.location;
}

void ScrollingView::onTouchMoved(const Touch& touch) {
  if (!dragging_) return;
  dragBy(axisDelta(lastLocation_, touch.location));
  lastLocation_ = touch.location;
}

void ScrollingView::onTouchEnded(const Touch&) {
  endDrag();
}

void ScrollingView::onTouchCancelled(const Touch&) {
  endDrag();
}

void ScrollingView::dragBy(float delta) {
  if (!canScroll() || delta == 0) return;
  const float max = maxOffset();
  if (!bounce_) {
    offset_ = std::clamp(offset_ + delta, 0.0f, max);
    placeContainer();
    return;
  }
  // Work in finger distance so that pulling back past an end retraces the same path.
  auto toFinger = [max](float offset) {
    if (offset < 0) return offset / kOverscrollResistance;
    if (offset > max) return max + (offset - max) / kOverscrollResistance;
    return offset;
  };
  // With max 200, a pull of 60 past the end gives offset 230 (if the limit allows it). Pulling
  // back by 60 starts from finger distance 260 and lands on 200 again.
  const float finger = toFinger(offset_) + delta;
  float next = finger;
  if (finger < 0) next = finger * kOverscrollResistance;
  if (finger > max) next = max + (finger - max) * kOverscrollResistance;
  const float limit = viewLength() * kMaxOverscrollFraction;
  offset_ = std::clamp(next, -limit, max + limit);
  placeContainer();
}

void ScrollingView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  const float target = std::clamp(offset_, 0.0f, maxOffset());
  if (target == offset_) return;
  // Bounce may have been turned off while the content was past an end.
  if (!bounce_) {
    offset_ = target;
    placeContainer();
    return;
  }
  springing_ = true;
  springFrom_ = offset_;
  springTo_ = target;
  springElapsed_ = 0;
  scheduleEveryFrame(kSpringKey, [this](float dt) { stepSpringBack(dt); });
}

void ScrollingView::stepSpringBack(float dt) {
  if (!springing_) return;
  springElapsed_ += dt;
  const float t = std::min(1.0f, springElapsed_ / kSpringBackSeconds);
  // Fast at first, slow at the end: halfway through the time, 0.75 of the way is done.
  const float eased = 1 - (1 - t) * (1 - t);
  // The last step takes the target itself, so rounding leaves no remainder.
  offset_ = t >= 1 ? springTo_ : springFrom_ + (springTo_ - springFrom_) * eased;
  placeContainer();
  if (t >= 1) stopSpringBack();
}

void ScrollingView::stopSpringBack() {
  if (!springing_) return;
  springing_ = false;
  unschedule(kSpringKey);
}

}  // namespace engine

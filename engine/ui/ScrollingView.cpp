#include "engine/ui/ScrollingView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scheduler.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {

constexpr const char* kSpringKey = "engine.scrollingView.springBack";
constexpr const char* kGlideKey = "engine.scrollingView.glide";
// Past an end the content follows the finger at this rate, up to half the view's length.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kMaxOverscrollFraction = 0.5f;
// A glide that runs past an end (bounce on) loses its speed this fast, within this share of
// the view's length, before it springs back: a short, soft bump.
constexpr float kOverscrollDecaySeconds = 0.04f;
constexpr float kMaxGlideOverscrollFraction = 0.25f;
// Samples this close in time give no speed: two events of one frame.
constexpr double kMinSampleSpan = 1e-4;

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
  stopSpringBack();
  stopGlide();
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

void ScrollingView::onDescendantEvent(Widget*, TouchEventType type) {
  if (type == TouchEventType::Began) stopGlide();
}

void ScrollingView::addToContainer(Node* child, int localZ, int tag) {
  if (container_) container_->addChild(child, localZ, tag);
}

void ScrollingView::onTouchBegan(const Touch& touch) {
  stopSpringBack();
  stopGlide();
  dragging_ = true;
  lastLocation_ = touch.location;
  samples_.clear();
  finger_ = 0;
  sampleFinger(0);
}

void ScrollingView::onTouchMoved(const Touch& touch) {
  if (!dragging_) return;
  const float delta = axisDelta(lastLocation_, touch.location);
  dragBy(delta);
  lastLocation_ = touch.location;
  sampleFinger(delta);
}

void ScrollingView::onTouchEnded(const Touch&) {
  endDrag();
}

// A release outside the view's rect comes here too: the drag was no less a drag.
void ScrollingView::onTouchCancelled(const Touch&) {
  endDrag();
}

double ScrollingView::now() const {
  return Stage::current().scheduler().elapsed();
}

void ScrollingView::sampleFinger(float delta) {
  finger_ += delta;
  const double time = now();
  samples_.push_back({time, finger_});
  // Older samples can no longer fall in the window before the last move.
  while (samples_.size() > 1 && samples_.front().time < time - kVelocityWindowSeconds - 1e-6) {
    samples_.pop_front();
  }
}

float ScrollingView::releaseSpeed() const {
  if (samples_.size() < 2) return 0;
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  // A finger that rested before it lifted throws nothing.
  if (now() - last.time > kRestBeforeLiftSeconds) return 0;
  const double span = last.time - first.time;
  if (span < kMinSampleSpan) return 0;
  const auto speed = static_cast<float>((last.finger - first.finger) / span);
  return std::clamp(speed, -kMaxGlideSpeed, kMaxGlideSpeed);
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
  const float speed = releaseSpeed();
  samples_.clear();
  const float target = std::clamp(offset_, 0.0f, maxOffset());
  if (target != offset_) {
    if (bounce_) {
      startSpringBack();
      return;
    }
    offset_ = target;
    placeContainer();
    return;
  }
  if (canScroll() && std::fabs(speed) >= kRestSpeed) startGlide(speed);
}

void ScrollingView::startSpringBack() {
  springing_ = true;
  springFrom_ = offset_;
  springTo_ = std::clamp(offset_, 0.0f, maxOffset());
  springElapsed_ = 0;
  scheduleEveryFrame(kSpringKey, [this](float dt) { stepSpringBack(dt); });
}

void ScrollingView::startGlide(float speed) {
  gliding_ = true;
  // The release frame already shows the finger's last place; the glide moves from the next.
  glideFresh_ = true;
  glideSpeed_ = speed;
  scheduleEveryFrame(kGlideKey, [this](float dt) { stepGlide(dt); });
}

void ScrollingView::stepGlide(float dt) {
  if (!gliding_) return;
  if (glideFresh_) {
    glideFresh_ = false;
    return;
  }
  const float max = maxOffset();
  offset_ += glideSpeed_ * dt;
  const bool past = offset_ < 0 || offset_ > max;
  if (past && !bounce_) {
    offset_ = std::clamp(offset_, 0.0f, max);
    placeContainer();
    stopGlide();
    return;
  }
  glideSpeed_ *= std::exp(-dt / (past ? kOverscrollDecaySeconds : kGlideDecaySeconds));
  bool atLimit = false;
  if (past) {
    const float limit = viewLength() * kMaxGlideOverscrollFraction;
    atLimit = offset_ <= -limit || offset_ >= max + limit;
    offset_ = std::clamp(offset_, -limit, max + limit);
  }
  placeContainer();
  if (std::fabs(glideSpeed_) >= kRestSpeed && !atLimit) return;
  stopGlide();
  if (past) startSpringBack();
}

void ScrollingView::stopGlide() {
  if (!gliding_) return;
  gliding_ = false;
  glideSpeed_ = 0;
  unschedule(kGlideKey);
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

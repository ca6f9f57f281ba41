#pragma once
// The shared base of the list view (vertical) and the scroll view
// (horizontal): an inner container that moves along one axis inside the
// view's clipped rect. The view owns its container as its only direct child;
// the content goes into the container.
//
// The offset is the distance scrolled from the start edge (the top of a
// vertical view, the left edge of a horizontal one): 0 shows the start, the
// largest offset shows the far end. A drag moves the content with the finger,
// clamped to the ends; with bounce on the content can be pulled past an end
// (with resistance) and springs back after release. A release while the finger
// still moves lets the content glide on at the finger's speed (measured over
// its last moves by the scheduler's clock), slowing to rest as phone lists do;
// the glide stops at an end, or with bounce on runs a little past it and
// springs back. A new touch on the view or on a widget inside stops it.
//
// The view's own listener sits at its drawing slot, below every descendant, so
// a descendant that claims a touch keeps the view still. A widget inside the
// view hands over a touch that is dragged past the threshold along the axis.

#include <deque>

#include "engine/ui/Widget.h"

namespace engine {

class ScrollingView : public Widget {
 public:
  enum class Axis { Horizontal, Vertical };

  ~ScrollingView() override;

  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  // Resizes the view and keeps the container's start edge at the view's start edge.
  void setContentSize(Size size) override;
  // The container's size: the size set, grown to at least the view's size.
  Size innerSize() const;
  // The node that holds the content; owned by the view.
  Node* innerContainer() const { return container_.get(); }
  float offset() const { return offset_; }
  // Largest offset within the ends (0 when the content fits the view).
  float maxOffset() const;
  // Touch-enabled and longer than the view along the axis.
  bool canScroll() const;
  // Whether the spring-back after an overscroll is still running.
  bool isSpringingBack() const;
  // Whether the content still glides after a release.
  bool isGliding() const { return gliding_; }
  // Current glide speed in offset units per second (positive towards the far end).
  float glideSpeed() const { return gliding_ ? glideSpeed_ : 0.0f; }
  bool clipsChildren() const override { return true; }

  // Takes over a touch claimed by a widget inside: true when this view wants the drag now.
  bool wantsDrag(const Touch& touch) const;
  // Starts following a touch handed over by a widget inside, from where it began.
  void adoptDrag(const Touch& touch);

  // Called by a widget inside the container for each of its events; a touch beginning on one
  // stops a glide, and lists report selections.
  virtual void onDescendantEvent(Widget* widget, TouchEventType type);

  // Time the content takes to return to the nearest end after an overscroll.
  static constexpr float kSpringBackSeconds = 0.25f;
  // The finger's speed at release is measured over its moves in this last stretch of time.
  static constexpr float kVelocityWindowSeconds = 0.1f;
  // A release this long after the last move finds the finger at rest: no glide.
  static constexpr float kRestBeforeLiftSeconds = 0.05f;
  // A glide's speed falls by e every this many seconds; it ends below kRestSpeed, so the
  // fastest glide (kMaxGlideSpeed) comes to rest in under 2.5 s.
  static constexpr float kGlideDecaySeconds = 0.35f;
  static constexpr float kRestSpeed = 15.0f;
  static constexpr float kMaxGlideSpeed = 8000.0f;

 protected:
  ScrollingView();
  bool initWithAxis(Axis axis);
  // The container's size before growing to the view; the offset is clamped to the new ends.
  void setInnerSizeValue(Size size);
  // Moves the container to the current offset.
  void placeContainer();
  // Clamps the offset into the ends (after a resize) and stops any spring-back.
  void clampOffset();

  void onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  // Views follow drags themselves and never hand them to an outer view.
  bool yieldsDrags() const override { return false; }

  // Adds to the inner container (the list's items, the scroll view's forwarded children).
  void addToContainer(Node* child, int localZ, int tag);

 private:
  float viewLength() const;
  float innerLength() const;
  float axisDelta(Vec2 from, Vec2 to) const;
  void dragBy(float delta);
  void endDrag();
  void stepSpringBack(float dt);
  void stopSpringBack();
  void startSpringBack();
  // The engine clock's reading for touch samples.
  double now() const;
  void sampleFinger(float delta);
  float releaseSpeed() const;
  void startGlide(float speed);
  void stepGlide(float dt);
  void stopGlide();

  Axis axis_ = Axis::Vertical;
  RefPtr<Node> container_;  // also held here: removeAllChildren on the view must not dangle it
  Size innerSize_;
  float offset_ = 0;
  bool bounce_ = false;
  bool dragging_ = false;
  Vec2 lastLocation_;
  bool springing_ = false;
  float springFrom_ = 0;
  float springTo_ = 0;
  float springElapsed_ = 0;
  // The finger's distance along the axis since the touch began, by the engine clock.
  struct Sample {
    double time;
    float finger;
  };
  std::deque<Sample> samples_;
  float finger_ = 0;
  bool gliding_ = false;
  bool glideFresh_ = false;
  float glideSpeed_ = 0;
};

}  // namespace engine

/*
 * Turns progress t into a position, one axis at a time, for this class and for subclasses that
 * override endFor and deltaFor. startWithTarget clears what the previous run left behind. The
 * first update captures start, end and change, and later ones compare the node with last_ to
 * notice other movers.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

float axis(Vec2 v, int i) {
  return i == 0 ? v.x : v.y;
}

void setAxis(Vec2& v, int i, float value) {
  (i == 0 ? v.x : v.y) = value;
}

}  // namespace

MoveBy* MoveBy::create(float seconds, Vec2 offset) {
  return createAutoreleased<MoveBy>(seconds > 0 ? seconds : 0, offset);
}

MoveBy* MoveBy::clone() const {
  return create(static_cast<float>(duration()), offset_);
}

void MoveBy::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  captured_ = false;
  drifted_[0] = drifted_[1] = false;
  lastT_ = 0;
}

Vec2 MoveBy::endFor(Vec2 start) const {
  return start + offset_;
}

Vec2 MoveBy::deltaFor(Vec2) const {
  return offset_;
}

void MoveBy::update(double t) {
  Node* node = target();
  if (node == nullptr) return;
  const Vec2 current = node->position();
  // Captured on the first update, so a position set between run and first step counts.
  if (!captured_) {
    captured_ = true;
    start_ = last_ = current;
    end_ = endFor(start_);
    delta_ = deltaFor(start_);
  }
  Vec2 next = current;
  for (int i = 0; i < 2; ++i) {
    // The flag holds for the rest of the run: returning to start + change · t would wipe out the
    // other mover's share.
    if (axis(current, i) != axis(last_, i)) drifted_[i] = true;
    const float change = axis(delta_, i);
    float value;
    if (drifted_[i]) {
      // With a change of 100, going from t = 0.25 to 0.5 adds 25.
      value = axis(current, i) + static_cast<float>(change * (t - lastT_));
    } else if (t >= 1) {
      value = axis(end_, i);
    } else {
      value = axis(start_, i) + static_cast<float>(change * t);
    }
    setAxis(next, i, value);
  }
  lastT_ = t;
  last_ = next;
  node->setPosition(next);
}

}  // namespace engine

/*
 * Interpolates the scale linearly from the value found on the first update after a start; changes
 * made by others after that are overwritten.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float seconds, float scale) {
  return createAutoreleased<ScaleTo>(seconds > 0 ? seconds : 0, scale);
}

ScaleTo* ScaleTo::clone() const {
  return create(static_cast<float>(duration()), goal_);
}

void ScaleTo::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  captured_ = false;
}

void ScaleTo::update(double t) {
  Node* node = target();
  if (node == nullptr) return;
  if (!captured_) {
    captured_ = true;
    start_ = node->scale();
  }
  // Going from 1 to 3, t = 0.25 gives 1.5.
  node->setScale(t >= 1 ? goal_ : static_cast<float>(start_ + (goal_ - start_) * t));
}

}  // namespace engine

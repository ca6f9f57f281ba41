/*
 * Moves a node's opacity in a straight line to goal_. The starting value is read at the first
 * update, not in startWithTarget, so a change made between the two still counts.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) {
  return createAutoreleased<FadeTo>(seconds > 0 ? seconds : 0, opacity);
}

FadeTo* FadeTo::clone() const {
  return create(static_cast<float>(duration()), goal_);
}

void FadeTo::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  captured_ = false;
}

void FadeTo::update(double t) {
  Node* node = target();
  if (node == nullptr) return;
  if (!captured_) {
    captured_ = true;
    start_ = node->opacity();
  }
  if (t >= 1) {
    node->setOpacity(goal_);
    return;
  }
  const double value = start_ + (static_cast<double>(goal_) - start_) * t;
  // Fading from 200 to 0, t = 0.25 gives 150.
  node->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace engine

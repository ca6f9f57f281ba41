/*
 * Keeps the clock of an action: step turns a frame time into a call of advance, which adds it to
 * elapsed_, maps the sum to a progress for update and reports the time past the end.
 */
#include "engine/actions/TimedAction.h"

#include <algorithm>

#include "engine/actions/ActionStep.h"

namespace engine {

void TimedAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  firstStep_ = true;
  done_ = false;
  stopped_ = false;
}

void TimedAction::step(float dt) {
  if (done_) return;
  if (firstStep_) {
    firstStep_ = false;
    dt = 0;
  }
  advance(dt > 0 ? dt : 0);
}

void TimedAction::stop() {
  stopped_ = true;
}

bool TimedAction::shouldYield() const {
  return stopped_ || ActionStep::halted();
}

double TimedAction::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  // The slack also makes a zero duration count as reached at once, so the division below never has
  // a zero divisor.
  const bool reached = elapsed_ + kTimeSlack >= duration_;
  update(reached ? 1.0 : std::min(1.0, elapsed_ / duration_));
  if (!reached) return 0;
  done_ = true;
  // An action ended early by the slack would give a slightly negative difference, hence the lower
  // bound of 0.
  return std::max(0.0, elapsed_ - duration_);
}

void TimedAction::update(double) {}

}  // namespace engine

/*
 * Loops one inner action, starting it again whenever it finishes and passing the leftover time to
 * the next cycle. Nothing here marks the action done, and advance returns 0 on every path, so it
 * hands no time on to a following action.
 */
#include "engine/actions/RepeatForever.h"

#include <limits>

namespace engine {

RepeatForever* RepeatForever::create(Action* action) {
  auto* inner = dynamic_cast<TimedAction*>(action);
  if (inner == nullptr) return nullptr;
  return createAutoreleased<RepeatForever>(inner);
}

bool RepeatForever::init(TimedAction* inner) {
  // Infinite, so that a sequence or spawn holding this action gets an infinite duration as well.
  setDuration(std::numeric_limits<double>::infinity());
  inner_ = inner;
  inner_->retain();
  return true;
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
  return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  innerStarted_ = false;
}

void RepeatForever::stop() {
  if (innerStarted_ && !inner_->isDone()) inner_->stop();
  TimedAction::stop();
}

double RepeatForever::advance(double dt) {
  // Without this a cycle that takes no time would spin for ever inside one step.
  const bool instantCycle = inner_->duration() <= kTimeSlack;
  double remaining = dt;
  for (;;) {
    if (!innerStarted_) {
      inner_->startWithTarget(target());
      innerStarted_ = true;
    }
    // With a 0.5 second cycle and a first dt of 1.2, two cycles end and the third starts with 0.2.
    remaining = inner_->advance(remaining);
    if (shouldYield() || !inner_->isDone()) return 0;
    inner_->stop();
    innerStarted_ = false;
    if (instantCycle) return 0;
  }
}

}  // namespace engine

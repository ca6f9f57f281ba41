/*
 * Drives one inner action through times_ cycles, handing the time left over from a finished cycle
 * to the next within the same advance call. startWithTarget only resets the counters; advance
 * starts the inner action as each cycle begins.
 */
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(Action* action, int times) {
  auto* inner = dynamic_cast<TimedAction*>(action);
  if (inner == nullptr) return nullptr;
  return createAutoreleased<Repeat>(inner, times > 0 ? times : 0);
}

bool Repeat::init(TimedAction* inner, int times) {
  setDuration(inner->duration() * times);
  inner_ = inner;
  times_ = times;
  inner_->retain();
  return true;
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
  // The inner action is cloned too, since it carries run state that two repeats cannot share.
  return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  cycles_ = 0;
  innerStarted_ = false;
}

void Repeat::stop() {
  if (innerStarted_ && !inner_->isDone()) inner_->stop();
  TimedAction::stop();
}

double Repeat::advance(double dt) {
  if (isDone()) return dt;
  double remaining = dt;
  while (cycles_ < times_) {
    if (!innerStarted_) {
      inner_->startWithTarget(target());
      innerStarted_ = true;
    }
    // With an inner duration of 1 and a first dt of 2.5, the third cycle gets 0.5.
    remaining = inner_->advance(remaining);
    if (shouldYield()) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    innerStarted_ = false;
    ++cycles_;
  }
  markDone();
  return remaining;
}

}  // namespace engine

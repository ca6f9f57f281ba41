/*
 * Drives an inner action along a cosine curve. Each advance moves clock_ by dt, maps it to an
 * eased elapsed time and passes on only what innerClock_ has not yet covered, so both clocks must
 * restart together with the inner action.
 */
#include "engine/actions/EaseSineInOut.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseSineInOut* EaseSineInOut::create(Action* action) {
  auto* inner = dynamic_cast<TimedAction*>(action);
  if (inner == nullptr) return nullptr;
  return createAutoreleased<EaseSineInOut>(inner);
}

bool EaseSineInOut::init(TimedAction* inner) {
  setDuration(inner->duration());
  inner_ = inner;
  inner_->retain();
  return true;
}

EaseSineInOut::~EaseSineInOut() {
  if (inner_) inner_->release();
}

EaseSineInOut* EaseSineInOut::clone() const {
  return create(inner_->clone());
}

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

double EaseSineInOut::ease(double t) {
  return -(std::cos(kPi * t) - 1) / 2;
}

void EaseSineInOut::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  inner_->startWithTarget(target);
  clock_ = 0;
  innerClock_ = 0;
}

void EaseSineInOut::stop() {
  if (!inner_->isDone()) inner_->stop();
  TimedAction::stop();
}

double EaseSineInOut::advance(double dt) {
  if (isDone()) return dt;
  clock_ += dt;
  const double length = duration();
  const bool reached = clock_ + kTimeSlack >= length;
  const double t = reached ? 1.0 : clock_ / length;
  // Feeding the inner action the eased elapsed time works for composites as well as leaves.
  const double goal = reached ? length : ease(t) * length;
  // With length 2 and clock_ 0.5, t is 0.25 and goal about 0.293; the inner action gets that less
  // innerClock_, never a negative step.
  const double change = std::max(0.0, goal - innerClock_);
  innerClock_ = std::max(innerClock_, goal);
  inner_->advance(change);
  if (shouldYield()) return 0;
  if (!reached) return 0;
  inner_->stop();
  markDone();
  // Time left over goes back to the caller: length 2 with clock_ at 2.3 returns 0.3.
  return std::max(0.0, clock_ - length);
}

}  // namespace engine

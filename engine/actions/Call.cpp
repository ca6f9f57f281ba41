/*
 * Runs the stored function from update, ignoring progress; each clone holds its own copy of the
 * function.
 */
#include "engine/actions/Call.h"

namespace engine {

Call* Call::create(std::function<void()> fn) {
  auto* call = new Call(std::move(fn));
  call->autorelease();
  return call;
}

Call* Call::clone() const {
  auto* copy = new Call(fn_);
  copy->autorelease();
  return copy;
}

void Call::update(double) {
  if (fn_) fn_();
}

}  // namespace engine

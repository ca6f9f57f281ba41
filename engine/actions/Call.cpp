/*
 * Runs the stored function from update; a clone is built from the same function.
 */
#include "engine/actions/Call.h"

namespace engine {

Call* Call::create(std::function<void()> fn) {
  return createAutoreleased<Call>(std::move(fn));
}

Call* Call::clone() const {
  return create(fn_);
}

void Call::update(double) {
  if (fn_) fn_();
}

}  // namespace engine

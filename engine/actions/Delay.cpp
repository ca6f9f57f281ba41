/*
 * Leaves all timing to TimedAction; the comparison in create also turns a NaN time into 0.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float seconds) {
  auto* delay = new Delay(seconds > 0 ? seconds : 0);
  delay->autorelease();
  return delay;
}

Delay* Delay::clone() const {
  auto* copy = new Delay(duration());
  copy->autorelease();
  return copy;
}

}  // namespace engine

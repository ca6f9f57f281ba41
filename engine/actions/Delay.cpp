/*
 * Waits through its duration alone; create turns NaN as well as negatives into 0.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float seconds) {
  return createAutoreleased<Delay>(seconds > 0 ? seconds : 0);
}

Delay* Delay::clone() const {
  return createAutoreleased<Delay>(duration());
}

}  // namespace engine

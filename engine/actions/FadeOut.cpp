/*
 * Sets up a FadeTo with goal 0; clone needs only the duration.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float seconds) {
  return createAutoreleased<FadeOut>(seconds > 0 ? seconds : 0);
}

FadeOut* FadeOut::clone() const {
  return create(static_cast<float>(duration()));
}

}  // namespace engine

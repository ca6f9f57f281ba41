/*
 * Sets up a FadeTo with goal 255; clone needs only the duration.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float seconds) {
  return createAutoreleased<FadeIn>(seconds > 0 ? seconds : 0);
}

FadeIn* FadeIn::clone() const {
  return create(static_cast<float>(duration()));
}

}  // namespace engine

/*
 * Reuses FadeTo's interpolation; a clone carries over the duration but no progress or captured
 * opacity.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float seconds) {
  auto* action = new FadeIn(seconds > 0 ? seconds : 0);
  action->autorelease();
  return action;
}

FadeIn* FadeIn::clone() const {
  return create(static_cast<float>(duration()));
}

}  // namespace engine

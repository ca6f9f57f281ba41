/*
 * Reuses FadeTo's interpolation; a clone takes the duration only, so it captures its own starting
 * opacity.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float seconds) {
  auto* action = new FadeOut(seconds > 0 ? seconds : 0);
  action->autorelease();
  return action;
}

FadeOut* FadeOut::clone() const {
  return create(static_cast<float>(duration()));
}

}  // namespace engine

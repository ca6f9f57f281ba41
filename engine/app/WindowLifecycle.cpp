/*
 * Keeps the latest visibility seen since the last takeVisibility(), so hidden followed by shown
 * reads as shown, and reading it empties the value for the next batch.
 */
#include "engine/app/WindowLifecycle.h"

#include <SDL_video.h>

namespace engine {

void WindowLifecycle::onWindowEvent(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      visible_ = false;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      visible_ = true;
      break;
    default:
      break;
  }
}

std::optional<bool> WindowLifecycle::takeVisibility() {
  std::optional<bool> result = visible_;
  visible_.reset();
  return result;
}

}  // namespace engine

#pragma once
// Turns the window's visibility events into the platform's life cycle. A
// window system may hide and show a window in one breath (X11 does at the
// moment a window is created), and a phone would never pause for that, so
// only the state a batch of events ends in counts: one hide-then-show batch
// changes nothing. The host loop owns one and feeds it each frame's events.

#include <cstdint>
#include <optional>

namespace engine {

class WindowLifecycle {
 public:
  // Records one SDL window event id (SDL_WINDOWEVENT_*); ids other than hide, minimise, show
  // and restore are ignored.
  void onWindowEvent(std::uint8_t event);
  // The visibility the batch ended in (true shown, false hidden or minimised), or empty when the
  // batch held no visibility event; starts a new batch.
  std::optional<bool> takeVisibility();

 private:
  std::optional<bool> visible_;
};

}  // namespace engine

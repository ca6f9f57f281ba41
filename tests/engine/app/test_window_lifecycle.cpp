// Window visibility events turned into background and foreground: only the
// state a batch ends in counts, so a window system's hide-and-show flicker at
// start-up is no trip to the background.

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/app/WindowLifecycle.h"

namespace {

// A window's events in one batch and the result expected from them: true for visible, false for
// not, and no value when nothing in the batch touched visibility.
struct Case {
  const char* name;
  std::vector<SDL_WindowEventID> events;
  std::optional<bool> visible;
};

TEST(WindowLifecycle, OnlyTheStateABatchEndsInCounts) {
  // Focus and exposure events carry no visibility: alone they give no value, and after a last
  // SHOWN they leave it true. Among the others the last one wins, so SHOWN, HIDDEN, SHOWN reads as
  // visible.
  const std::array<Case, 8> kCases{{
      {"no event", {}, std::nullopt},
      {"focus and exposure only",
       {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED},
       std::nullopt},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, false},
      {"hidden", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}, false},
      {"restored", {SDL_WINDOWEVENT_RESTORED}, true},
      {"the start-up flicker of X11",
       {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
        SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED},
       true},
      {"shown then minimised", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MINIMIZED}, false},
      {"minimised then restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so no state is carried over.
    engine::WindowLifecycle lifecycle;
    for (SDL_WindowEventID event : c.events) lifecycle.onWindowEvent(event);
    EXPECT_EQ(lifecycle.takeVisibility(), c.visible);
  }
}

TEST(WindowLifecycle, EachBatchStartsEmpty) {
  engine::WindowLifecycle lifecycle;
  lifecycle.onWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Taking the result also clears it, which is why the second call has no value. An optional that
  // holds false is not an empty one, so the two answers stay distinct.
  EXPECT_EQ(lifecycle.takeVisibility(), std::optional<bool>(false));
  EXPECT_EQ(lifecycle.takeVisibility(), std::nullopt) << "a batch without events changes nothing";
  lifecycle.onWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(lifecycle.takeVisibility(), std::optional<bool>(true));
}

}  // namespace

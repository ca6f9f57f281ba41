#pragma once
// Saves what the screen shows as a PNG: the framebuffer pixels of the design
// area only (no letterbox bar, not even a row of one where the area's edge
// falls between pixels), as drawn by the first frame completed after the
// request (so nodes hidden before the request are absent).
//
// Ownership: static functions; the pending request lives in the director's
// after-draw list and the frame copy in the view. Main thread only.

#include <SDL_rect.h>

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
 public:
  using Callback = std::function<void(bool ok, const std::string& fullPath)>;

  // After the next frame's draw, writes that frame to name (a relative name goes into the
  // writable folder) and calls cb(ok, fullPath) on the main thread; never synchronously.
  static void captureScreen(Callback cb, const std::string& name);
  // While on, every capture fails (cb gets false) and writes nothing; for tests.
  static void setForcedFailure(bool on);
  // The framebuffer pixels wholly inside the design area, for a frame of frameW × frameH
  // pixels: an edge between pixels is rounded inwards. Empty for an empty area.
  static SDL_Rect designAreaPixels(int frameW, int frameH);
};

}  // namespace engine

#pragma once
// Saves what the screen shows as a PNG: the whole framebuffer at its pixel
// size, letterbox bars included, as drawn by the first frame completed after
// the request (so nodes hidden before the request are absent).
//
// Ownership: static functions; the pending request lives in the director's
// after-draw list and the frame copy in the view. Main thread only.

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
};

}  // namespace engine

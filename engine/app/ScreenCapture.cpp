#include "engine/app/ScreenCapture.h"

#include <SDL.h>

#include <utility>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/View.h"

namespace engine {

namespace {

bool& forcedFailureFlag() {
  static bool on = false;
  return on;
}

bool writeCapture(const std::string& fullPath) {
  View* view = Director::instance().view();
  if (!view) {
    log("ScreenCapture: no view to capture");
    return false;
  }
  SurfacePtr pixels = view->takeKeptFrame();
  // No frame was presented since the request (a view set afterwards): what is drawn now.
  if (!pixels) pixels = view->readFramebuffer();
  if (!pixels || forcedFailureFlag()) return false;
  if (!PngWriter::save(pixels.get(), fullPath)) {
    log("ScreenCapture: cannot write \"%s\" whole", fullPath.c_str());
    return false;
  }
  return true;
}

}  // namespace

void ScreenCapture::captureScreen(Callback cb, const std::string& name) {
  const std::string fullPath = FileUtils::instance().writablePathFor(name);
  if (View* view = Director::instance().view()) view->keepNextFrame();
  Director::instance().runAfterNextDraw([fullPath, cb = std::move(cb)] {
    const bool ok = writeCapture(fullPath);
    if (cb) cb(ok, fullPath);
  });
}

void ScreenCapture::setForcedFailure(bool on) {
  forcedFailureFlag() = on;
}

}  // namespace engine

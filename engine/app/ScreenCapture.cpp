#include "engine/app/ScreenCapture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// A copy of the design area's pixels; the frame itself when it has no bars.
SurfacePtr cropToDesignArea(SurfacePtr frame) {
  const SDL_Rect area = ScreenCapture::designAreaPixels(frame->w, frame->h);
  if (area.x == 0 && area.y == 0 && area.w == frame->w && area.h == frame->h) return frame;
  if (area.w <= 0 || area.h <= 0) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, frame->format->format));
  if (!out) return nullptr;
  SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
  SDL_Rect from = area;
  if (SDL_BlitSurface(frame.get(), &from, out.get(), nullptr) != 0) return nullptr;
  return out;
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
  if (pixels) pixels = cropToDesignArea(std::move(pixels));
  if (!pixels || forcedFailureFlag()) return false;
  if (!PngWriter::save(pixels.get(), fullPath)) {
    log("ScreenCapture: cannot write \"%s\" whole", fullPath.c_str());
    return false;
  }
  return true;
}

}  // namespace

void ScreenCapture::captureScreen(Callback cb, const std::string& name) {
  // Resolved at request time, so the callback gets the same fullPath on success and on failure.
  const std::string fullPath = FileUtils::instance().writablePathFor(name);
  if (View* view = Director::instance().view()) view->keepNextFrame();
  Director::instance().runAfterNextDraw([fullPath, cb = std::move(cb)] {
    const bool ok = writeCapture(fullPath);
    if (cb) cb(ok, fullPath);
  });
}

SDL_Rect ScreenCapture::designAreaPixels(int frameW, int frameH) {
  const Director& director = Director::instance();
  const Size design = director.designSize();
  const Affine toFrame = director.designToFramebuffer();
  // Design y grows up: its top-left corner is (0, height).
  const Vec2 topLeft = toFrame.apply({0, design.height});
  const Vec2 bottomRight = toFrame.apply({design.width, 0});
  // A hair of slack keeps an edge that falls on a pixel boundary from losing its row.
  constexpr float kSlack = 1e-3f;
  const int x0 = std::max(0, static_cast<int>(std::ceil(topLeft.x - kSlack)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(topLeft.y - kSlack)));
  const int x1 = std::min(frameW, static_cast<int>(std::floor(bottomRight.x + kSlack)));
  const int y1 = std::min(frameH, static_cast<int>(std::floor(bottomRight.y + kSlack)));
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScreenCapture::setForcedFailure(bool on) {
  forcedFailureFlag() = on;
}

}  // namespace engine

#include "engine/scene/RenderTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {

// The target is composed with the standard blend, which leaves each pixel's colour multiplied by
// its alpha (a half-transparent red over nothing holds 128, 0, 0, 128); readers and PNG files
// want the colour itself.
void unpremultiply(SDL_Surface* pixels) {
  for (int y = 0; y < pixels->h; ++y) {
    auto* p = static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch;
    for (int x = 0; x < pixels->w; ++x, p += 4) {
      const int a = p[3];
      if (a == 0 || a == 255) continue;
      for (int i = 0; i < 3; ++i) {
        p[i] = static_cast<Uint8>(std::min(255, (p[i] * 255 + a / 2) / a));
      }
    }
  }
}

std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((c * a + 127) / 255);
}

}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  if (drawing_) end();
  // A dead renderer already took its textures with it.
  if (target_ && rendererAlive()) SDL_DestroyTexture(target_);
}

RenderTexture* RenderTexture::create(int width, int height) {
  View* view = Stage::current().view();
  if (!view) {
    log("RenderTexture: no view to draw with");
    return nullptr;
  }
  return create(view->renderer(), width, height);
}

RenderTexture* RenderTexture::create(Renderer& renderer, int width, int height) {
  return createAutoreleased<RenderTexture>(renderer, width, height);
}

bool RenderTexture::init(Renderer& renderer, int width, int height) {
  if (width < 1 || height < 1) {
    log("RenderTexture: invalid size %dx%d", width, height);
    return false;
  }
  target_ = SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              width, height);
  if (!target_) {
    log("RenderTexture: cannot make a %dx%d target (%s)", width, height, SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_BLEND);
  renderer_ = &renderer;
  rendererId_ = renderer.id();
  width_ = width;
  height_ = height;
  clear(Color4B(0, 0, 0, 0));
  return true;
}

bool RenderTexture::rendererAlive() const {
  return renderer_ && Renderer::isAlive(rendererId_);
}

Affine RenderTexture::pictureRoot() const {
  // Units y up to pixel rows y down, origin at the picture's lower-left corner.
  return Affine{1, 0, 0, -1, 0, static_cast<float>(height_)};
}

void RenderTexture::begin() {
  if (drawing_ || !rendererAlive()) return;
  renderer_->pushTarget(target_, pictureRoot());
  drawing_ = true;
}

void RenderTexture::end() {
  if (!drawing_) return;
  drawing_ = false;
  if (!rendererAlive()) return;
  renderer_->flush();
  renderer_->popTarget();
}

void RenderTexture::visit(Node* node) {
  if (!node || !drawing_ || !rendererAlive()) return;
  node->visit(*renderer_, Affine::identity());
}

void RenderTexture::clear(Color4B color) {
  if (!rendererAlive()) return;
  renderer_->pushTarget(target_, pictureRoot());
  SDL_Renderer* sdl = renderer_->sdl();
  // Stored as drawing leaves it, colour multiplied by alpha.
  SDL_SetRenderDrawColor(sdl, premultiplied(color.r, color.a), premultiplied(color.g, color.a),
                         premultiplied(color.b, color.a), color.a);
  SDL_RenderClear(sdl);
  renderer_->popTarget();
}

SurfacePtr RenderTexture::readComposed() {
  if (!rendererAlive()) return nullptr;
  SurfacePtr pixels = renderer_->readPixels(target_, width_, height_);
  if (!pixels) log("RenderTexture: cannot read pixels (%s)", SDL_GetError());
  return pixels;
}

SurfacePtr RenderTexture::readPixels() {
  SurfacePtr pixels = readComposed();
  if (pixels) unpremultiply(pixels.get());
  return pixels;
}

bool RenderTexture::writePng(const std::string& fullPath, bool rgba) {
  // Without alpha, the colours as composed are the picture over black, which is what it shows.
  SurfacePtr pixels = rgba ? readPixels() : readComposed();
  if (!pixels) return false;
  if (!rgba) {
    pixels.reset(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!pixels) return false;
  }
  if (!PngWriter::save(pixels.get(), fullPath)) {
    log("RenderTexture: cannot write \"%s\" whole", fullPath.c_str());
    return false;
  }
  return true;
}

void RenderTexture::saveToFile(const std::string& name, bool rgba, SaveCallback cb) {
  const std::string fullPath = FileUtils::instance().writablePathFor(name);
  // The game keeps no reference while the save is pending; the callable does.
  RefPtr<RenderTexture> self(this);
  Stage::current().runAfterNextDraw([self, fullPath, rgba, cb = std::move(cb)] {
    const bool written = self->writePng(fullPath, rgba);
    if (cb) cb(self.get(), written ? fullPath : std::string());
  });
}

}  // namespace engine

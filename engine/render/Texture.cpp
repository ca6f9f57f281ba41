#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

SurfacePtr toRgba32(SurfacePtr surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

Texture::Texture() = default;

Texture::~Texture() {
  // SDL already destroyed the texture together with its renderer when that renderer is gone.
  if (device_ && Renderer::isAlive(deviceOwner_)) SDL_DestroyTexture(device_);
}

SurfacePtr Texture::decodeFile(const std::string& path) {
  if (path.empty()) return nullptr;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  // IMG_Load_RW detects the format from the bytes, so downloads without an extension decode too;
  // it closes the file on every path.
  return toRgba32(SurfacePtr(IMG_Load_RW(file, 1)));
}

RefPtr<Texture> Texture::fromSurface(SurfacePtr surface, const std::string& path) {
  auto* raw = new Texture();
  raw->init(std::move(surface), path);
  RefPtr<Texture> held(raw);
  raw->release();
  return held;
}

bool Texture::init(SurfacePtr surface, const std::string& path) {
  surface_ = std::move(surface);
  path_ = path;
  return surface_ != nullptr;
}

int Texture::width() const {
  return surface_ ? surface_->w : 0;
}

int Texture::height() const {
  return surface_ ? surface_->h : 0;
}

SDL_Texture* Texture::sdlTexture(Renderer& renderer) const {
  if (device_ && deviceOwner_ == renderer.id()) return device_;
  if (device_ && Renderer::isAlive(deviceOwner_)) SDL_DestroyTexture(device_);
  device_ = nullptr;
  deviceOwner_ = 0;
  if (!surface_) return nullptr;
  device_ = SDL_CreateTextureFromSurface(renderer.sdl(), surface_.get());
  if (!device_) return nullptr;
  SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
  deviceOwner_ = renderer.id();
  return device_;
}

}  // namespace engine

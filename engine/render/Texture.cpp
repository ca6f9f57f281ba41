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

bool everyPixelOpaque(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    // RGBA32 keeps alpha in the fourth byte of each pixel on every byte order.
    for (int x = 0; x < surface->w; ++x) {
      if (row[4 * x + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

void fail(Texture::DecodeError* error, Texture::DecodeError why) {
  if (error) *error = why;
}

}  // namespace

Texture::Texture() = default;

Texture::~Texture() {
  // SDL already destroyed the texture together with its renderer when that renderer is gone.
  if (device_ && Renderer::isAlive(deviceOwner_)) SDL_DestroyTexture(device_);
}

SurfacePtr Texture::decodeFile(const std::string& path, PictureSize limit, DecodeError* error) {
  fail(error, DecodeError::Unreadable);
  if (path.empty()) return nullptr;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  const PictureHeader header = readPictureHeader(file);
  if (header.format == PictureFormat::Unknown || !limit.holds(header.size)) {
    if (header.format != PictureFormat::Unknown) fail(error, DecodeError::TooLarge);
    SDL_RWclose(file);
    return nullptr;
  }
  // The decoder is chosen by the header just checked, so no other reading of the bytes can
  // decode something the check did not see. IMG_LoadTyped_RW closes the file on every path.
  const char* type = header.format == PictureFormat::Png ? "PNG" : "JPG";
  SurfacePtr surface = toRgba32(SurfacePtr(IMG_LoadTyped_RW(file, 1, type)));
  if (!surface) return nullptr;
  if (surface->w != header.size.width || surface->h != header.size.height) return nullptr;
  fail(error, DecodeError::None);
  return surface;
}

RefPtr<Texture> Texture::fromSurface(SurfacePtr surface, const std::string& path) {
  RefPtr<Texture> texture = RefPtr<Texture>::adopt(new (std::nothrow) Texture());
  if (!texture || !texture->init(std::move(surface), path)) return {};
  return texture;
}

bool Texture::init(SurfacePtr surface, const std::string& path) {
  surface_ = std::move(surface);
  path_ = path;
  if (!surface_) return false;
  width_ = surface_->w;
  height_ = surface_->h;
  opaque_ = everyPixelOpaque(surface_.get());
  return true;
}

SDL_Texture* Texture::sdlTexture(Renderer& renderer) const {
  if (device_ && deviceOwner_ == renderer.id()) return device_;
  if (device_ && Renderer::isAlive(deviceOwner_)) SDL_DestroyTexture(device_);
  device_ = nullptr;
  deviceOwner_ = 0;
  if (!surface_ && !path_.empty()) {
    // Released after an upload to a renderer since gone: read the file again, same size only.
    SurfacePtr again = decodeFile(path_, PictureSize{width_, height_});
    if (again && again->w == width_ && again->h == height_) {
      surface_ = std::move(again);
      opaque_ = everyPixelOpaque(surface_.get());
    }
  }
  if (!surface_) return nullptr;
  device_ = SDL_CreateTextureFromSurface(renderer.sdl(), surface_.get());
  if (!device_) return nullptr;
  deviceOwner_ = renderer.id();
  // The SDL texture holds its own copy; a file can give the pixels again.
  if (!path_.empty()) surface_.reset();
  return device_;
}

}  // namespace engine

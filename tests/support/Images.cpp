#include "support/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/SdlHandle.h"

namespace engine::testing {

bool writeSolidPng(const std::string& path, int width, int height, Color4B color) {
  if (width <= 0 || height <= 0) return false;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return false;
  SDL_FillRect(surface.get(), nullptr,
               SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

Color4B readPixel(SDL_Surface* surface, int x, int y) {
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
    return {0, 0, 0, 0};
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bpp = surface->format->BytesPerPixel;
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + x * bpp, static_cast<std::size_t>(bpp > 4 ? 4 : bpp));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

Size pngSize(const std::string& path) {
  SurfacePtr surface(IMG_Load(path.c_str()));
  if (!surface) return {};
  return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

Color4B pngPixel(const std::string& path, int x, int y) {
  SurfacePtr surface(IMG_Load(path.c_str()));
  return readPixel(surface.get(), x, y);
}

}  // namespace engine::testing

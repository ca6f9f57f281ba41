/*
 * Writes small two-colour PNG files and reads pixels back from files or from a surface in memory.
 * The file readers decode through readPng, and both they and the harness's framebuffer checks take
 * single pixels through readPixel, so range and null handling sit in one place.
 */
#include "support/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

bool writePng(const std::string& path, int width, int height, Color4B left, Color4B right) {
  if (width <= 0 || height <= 0) return false;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return false;
  for (int y = 0; y < height; ++y) {
    // Rows are found by pitch, since a surface may pad each row beyond width * 4 bytes.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      // Integer division gives an odd column to the right: width 5 has two left and three right
      // columns, and width 1 is all right.
      const Color4B c = x < width / 2 ? left : right;
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  std::error_code ignored;
  // An error here is dropped because a missing folder makes the save below fail, which returns
  // false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

SurfacePtr readPng(const std::string& path) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Color4B readPixel(SDL_Surface* surface, int x, int y) {
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
    return {0, 0, 0, 0};
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bpp = surface->format->BytesPerPixel;
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  // Copying bytes avoids an unaligned read, and the zeroed value keeps unused bytes clear for
  // formats under four bytes.
  SDL_memcpy(&value, row + x * bpp, static_cast<std::size_t>(bpp > 4 ? 4 : bpp));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

Size pngSize(const std::string& path) {
  const SurfacePtr surface = readPng(path);
  if (!surface) return {};
  return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

Color4B pngPixel(const std::string& path, int x, int y) {
  const SurfacePtr surface = readPng(path);
  // A failed decode passes null on, which readPixel turns into transparent black.
  return readPixel(surface.get(), x, y);
}

bool near(Color4B a, Color4B b, int tolerance) {
  // With tolerance 2, 250 matches 252 but not 253; alpha counts like the colours.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(Color4B c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

}  // namespace engine::testing

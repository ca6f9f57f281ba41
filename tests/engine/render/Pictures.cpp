/*
 * Writes two-coloured PNGs and loads PNGs back through surfaces of one fixed RGBA byte order, so
 * that tests can compare pixels within a tolerance and print those that differ.
 */
#include "Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>

namespace engine::testing {

bool writePng(const std::string& path, int w, int h, Color4B left, Color4B right) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return false;
  for (int y = 0; y < h; ++y) {
    // Rows are pitch bytes apart, which may be more than 4 * w.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < w; ++x) {
      // Integer half: at w = 5 columns 0 and 1 are left, 2 to 4 right.
      const Color4B c = x < w / 2 ? left : right;
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

SurfacePtr readPng(const std::string& path) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  // A failed conversion also gives null; raw is freed either way.
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

bool near(Color4B a, Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(Color4B c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

}  // namespace engine::testing

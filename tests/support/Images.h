#pragma once
// Pictures for tests and pixel read-back: small PNG files made on the fly in a
// test's folder (written with IMG_SavePNG, so they decode like real assets),
// PNG files decoded as RGBA32, and the comparison of colours.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/SdlHandle.h"

struct SDL_Surface;

namespace engine::testing {

// Writes a w × h PNG whose left half is `left` and right half `right` to path (folders
// included); false on failure.
bool writePng(const std::string& path, int width, int height, Color4B left, Color4B right);
// Writes a w × h PNG of one colour to path (folders included); false on failure.
inline bool writePng(const std::string& path, int width, int height, Color4B fill) {
  return writePng(path, width, height, fill, fill);
}
// The PNG file decoded as RGBA32; null when it cannot be read.
SurfacePtr readPng(const std::string& path);
// The RGBA pixel at (x, y) of the surface, y down; transparent black when out of range or null.
Color4B readPixel(SDL_Surface* surface, int x, int y);
// The size of a PNG file, or (0, 0) when it cannot be decoded.
Size pngSize(const std::string& path);
// One pixel of a PNG file, y down; transparent black when it cannot be decoded.
Color4B pngPixel(const std::string& path, int x, int y);

// True when every channel differs by at most tolerance.
bool near(Color4B a, Color4B b, int tolerance = 2);
// "(r, g, b, a)", for failure messages.
std::string describe(Color4B c);

}  // namespace engine::testing

#pragma once
// Small pictures for tests and pixel read-back of SDL surfaces. Pictures are
// written with IMG_SavePNG, so they decode like real assets.

#include <string>

#include "engine/core/Geometry.h"

struct SDL_Surface;

namespace engine::testing {

// Writes a w × h PNG filled with color to path (folders included); false on failure.
bool writeSolidPng(const std::string& path, int width, int height, Color4B color);
// The RGBA pixel at (x, y) of the surface, y down; transparent black when out of range or null.
Color4B readPixel(SDL_Surface* surface, int x, int y);
// The size of a PNG file, or (0, 0) when it cannot be decoded.
Size pngSize(const std::string& path);
// One pixel of a PNG file, y down; transparent black when it cannot be decoded.
Color4B pngPixel(const std::string& path, int x, int y);

}  // namespace engine::testing

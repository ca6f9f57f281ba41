#pragma once
// Small PNG files and pixel probes for the render tests (on top of the shared
// ones, readPixel among them): pictures are made on the fly in a test's
// folder, so no test depends on the shipped assets.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/SdlHandle.h"
#include "support/Images.h"

namespace engine::testing {

// Writes a w × h PNG whose left half is `left` and right half `right`; false on failure.
bool writePng(const std::string& path, int w, int h, Color4B left, Color4B right);
inline bool writePng(const std::string& path, int w, int h, Color4B fill) {
  return writePng(path, w, h, fill, fill);
}
// Decodes a PNG written by the engine; null when it cannot be read.
SurfacePtr readPng(const std::string& path);
// True when every channel differs by at most tolerance.
bool near(Color4B a, Color4B b, int tolerance = 2);
std::string describe(Color4B c);

}  // namespace engine::testing

#pragma once
// Saves a surface as a PNG file written whole: the picture is encoded in
// memory, then handed to FileUtils::writeAtomically, so the name holds either
// the earlier file or the whole new one, never a cut or empty picture (a full
// disk, a file size limit, a kill mid-write). Static functions; the caller
// keeps the surface. Safe on any thread that owns the surface.

#include <string>

struct SDL_Surface;

namespace engine {

class PngWriter {
 public:
  PngWriter() = delete;

  // The PNG bytes of picture; empty when it cannot be encoded.
  static std::string encode(SDL_Surface* picture);
  // Writes picture as a PNG at path (the file's own mode is the owner's alone); false, with no
  // file at path that was not there before, when it cannot be encoded or stored whole.
  static bool save(SDL_Surface* picture, const std::string& path);
};

}  // namespace engine

// The picture header check on any bytes, as a downloaded picture reaches it: it reads in
// place, leaves the position where it found it, and names only sizes a picture can have.

#include <SDL.h>

#include <cstdint>

#include "engine/render/PictureHeader.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SDL_RWops* file = SDL_RWFromConstMem(data, static_cast<int>(size));
  FUZZ_CHECK(file != nullptr);
  const engine::PictureHeader header = engine::readPictureHeader(file);
  FUZZ_CHECK(SDL_RWtell(file) == 0);
  SDL_RWclose(file);
  if (header.format == engine::PictureFormat::Unknown) {
    FUZZ_CHECK(header.size.width == 0 && header.size.height == 0);
    return 0;
  }
  FUZZ_CHECK(header.size.width > 0 && header.size.height > 0);
  if (header.format == engine::PictureFormat::Jpeg) {
    FUZZ_CHECK(header.size.width <= 65535 && header.size.height <= 65535);
  }
  return 0;
}

#include "engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// An SDL stream that appends what it is given to a string, for the encoder's output.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::string*>(stream->hidden.unknown.data1);
  bytes->append(static_cast<const char*>(data), size * count);
  return count;
}

size_t readNothing(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

Sint64 noSize(SDL_RWops*) {
  return -1;
}

Sint64 noSeek(SDL_RWops*, Sint64, int) {
  return -1;
}

int freeStream(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

std::string PngWriter::encode(SDL_Surface* picture) {
  if (picture == nullptr) return {};
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return {};
  std::string bytes;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = noSize;
  stream->seek = noSeek;
  stream->read = readNothing;
  stream->write = appendToString;
  stream->close = freeStream;
  stream->hidden.unknown.data1 = &bytes;
  // The encoder closes the stream (freedst), on failure too.
  if (IMG_SavePNG_RW(picture, stream, 1) != 0) return {};
  return bytes;
}

bool PngWriter::save(SDL_Surface* picture, const std::string& path) {
  if (path.empty()) return false;
  const std::string bytes = encode(picture);
  if (bytes.empty()) return false;
  return FileUtils::instance().writeAtomically(path, bytes);
}

}  // namespace engine

#pragma once
// The format and pixel size of a picture file, read from its first bytes
// without decoding it: a few kilobytes of compressed data can claim a picture
// of gigabytes, so loaders check the size before they decode. Only the
// formats the engine decodes are recognised (PNG and JPEG). Plain values; no
// owner. Safe on any thread.

#include <string>

struct SDL_RWops;

namespace engine {

struct PictureSize {
  int width = 0;
  int height = 0;
  // Whether a picture of `size` fits inside this one (each side at most as long).
  bool holds(PictureSize size) const { return size.width <= width && size.height <= height; }
};

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  PictureSize size;
};

// Reads the header of the open file from its current position and seeks back there; format
// Unknown (size 0 × 0) when it is no PNG or JPEG or its header is damaged.
PictureHeader readPictureHeader(SDL_RWops* file);
// The same for a file by path; Unknown when it cannot be opened.
PictureHeader readPictureHeader(const std::string& path);

}  // namespace engine

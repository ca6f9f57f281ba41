#include "engine/render/PictureHeader.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

bool readBytes(SDL_RWops* file, std::uint8_t* out, std::size_t n) {
  return SDL_RWread(file, out, 1, n) == n;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

int bigEndian16(const std::uint8_t* p) {
  return (p[0] << 8) | p[1];
}

PictureHeader png(SDL_RWops* file) {
  // Signature, then the IHDR chunk, which the format requires first: length, type, width, height.
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::uint8_t head[24];
  if (!readBytes(file, head, sizeof head)) return {};
  if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return {};
  const std::uint32_t w = bigEndian32(head + 16);
  const std::uint32_t h = bigEndian32(head + 20);
  // The format caps both at 2^31 - 1; zero is invalid.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return {};
  return {PictureFormat::Png, {static_cast<int>(w), static_cast<int>(h)}};
}

bool isStartOfFrame(std::uint8_t marker) {
  // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

PictureHeader jpeg(SDL_RWops* file) {
  std::uint8_t soi[2];
  if (!readBytes(file, soi, 2) || soi[0] != 0xff || soi[1] != 0xd8) return {};
  // Walks the segments up to the frame header; metadata segments before it can be long.
  for (;;) {
    std::uint8_t byte = 0;
    if (!readBytes(file, &byte, 1) || byte != 0xff) return {};
    std::uint8_t marker = 0xff;
    while (marker == 0xff) {  // fill bytes
      if (!readBytes(file, &marker, 1)) return {};
    }
    if (marker == 0xd9 || marker == 0xda) return {};  // end of image or scan before any frame
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    std::uint8_t length[2];
    if (!readBytes(file, length, 2)) return {};
    const int size = bigEndian16(length);
    if (size < 2) return {};
    if (!isStartOfFrame(marker)) {
      if (SDL_RWseek(file, size - 2, RW_SEEK_CUR) < 0) return {};
      continue;
    }
    std::uint8_t frame[5];  // precision, height, width
    if (size < 7 || !readBytes(file, frame, sizeof frame)) return {};
    const int h = bigEndian16(frame + 1);
    const int w = bigEndian16(frame + 3);
    // A height of 0 defers it to a later marker: refused rather than trusted.
    if (w == 0 || h == 0) return {};
    return {PictureFormat::Jpeg, {w, h}};
  }
}

}  // namespace

PictureHeader readPictureHeader(SDL_RWops* file) {
  if (!file) return {};
  const Sint64 start = SDL_RWtell(file);
  if (start < 0) return {};
  PictureHeader header = png(file);
  if (header.format == PictureFormat::Unknown) {
    SDL_RWseek(file, start, RW_SEEK_SET);
    header = jpeg(file);
  }
  SDL_RWseek(file, start, RW_SEEK_SET);
  return header;
}

PictureHeader readPictureHeader(const std::string& path) {
  SDL_RWops* file = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return {};
  const PictureHeader header = readPictureHeader(file);
  SDL_RWclose(file);
  return header;
}

}  // namespace engine

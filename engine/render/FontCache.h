#pragma once
// Open TTF font handles shared by every label, one per (full path, size,
// outline width): SDL_ttf sets the outline on the handle itself, so an
// outlined label needs a second handle of the same face.
//
// Ownership: a process-wide cache on the main thread; it owns every handle
// and closes them (and SDL_ttf) when the process ends or clear() is called.

#include <map>
#include <string>
#include <tuple>

#include "engine/render/SdlHandle.h"

namespace engine {

class FontCache {
 public:
  static FontCache& instance();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The handle for the file at this point size and outline; null (and a log line the first
  // time) when the file is missing or not a font. Owned by the cache.
  _TTF_Font* font(const std::string& fullPath, int size, int outline = 0);
  // Closes every handle; labels reopen what they need on their next layout.
  void clear();
  std::size_t size() const { return fonts_.size(); }

 private:
  FontCache() = default;
  using Key = std::tuple<std::string, int, int>;
  std::map<Key, FontPtr> fonts_;
  bool ttfStarted_ = false;
};

}  // namespace engine

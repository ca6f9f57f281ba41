#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  // Members are destroyed after this body, so the handles must be closed here, before TTF_Quit.
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontCache::font(const std::string& fullPath, int size, int outline) {
  if (fullPath.empty() || size <= 0) return nullptr;
  const Key key(fullPath, size, outline);
  auto found = fonts_.find(key);
  // A failed open is remembered as null, so a missing font is reported once.
  if (found != fonts_.end()) return found->second.get();
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      log("FontCache: SDL_ttf does not start (%s)", TTF_GetError());
      return nullptr;
    }
    ttfStarted_ = true;
  }
  // The font keeps reading its stream while it is open, and closes it with itself.
  StreamPtr stream(SDL_RWFromFile(fullPath.c_str(), "rb"));
  FontPtr handle(stream ? TTF_OpenFontRW(stream.release(), 1, size) : nullptr);
  if (!handle) {
    log("FontCache: cannot open font \"%s\" (%s)", fullPath.c_str(), TTF_GetError());
  } else if (outline > 0) {
    TTF_SetFontOutline(handle.get(), outline);
  }
  TTF_Font* raw = handle.get();
  fonts_[key] = std::move(handle);
  return raw;
}

// Also forgets failed opens, so a missing font is tried and logged again.
void FontCache::clear() {
  fonts_.clear();
}

}  // namespace engine

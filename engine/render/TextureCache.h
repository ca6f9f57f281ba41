#pragma once
// Textures keyed by their resolved full path. Sprites and buttons load through
// it. Decoding recognises pictures by content (PNG without an extension works)
// and refuses, from the header alone, a picture larger than a limit. A file
// rewritten since it was loaded (its size or modification time changed) is
// read again: a fresh download or a new photo under an old name shows at once.
//
// Ownership: owned by the director; it holds one reference to each texture.
// Main thread only, except its own decoding thread.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/PictureHeader.h"

namespace engine {

class Texture;

class TextureCache {
 public:
  // The limit until setPictureLimit: far above any screen, far below what exhausts memory.
  static constexpr PictureSize kDefaultLimit{4096, 4096};

  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Resolves name through the file utilities and loads it once (again when the file changed);
  // null on failure, with a log line the first time a name fails (the file is still looked for
  // on every call).
  Texture* textureFor(const std::string& name);
  // The largest picture textureFor and the limit-less loadAsync decode; larger files fail.
  void setPictureLimit(PictureSize limit);
  PictureSize pictureLimit() const;
  // Forgets the path: the next load reads the file again; holders keep the old texture.
  void removeTexture(const std::string& fullPath);
  // Decodes on a worker thread; cb runs on the main thread in a later frame, with null when the
  // file is missing, not a picture, or larger than limit (which logs a line). The texture stays
  // in the cache.
  void loadAsync(const std::string& fullPath, PictureSize limit, std::function<void(Texture*)> cb);
  void loadAsync(const std::string& fullPath, std::function<void(Texture*)> cb);
  // Makes loadAsync decode at once and deliver in the next frame (headless tests).
  void setSynchronousAsync(bool on);
  bool contains(const std::string& fullPath) const;
  // Forgets every texture that nothing but the cache holds (no node, button, label or action
  // uses it); returns how many went, and the next load reads such a file again. The director
  // calls it after each scene replacement, so a screen's pictures go with the screen, and the
  // host loop when the system runs short of memory; a texture in use stays and is shared.
  std::size_t removeUnusedTextures();
  // The decoded pixels the cached textures hold, at 4 bytes a pixel.
  std::size_t decodedBytes() const;
  // Number of cached textures.
  std::size_t size() const;
  // Forgets every texture and logged name, and goes back to the default limit.
  void clear();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine

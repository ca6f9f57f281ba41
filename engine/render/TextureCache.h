#pragma once
// Textures keyed by their resolved full path. Sprites and buttons load through
// it. Decoding recognises pictures by content (PNG without an extension works).

#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Texture;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Resolves name through the file utilities and loads it once; null on failure, with a log line
  // the first time a name fails (the file is still looked for on every call).
  Texture* textureFor(const std::string& name);
  // Forgets the path: the next load reads the file again; holders keep the old texture.
  void removeTexture(const std::string& fullPath);
  // Decodes on a worker thread; cb runs on the main thread in a later frame, with null when the
  // file is missing or not a picture. The texture stays in the cache.
  void loadAsync(const std::string& fullPath, std::function<void(Texture*)> cb);
  // Makes loadAsync decode at once and deliver in the next frame (headless tests).
  void setSynchronousAsync(bool on);
  bool contains(const std::string& fullPath) const;
  void clear();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine

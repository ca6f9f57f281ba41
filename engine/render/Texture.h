#pragma once
// A decoded picture: the SDL_Surface it was decoded into (RGBA32), plus the
// SDL texture made from it on the renderer that first draws it. Keeping the
// surface lets a texture decoded off the main thread, or never drawn, still
// report its size and pixels.
//
// Ownership: reference counted; the texture cache, sprites and labels each
// hold one reference. The texture owns its surface and its SDL texture.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/SdlHandle.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture : public Ref {
 public:
  // Decodes the file by content (the extension is ignored) into RGBA32; null when the file is
  // missing or not a picture. Safe on any thread.
  static SurfacePtr decodeFile(const std::string& path);
  // A texture over surface (already RGBA32), held only by the returned handle: holders such as
  // caches must not depend on the frame's pool.
  static RefPtr<Texture> fromSurface(SurfacePtr surface, const std::string& path);
  ~Texture() override;

  int width() const;
  int height() const;
  // The decoded pixels (RGBA32); owned by the texture.
  SDL_Surface* surface() const { return surface_.get(); }
  // The full path it was decoded from; empty for a generated picture.
  const std::string& path() const { return path_; }
  // The SDL texture on renderer, made on first use (main thread only); null when SDL cannot.
  SDL_Texture* sdlTexture(Renderer& renderer) const;

  Texture();
  // Adopts surface (already RGBA32); false when it is null.
  bool init(SurfacePtr surface, const std::string& path);

 private:
  SurfacePtr surface_;
  std::string path_;
  mutable SDL_Texture* device_ = nullptr;
  mutable std::uint64_t deviceOwner_ = 0;
};

}  // namespace engine

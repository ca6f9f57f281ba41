#pragma once
// A decoded picture and the SDL texture made from it on the renderer that
// first draws it. The decoded pixels (RGBA32) are kept only until that upload
// when the picture came from a file, which can be read again should another
// renderer ask for it; a generated picture keeps them. Size and opacity stay
// known either way, so a texture decoded off the main thread, or never drawn,
// still reports them.
//
// Ownership: reference counted; the texture cache, sprites and labels each
// hold one reference. The texture owns its surface and its SDL texture.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/SdlHandle.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture : public Ref {
 public:
  enum class DecodeError { None, Unreadable, TooLarge };

  // Decodes a PNG or JPEG file by content (the extension is ignored) into RGBA32, after checking
  // from its header that it fits inside limit; null when the file is missing, not such a
  // picture, or larger (error, when given, says which). Safe on any thread.
  static SurfacePtr decodeFile(const std::string& path, PictureSize limit,
                               DecodeError* error = nullptr);
  // A texture over surface (already RGBA32), held only by the returned handle: holders such as
  // caches must not depend on the frame's pool. Null when surface is null.
  static RefPtr<Texture> fromSurface(SurfacePtr surface, const std::string& path);
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel has alpha 255, so drawing it at full opacity needs no blending.
  bool isOpaque() const { return opaque_; }
  // The full path it was decoded from; empty for a generated picture.
  const std::string& path() const { return path_; }
  // The SDL texture on renderer, made on first use (main thread only); null when SDL cannot, or
  // when the file of a texture whose pixels were released cannot be read again.
  SDL_Texture* sdlTexture(Renderer& renderer) const;
  // Whether the decoded pixels are still held (a file's are released once uploaded).
  bool holdsPixels() const { return surface_ != nullptr; }

 private:
  Texture();
  // Adopts surface (already RGBA32); false when it is null.
  bool init(SurfacePtr surface, const std::string& path);

  mutable SurfacePtr surface_;
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  mutable bool opaque_ = false;
  mutable SDL_Texture* device_ = nullptr;
  mutable std::uint64_t deviceOwner_ = 0;
};

}  // namespace engine

#pragma once
// Owning handles for the SDL objects that the render code passes around
// (surfaces, textures, fonts): one deleter that knows each kind, so every
// handle is released on every path.

#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

struct SdlDeleter {
  void operator()(SDL_Surface* surface) const;
  void operator()(SDL_Texture* texture) const;
  void operator()(_TTF_Font* font) const;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<_TTF_Font, SdlDeleter>;

}  // namespace engine

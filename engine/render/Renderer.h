#pragma once
// The drawing backend shared by every View (window or headless). Every node
// is drawn as a textured quad through SDL_RenderGeometry with its full affine
// transform; opacity and tint go into the vertex colours.
//
// Coordinates: callers pass transforms into design space (units, y up). The
// renderer owns the current root transform from design space to target
// pixels (letterbox for the screen, identity-with-y-flip for render textures).

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class Renderer {
public:
  explicit Renderer(SDL_Renderer* sdl);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }

  // Starts a frame on the current target: clears to the colour and sets the root transform.
  void beginFrame(const Affine& designToPixels, Color4B clear);
  // Draws texture's sub-rect (texture pixels, y down) as a quad of size w × h in local units.
  void drawTexture(const Texture& texture, const Rect& source, const Affine& world, float w,
                   float h, Color4B modulate, bool flipX);
  // Fills the local rect (0, 0, w, h) under world with the colour (alpha = opacity).
  void fillRect(const Affine& world, float w, float h, Color4B color);
  // Clips to the axis-aligned bounds of the local rect (0, 0, w, h) under world, intersected
  // with the clip already in force; popClip restores the previous one.
  void pushClip(const Affine& world, float w, float h);
  void popClip();
  // Number of quads issued since beginFrame; tests and the benchmark read it.
  std::size_t quadsThisFrame() const { return quads_; }
  const Affine& root() const { return root_; }

private:
  SDL_Renderer* sdl_;
  Affine root_;
  std::size_t quads_ = 0;
  std::vector<Rect> clips_;  // in target pixels
};

}  // namespace engine

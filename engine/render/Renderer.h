#pragma once
// The drawing backend shared by every View (window or headless). Every node
// is drawn as a textured quad; opacity and tint modulate the texture. A quad
// that stays axis-aligned (scale, flip, translation) is one rectangle copy,
// which every SDL backend draws alike and the software one fast; only a
// rotated or sheared quad goes through SDL_RenderGeometry, clipped first to
// the target, whose software rasteriser samples far-off-target triangles
// wrongly and can crash on them. A picture with no transparent pixel, drawn
// at full opacity, is copied without blending. A half-opaque colour fill (a
// popup's dim layer) is copied from a strip texture of its colour, in the
// framebuffer's own channel order and without an alpha channel, at alpha 128:
// SDL's software renderer averages such a copy two pixels at a time, where
// its blended fill, or a stretched or tinted texture, goes pixel by pixel
// through divisions (ten times the cost). The copy gives the fill's pixels to
// within one level.
//
// Coordinates: callers pass transforms into design space (units, y up). The
// renderer owns the current root transform from design space to target
// pixels (letterbox for the screen, identity-with-y-flip for render textures).
//
// Ownership: the View owns its Renderer and destroys it just before the SDL
// renderer, so a renderer's id stays alive exactly as long as the SDL
// textures made on it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/SdlHandle.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class Renderer {
 public:
  // framebufferFormat: the SDL pixel format of what sdl draws into (0 when unknown); the
  // strips of see-through fills are made to match it.
  explicit Renderer(SDL_Renderer* sdl, std::uint32_t framebufferFormat = 0);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }

  // Starts a frame on the current target: clears to the colour and sets the root transform.
  void beginFrame(const Affine& designToPixels, Color4B clear);
  // Draws texture's sub-rect (texture pixels, y down) as a quad of size w × h in local units.
  void drawTexture(const Texture& texture, const Rect& source, const Affine& world, float w,
                   float h, Color4B modulate, bool flipX);
  // Draws the whole texture at its natural size, centred on the local box (0, 0, box) under
  // world: a picture larger or smaller than its node is neither stretched nor cut.
  void drawTextureCentred(const Texture& texture, const Affine& world, Size box, Color4B modulate);
  // Fills the local rect (0, 0, w, h) under world with the colour (alpha = opacity).
  void fillRect(const Affine& world, float w, float h, Color4B color);
  // How a half-opaque axis-aligned fill is drawn: copies of a strip of its colour (the
  // default), or SDL's blended rectangle fill, kept as the reference for tests and benchmarks.
  // Every other fill is a rectangle.
  enum class FillMethod { ColourStrips, BlendedRectangle };
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  FillMethod fillMethod() const { return fillMethod_; }
  // Clips to the axis-aligned bounds of the local rect (0, 0, w, h) under world, intersected
  // with the clip already in force; popClip restores the previous one.
  void pushClip(const Affine& world, float w, float h);
  void popClip();
  // Number of quads submitted since beginFrame (a quad wholly outside the target or the clip is
  // not submitted); tests and the benchmark read it.
  std::size_t quadsThisFrame() const { return quads_; }
  const Affine& root() const { return root_; }

  // Redirects drawing into target (null: the view's framebuffer), keeping its pixels, with root
  // as the design-to-pixel transform and no clip; popTarget restores the previous target, root,
  // clips and quad count. Pairs nest.
  void pushTarget(SDL_Texture* target, const Affine& root);
  void popTarget();
  // Submits the queued drawing so that pixels can be read back.
  void flush();
  // A w × h RGBA32 copy of target's pixels (null: the view's framebuffer), queued drawing
  // included; null when SDL cannot (SDL_GetError says why).
  SurfacePtr readPixels(SDL_Texture* target, int w, int h);
  // A process-unique id; textures remember which renderer made their SDL texture.
  std::uint64_t id() const { return id_; }
  // Whether the renderer with this id still exists (its SDL textures are still valid).
  static bool isAlive(std::uint64_t id);

 private:
  struct SavedTarget {
    SDL_Texture* target;
    Affine root;
    std::vector<Rect> clips;
    std::size_t quads;
  };
  void applyClip();
  void measureTarget();
  // The target pixels a draw may touch: the clip in force, or the whole target.
  Rect drawableArea() const;
  // Texture coordinates of the local box's corners (0, 0) and (w, h), normalised.
  struct UvBox {
    float u0, v0, u1, v1;
  };
  bool copyQuad(SDL_Texture* texture, const Rect& source, const Affine& m, float w, float h,
                bool flipX);
  bool fillQuad(const Affine& m, float w, float h);
  bool fillQuadWithStrips(const Affine& m, float w, float h, Color4B color);
  // A strip at least width pixels wide in the colour's red, green and blue, made or repainted
  // when they change; null when SDL cannot make it (the rectangle fill then draws instead).
  SDL_Texture* colourStrip(int width, Color4B color);
  bool drawGeometry(SDL_Texture* texture, const Affine& m, float w, float h, Color4B color,
                    const UvBox& uv);

  SDL_Renderer* sdl_;
  Affine root_;
  std::size_t quads_ = 0;
  std::vector<Rect> clips_;  // in target pixels
  std::vector<SavedTarget> targets_;
  Size targetSize_;  // of the current target, in pixels
  std::uint64_t id_ = 0;
  FillMethod fillMethod_ = FillMethod::ColourStrips;
  std::uint32_t stripFormat_ = 0;
  std::unique_ptr<SDL_Texture, SdlDeleter> strip_;
  int stripWidth_ = 0;
  Color4B stripColour_;
  bool stripFailed_ = false;
};

}  // namespace engine

#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Main thread only, like every other use of a renderer.
std::set<std::uint64_t>& liveRenderers() {
  static std::set<std::uint64_t> ids;
  return ids;
}

std::uint64_t nextRendererId() {
  static std::uint64_t next = 0;
  return ++next;
}

SDL_Color toSdl(Color4B c) {
  return SDL_Color{c.r, c.g, c.b, c.a};
}

bool isEmpty(const Rect& r) {
  return r.size.width <= 0 || r.size.height <= 0;
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.minX(), b.minX());
  const float y0 = std::max(a.minY(), b.minY());
  const float x1 = std::min(a.maxX(), b.maxX());
  const float y1 = std::min(a.maxY(), b.maxY());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), id_(nextRendererId()) {
  liveRenderers().insert(id_);
  if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  liveRenderers().erase(id_);
}

bool Renderer::isAlive(std::uint64_t id) {
  return liveRenderers().count(id) != 0;
}

void Renderer::beginFrame(const Affine& designToPixels, Color4B clear) {
  root_ = designToPixels;
  quads_ = 0;
  clips_.clear();
  applyClip();
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl_);
}

void Renderer::drawTexture(const Texture& texture, const Rect& source, const Affine& world, float w,
                           float h, Color4B modulate, bool flipX) {
  if (w <= 0 || h <= 0 || modulate.a == 0) return;
  if (!clips_.empty() && isEmpty(clips_.back())) return;
  const float tw = static_cast<float>(texture.width());
  const float th = static_cast<float>(texture.height());
  if (tw <= 0 || th <= 0) return;
  SDL_Texture* device = texture.sdlTexture(*this);
  if (!device) return;

  float u0 = source.minX() / tw;
  float u1 = source.maxX() / tw;
  if (flipX) std::swap(u0, u1);
  // Texture rows run top-down while local y runs up, so the quad's bottom samples the rect's
  // last row.
  const float vTop = source.minY() / th;
  const float vBottom = source.maxY() / th;
  const float uv[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
  submit(device, root_ * world, w, h, modulate, uv);
}

void Renderer::drawTextureCentred(const Texture& texture, const Affine& world, Size box,
                                  Color4B modulate) {
  const float w = static_cast<float>(texture.width());
  const float h = static_cast<float>(texture.height());
  const Affine placed = world * Affine::translation((box.width - w) / 2, (box.height - h) / 2);
  drawTexture(texture, Rect(0, 0, w, h), placed, w, h, modulate, false);
}

void Renderer::fillRect(const Affine& world, float w, float h, Color4B color) {
  if (w <= 0 || h <= 0 || color.a == 0) return;
  if (!clips_.empty() && isEmpty(clips_.back())) return;
  static const float kNoUv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  submit(nullptr, root_ * world, w, h, color, kNoUv);
}

void Renderer::submit(SDL_Texture* texture, const Affine& m, float w, float h, Color4B color,
                      const float (&uv)[8]) {
  const SDL_Color c = toSdl(color);
  const Vec2 corners[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i] = {{corners[i].x, corners[i].y}, c, {uv[2 * i], uv[2 * i + 1]}};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (SDL_RenderGeometry(sdl_, texture, vertices, 4, kIndices, 6) != 0) return;
  ++quads_;
  if (!record_) return;
  SubmittedQuad quad{texture, {}, {c.r, c.g, c.b, c.a}, {}};
  for (int i = 0; i < 4; ++i) {
    quad.xy[2 * i] = corners[i].x;
    quad.xy[2 * i + 1] = corners[i].y;
  }
  std::copy(std::begin(uv), std::end(uv), std::begin(quad.uv));
  record_->push_back(quad);
}

void Renderer::pushClip(const Affine& world, float w, float h) {
  const Rect bounds = (root_ * world).applyToRect({0, 0, w, h});
  // Whole pixels: a pixel belongs to the clip when its centre lies inside the bounds.
  const float x0 = std::round(bounds.minX());
  const float y0 = std::round(bounds.minY());
  const float x1 = std::round(bounds.maxX());
  const float y1 = std::round(bounds.maxY());
  Rect clip(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  if (!clips_.empty()) clip = intersect(clips_.back(), clip);
  clips_.push_back(clip);
  applyClip();
}

SurfacePtr Renderer::readPixels(SDL_Texture* target, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!pixels) return nullptr;
  pushTarget(target, root_);
  flush();
  const int rc =
      SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch);
  popTarget();
  if (rc != 0) return nullptr;
  return pixels;
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip();
}

void Renderer::pushTarget(SDL_Texture* target, const Affine& root) {
  targets_.push_back({SDL_GetRenderTarget(sdl_), root_, clips_, quads_});
  SDL_SetRenderTarget(sdl_, target);
  root_ = root;
  clips_.clear();
  quads_ = 0;
  applyClip();
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  SavedTarget saved = std::move(targets_.back());
  targets_.pop_back();
  SDL_SetRenderTarget(sdl_, saved.target);
  root_ = saved.root;
  clips_ = std::move(saved.clips);
  quads_ = saved.quads;
  applyClip();
}

void Renderer::flush() {
  SDL_RenderFlush(sdl_);
}

void Renderer::applyClip() {
  if (clips_.empty() || isEmpty(clips_.back())) {
    // An empty clip draws nothing at all; drawTexture and fillRect skip it themselves rather than
    // trust every backend with a zero-sized clip rect.
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  const SDL_Rect rect{static_cast<int>(c.minX()), static_cast<int>(c.minY()),
                      static_cast<int>(c.size.width), static_cast<int>(c.size.height)};
  SDL_RenderSetClipRect(sdl_, &rect);
}

}  // namespace engine

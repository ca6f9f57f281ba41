#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Rows of a see-through fill's strip texture: a full-screen dim is a few dozen copies.
constexpr int kStripRows = 32;
// The half-dim's opacity. SDL copies at exactly this alpha by averaging, within one level of its
// blended fill; at other alphas its copy rounds differently (up to two levels off), so those
// fills stay rectangles.
constexpr std::uint8_t kHalfAlpha = 128;

// The 32-bit format with the framebuffer's channel order and no alpha channel: SDL blends a
// copy from it with one alpha for the whole copy, which its software blitters do fastest.
std::uint32_t opaqueTwin(std::uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888:
      return SDL_PIXELFORMAT_XBGR8888;
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_BGRX8888:
      return SDL_PIXELFORMAT_BGRX8888;
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_RGBX8888:
      return SDL_PIXELFORMAT_RGBX8888;
    default:
      return SDL_PIXELFORMAT_XRGB8888;
  }
}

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

bool overlaps(const Rect& a, const Rect& b) {
  return !isEmpty(a) && !isEmpty(intersect(a, b));
}

bool isAxisAligned(const Affine& m) {
  return m.b == 0 && m.c == 0;
}

// A sub-rect on whole texels inside the texture: a rectangle copy takes integer source rects.
bool isWholeTexels(const Rect& r, float tw, float th) {
  const auto whole = [](float v) { return v == std::floor(v); };
  return whole(r.minX()) && whole(r.minY()) && whole(r.size.width) && whole(r.size.height) &&
         r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= tw && r.maxY() <= th;
}

// A pixel belongs to a quad when its centre lies inside. Both edges move by the same rule, so a
// quad of whole pixels keeps its size at any fractional position (no stray 1-pixel stretch).
float snap(float v) {
  return std::floor(v + 0.5f);
}

Rect snappedBox(float xa, float ya, float xb, float yb) {
  const float x0 = snap(std::min(xa, xb));
  const float x1 = snap(std::max(xa, xb));
  const float y0 = snap(std::min(ya, yb));
  const float y1 = snap(std::max(ya, yb));
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A convex polygon of at most eight corners: a quad cut by the four sides of a rect.
struct Polygon {
  static constexpr int kMax = 8;
  std::array<Vec2, kMax> points;
  int count = 0;
  // Corners are counted in int, as SDL's geometry counts its vertices.
  Vec2& at(int i) { return points[static_cast<std::size_t>(i)]; }
  const Vec2& at(int i) const { return points[static_cast<std::size_t>(i)]; }
};

// Keeps the part of the polygon on the inner side of one edge of the rect (Sutherland-Hodgman).
// axis 0 cuts along x, 1 along y; keepBelow keeps coordinates up to bound, otherwise from it.
Polygon clipEdge(const Polygon& in, int axis, float bound, bool keepBelow) {
  Polygon out;
  const auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  const auto inside = [&](Vec2 p) { return keepBelow ? coord(p) <= bound : coord(p) >= bound; };
  for (int i = 0; i < in.count; ++i) {
    const Vec2 a = in.at(i);
    const Vec2 b = in.at((i + 1) % in.count);
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn && out.count < Polygon::kMax) out.at(out.count++) = a;
    if (aIn == bIn || out.count >= Polygon::kMax) continue;
    const float t = (bound - coord(a)) / (coord(b) - coord(a));
    out.at(out.count++) = Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  return out;
}

Polygon clipTo(Polygon polygon, const Rect& area) {
  polygon = clipEdge(polygon, 0, area.minX(), false);
  polygon = clipEdge(polygon, 0, area.maxX(), true);
  polygon = clipEdge(polygon, 1, area.minY(), false);
  return clipEdge(polygon, 1, area.maxY(), true);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::uint32_t framebufferFormat)
    : sdl_(sdl), id_(nextRendererId()), stripFormat_(opaqueTwin(framebufferFormat)) {
  liveRenderers().insert(id_);
  measureTarget();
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
  measureTarget();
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
  const bool opaque = texture.isOpaque() && modulate.a == 255;
  SDL_SetTextureBlendMode(device, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

  const Affine m = root_ * world;
  if (isAxisAligned(m) && isWholeTexels(source, tw, th)) {
    SDL_SetTextureColorMod(device, modulate.r, modulate.g, modulate.b);
    SDL_SetTextureAlphaMod(device, modulate.a);
    if (copyQuad(device, source, m, w, h, flipX)) ++quads_;
    return;
  }
  // Geometry carries the modulation in its vertex colours.
  SDL_SetTextureColorMod(device, 255, 255, 255);
  SDL_SetTextureAlphaMod(device, 255);
  UvBox uv{source.minX() / tw, source.maxY() / th, source.maxX() / tw, source.minY() / th};
  // Texture rows run top-down while local y runs up, so the quad's bottom (v0) samples the
  // rect's last row.
  if (flipX) std::swap(uv.u0, uv.u1);
  if (drawGeometry(device, m, w, h, modulate, uv)) ++quads_;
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
  const Affine m = root_ * world;
  const bool seeThrough = color.a != 255;
  if (color.a == kHalfAlpha && fillMethod_ == FillMethod::ColourStrips && isAxisAligned(m) &&
      colourStrip(1, color) != nullptr) {
    if (fillQuadWithStrips(m, w, h, color)) ++quads_;
    return;
  }
  SDL_SetRenderDrawBlendMode(sdl_, seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  if (isAxisAligned(m)) {
    if (fillQuad(m, w, h)) ++quads_;
    return;
  }
  if (drawGeometry(nullptr, m, w, h, color, UvBox{0, 0, 0, 0})) ++quads_;
}

Rect Renderer::drawableArea() const {
  const Rect whole(0, 0, targetSize_.width, targetSize_.height);
  return clips_.empty() ? whole : intersect(clips_.back(), whole);
}

bool Renderer::copyQuad(SDL_Texture* texture, const Rect& source, const Affine& m, float w, float h,
                        bool flipX) {
  const float xa = m.tx;
  const float xb = m.a * w + m.tx;
  const float ya = m.ty;
  const float yb = m.d * h + m.ty;
  const Rect dst = snappedBox(xa, ya, xb, yb);
  if (!overlaps(dst, drawableArea())) return false;
  const SDL_Rect src{static_cast<int>(source.minX()), static_cast<int>(source.minY()),
                     static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
  const SDL_FRect to{dst.minX(), dst.minY(), dst.size.width, dst.size.height};
  int flip = SDL_FLIP_NONE;
  // Local x runs right and local y up: a mirrored x axis, or a y axis that runs down the target
  // as texture rows do, needs the copy flipped.
  if ((xb < xa) != flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (yb > ya) flip |= SDL_FLIP_VERTICAL;
  return SDL_RenderCopyExF(sdl_, texture, &src, &to, 0, nullptr,
                           static_cast<SDL_RendererFlip>(flip)) == 0;
}

bool Renderer::fillQuad(const Affine& m, float w, float h) {
  const Rect box =
      intersect(snappedBox(m.tx, m.ty, m.a * w + m.tx, m.d * h + m.ty), drawableArea());
  if (isEmpty(box)) return false;
  const SDL_Rect rect{static_cast<int>(box.minX()), static_cast<int>(box.minY()),
                      static_cast<int>(box.size.width), static_cast<int>(box.size.height)};
  return SDL_RenderFillRect(sdl_, &rect) == 0;
}

bool Renderer::fillQuadWithStrips(const Affine& m, float w, float h, Color4B color) {
  const Rect box =
      intersect(snappedBox(m.tx, m.ty, m.a * w + m.tx, m.d * h + m.ty), drawableArea());
  if (isEmpty(box)) return false;
  // The same integer rect as the rectangle fill, so both cover the same pixels.
  const SDL_Rect rect{static_cast<int>(box.minX()), static_cast<int>(box.minY()),
                      static_cast<int>(box.size.width), static_cast<int>(box.size.height)};
  SDL_Texture* strip = colourStrip(rect.w, color);
  SDL_SetTextureAlphaMod(strip, color.a);
  // Unscaled copies only: a stretched copy leaves SDL's fast blitters.
  for (int y = 0; y < rect.h; y += kStripRows) {
    const int rows = std::min(kStripRows, rect.h - y);
    const SDL_Rect from{0, 0, rect.w, rows};
    const SDL_Rect to{rect.x, rect.y + y, rect.w, rows};
    if (SDL_RenderCopy(sdl_, strip, &from, &to) != 0) return false;
  }
  return true;
}

SDL_Texture* Renderer::colourStrip(int width, Color4B color) {
  if (stripFailed_) return nullptr;
  const bool sameColour =
      stripColour_.r == color.r && stripColour_.g == color.g && stripColour_.b == color.b;
  if (strip_ && width <= stripWidth_ && sameColour) return strip_.get();
  const int stripWidth = std::max({width, stripWidth_, static_cast<int>(targetSize_.width), 1});
  std::unique_ptr<SDL_PixelFormat, void (*)(SDL_PixelFormat*)> format(SDL_AllocFormat(stripFormat_),
                                                                      SDL_FreeFormat);
  if (!format) {
    stripFailed_ = true;
    return nullptr;
  }
  if (!strip_ || stripWidth > stripWidth_) {
    strip_.reset(
        SDL_CreateTexture(sdl_, stripFormat_, SDL_TEXTUREACCESS_STATIC, stripWidth, kStripRows));
    if (!strip_ || SDL_SetTextureBlendMode(strip_.get(), SDL_BLENDMODE_BLEND) != 0) {
      // The rectangle fill draws the same: remember the failure rather than retry every frame.
      strip_.reset();
      stripFailed_ = true;
      return nullptr;
    }
    stripWidth_ = stripWidth;
  }
  const std::vector<Uint32> pixels(static_cast<std::size_t>(stripWidth_) * kStripRows,
                                   SDL_MapRGB(format.get(), color.r, color.g, color.b));
  if (SDL_UpdateTexture(strip_.get(), nullptr, pixels.data(),
                        stripWidth_ * static_cast<int>(sizeof(Uint32))) != 0) {
    strip_.reset();
    stripFailed_ = true;
    return nullptr;
  }
  stripColour_ = color;
  return strip_.get();
}

bool Renderer::drawGeometry(SDL_Texture* texture, const Affine& m, float w, float h, Color4B color,
                            const UvBox& uv) {
  const float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;
  Polygon polygon;
  polygon.points = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
  polygon.count = 4;
  polygon = clipTo(polygon, drawableArea());
  if (polygon.count < 3) return false;

  // Texture coordinates follow the local position of each clipped corner. The fan turns around
  // the centre: SDL's software path takes two triangles that make an upright rectangle for a
  // plain copy and then ignores texture coordinates that turn (the screen filled by a rotated
  // picture came out blank).
  const Affine toLocal = m.inverse();
  const SDL_Color c = toSdl(color);
  const auto vertexAt = [&](Vec2 p) {
    const Vec2 local = toLocal.apply(p);
    const float s = local.x / w;
    const float t = local.y / h;
    return SDL_Vertex{{p.x, p.y}, c, {uv.u0 + (uv.u1 - uv.u0) * s, uv.v0 + (uv.v1 - uv.v0) * t}};
  };
  SDL_Vertex vertices[Polygon::kMax + 1];
  int indices[3 * Polygon::kMax];
  Vec2 centre(0, 0);
  const float corners = static_cast<float>(polygon.count);
  for (int i = 0; i < polygon.count; ++i) {
    vertices[i] = vertexAt(polygon.at(i));
    centre = Vec2(centre.x + polygon.at(i).x / corners, centre.y + polygon.at(i).y / corners);
  }
  vertices[polygon.count] = vertexAt(centre);
  for (int i = 0; i < polygon.count; ++i) {
    indices[3 * i] = polygon.count;
    indices[3 * i + 1] = i;
    indices[3 * i + 2] = (i + 1) % polygon.count;
  }
  return SDL_RenderGeometry(sdl_, texture, vertices, polygon.count + 1, indices,
                            3 * polygon.count) == 0;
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
  measureTarget();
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
  measureTarget();
  root_ = saved.root;
  clips_ = std::move(saved.clips);
  quads_ = saved.quads;
  applyClip();
}

void Renderer::flush() {
  SDL_RenderFlush(sdl_);
}

void Renderer::measureTarget() {
  if (!sdl_) return;
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(sdl_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  } else {
    SDL_GetRendererOutputSize(sdl_, &w, &h);
  }
  targetSize_ = Size(static_cast<float>(w), static_cast<float>(h));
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

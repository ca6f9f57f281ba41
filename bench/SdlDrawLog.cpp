/*
 * Link-time wrappers stand in front of five SDL draw and clip functions: while a log is active,
 * each wrapper copies its arguments and the blend and colour state it reads into a Call, then
 * forwards to SDL and returns SDL's result. The file-level pointer set by start() and cleared by
 * stop() is how the free C functions find the log. Replay walks the kept calls in order and issues
 * them through the unwrapped entry points, so drawing a log never adds to one.
 */
#include "SdlDrawLog.h"

#include <algorithm>

extern "C" {
// With the linker's --wrap, a __real_ name resolves to SDL's own function, and calls to the plain
// name go to the __wrap_ one. C linkage keeps these names unmangled so that they match.
int __real_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                             const SDL_FRect* target, double angle, const SDL_FPoint* centre,
                             SDL_RendererFlip flip);
int __real_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                          const SDL_Rect* target);
int __real_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
int __real_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                              const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount);
int __real_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect);
}

namespace benchdraw {

namespace {

// Not owned, and null while nothing records. It has no lock, so starting, stopping and drawing
// belong on one thread.
SdlDrawLog* recording = nullptr;

}  // namespace

// Stopping here keeps the wrappers from reaching a destroyed log.
SdlDrawLog::~SdlDrawLog() {
  stop();
}

void SdlDrawLog::start() {
  calls_.clear();
  recording = this;
}

void SdlDrawLog::stop() {
  // A log that lost its place to a later start() must not end the other's recording: after
  // a.start() and b.start(), a.stop() leaves b active.
  if (recording == this) recording = nullptr;
}

SdlDrawLog* SdlDrawLog::active() {
  return recording;
}

std::size_t SdlDrawLog::count(Call::Kind kind) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [kind](const Call& call) { return call.kind == kind; }));
}

std::size_t SdlDrawLog::copies() const {
  return count(Call::Kind::Copy);
}

std::size_t SdlDrawLog::blendedCopies() const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) {
    return c.kind == Call::Kind::Copy && c.blend != SDL_BLENDMODE_NONE;
  }));
}

std::size_t SdlDrawLog::fills() const {
  return count(Call::Kind::Fill);
}

std::size_t SdlDrawLog::geometries() const {
  return count(Call::Kind::Geometry);
}

void SdlDrawLog::replay(SDL_Renderer* sdl) const {
  for (const Call& c : calls_) {
    switch (c.kind) {
      case Call::Kind::Copy: {
        // The texture holds one current state, while each copy may have been drawn with another,
        // so all three settings are put back before every copy. They stay as the last copy left
        // them.
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.modulate.r, c.modulate.g, c.modulate.b);
        SDL_SetTextureAlphaMod(c.texture, c.modulate.a);
        const SDL_FRect* target = c.wholeTarget ? nullptr : &c.target;
        if (c.wholePixels) {
          __real_SDL_RenderCopy(sdl, c.texture, &c.source, c.wholeTarget ? nullptr : &c.rect);
        } else if (c.flip == SDL_FLIP_NONE && c.angle == 0) {
          SDL_RenderCopyF(sdl, c.texture, &c.source, target);
        } else {
          __real_SDL_RenderCopyExF(sdl, c.texture, &c.source, target, c.angle, nullptr, c.flip);
        }
        break;
      }
      case Call::Kind::Fill:
        SDL_SetRenderDrawBlendMode(sdl, c.blend);
        SDL_SetRenderDrawColor(sdl, c.modulate.r, c.modulate.g, c.modulate.b, c.modulate.a);
        __real_SDL_RenderFillRect(sdl, c.wholeTarget ? nullptr : &c.rect);
        break;
      case Call::Kind::Geometry:
        // Without indices SDL takes the vertices in order, three to a triangle; 4 vertices with 6
        // indices make two triangles that share corners.
        __real_SDL_RenderGeometry(
            sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
            c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        break;
      case Call::Kind::Clip:
        __real_SDL_RenderSetClipRect(sdl, c.clipped ? &c.rect : nullptr);
        break;
    }
  }
}

}  // namespace benchdraw

using benchdraw::SdlDrawLog;

extern "C" {

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                             const SDL_FRect* target, double angle, const SDL_FPoint* centre,
                             SDL_RendererFlip flip) {
  if (SdlDrawLog* log = SdlDrawLog::active()) {
    SdlDrawLog::Call c;
    c.kind = SdlDrawLog::Call::Kind::Copy;
    c.texture = texture;
    if (source != nullptr) {
      c.source = *source;
    } else {
      // A null source means the whole texture, so its size is stored instead: a 64x32 texture
      // gives {0, 0, 64, 32}, and replay can pass a source every time.
      SDL_QueryTexture(texture, nullptr, nullptr, &c.source.w, &c.source.h);
    }
    // A null target fills the whole rendering target. The flag keeps that apart from a zero-sized
    // rectangle, which would draw nothing.
    c.wholeTarget = target == nullptr;
    if (target != nullptr) c.target = *target;
    c.angle = angle;
    c.flip = flip;
    SDL_GetTextureBlendMode(texture, &c.blend);
    SDL_GetTextureColorMod(texture, &c.modulate.r, &c.modulate.g, &c.modulate.b);
    SDL_GetTextureAlphaMod(texture, &c.modulate.a);
    log->keep(std::move(c));
  }
  return __real_SDL_RenderCopyExF(renderer, texture, source, target, angle, centre, flip);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                          const SDL_Rect* target) {
  if (SdlDrawLog* log = SdlDrawLog::active()) {
    SdlDrawLog::Call c;
    c.kind = SdlDrawLog::Call::Kind::Copy;
    c.texture = texture;
    // Sends replay to the integer-rectangle call, with the place read from rect, not target.
    c.wholePixels = true;
    if (source != nullptr) {
      c.source = *source;
    } else {
      SDL_QueryTexture(texture, nullptr, nullptr, &c.source.w, &c.source.h);
    }
    c.wholeTarget = target == nullptr;
    if (target != nullptr) c.rect = *target;
    SDL_GetTextureBlendMode(texture, &c.blend);
    SDL_GetTextureColorMod(texture, &c.modulate.r, &c.modulate.g, &c.modulate.b);
    SDL_GetTextureAlphaMod(texture, &c.modulate.a);
    log->keep(std::move(c));
  }
  return __real_SDL_RenderCopy(renderer, texture, source, target);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  if (SdlDrawLog* log = SdlDrawLog::active()) {
    SdlDrawLog::Call c;
    c.kind = SdlDrawLog::Call::Kind::Fill;
    c.wholeTarget = rect == nullptr;
    if (rect != nullptr) c.rect = *rect;
    // A fill takes its blending and colour from the renderer, not from a texture.
    SDL_GetRenderDrawBlendMode(renderer, &c.blend);
    SDL_GetRenderDrawColor(renderer, &c.modulate.r, &c.modulate.g, &c.modulate.b, &c.modulate.a);
    log->keep(std::move(c));
  }
  return __real_SDL_RenderFillRect(renderer, rect);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                              const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  if (SdlDrawLog* log = SdlDrawLog::active()) {
    SdlDrawLog::Call c;
    c.kind = SdlDrawLog::Call::Kind::Geometry;
    c.texture = texture;
    // The arrays belong to the caller, so they are copied; a negative count is taken as zero to
    // keep the range valid.
    c.vertices.assign(vertices, vertices + std::max(vertexCount, 0));
    if (indices != nullptr) c.indices.assign(indices, indices + std::max(indexCount, 0));
    log->keep(std::move(c));
  }
  return __real_SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
}

int __wrap_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  if (SdlDrawLog* log = SdlDrawLog::active()) {
    SdlDrawLog::Call c;
    c.kind = SdlDrawLog::Call::Kind::Clip;
    // A null rectangle turns clipping off, and must be replayed as such or later draws would stay
    // cut to the previous clip.
    c.clipped = rect != nullptr;
    if (rect != nullptr) c.rect = *rect;
    log->keep(std::move(c));
  }
  return __real_SDL_RenderSetClipRect(renderer, rect);
}

}  // extern "C"

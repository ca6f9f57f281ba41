#pragma once
// The SDL draw calls that one frame of the engine makes, recorded so that the
// same pictures can be drawn at the same places by plain SDL calls alone: the
// bench's raw side of a screen built by the game. engine_bench links with
// `--wrap` on SDL's draw functions (bench/CMakeLists.txt), so every call the
// engine makes passes through here; while a log records, each copy is kept
// with the texture's blending and modulation at that moment. One log records
// at a time; the bench that made it owns it, and its textures belong to the
// engine's texture cache, which outlives it.

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace benchdraw {

class SdlDrawLog {
 public:
  SdlDrawLog() = default;
  ~SdlDrawLog();
  SdlDrawLog(const SdlDrawLog&) = delete;
  SdlDrawLog& operator=(const SdlDrawLog&) = delete;

  // Starts keeping the draw calls made from now on, dropping any kept before.
  void start();
  // Stops keeping them.
  void stop();

  // Draws what was kept on sdl, in order, with SDL's own calls only: per copy the texture's
  // blend mode and modulation, then a rectangle copy (flipped where the engine flipped).
  void replay(SDL_Renderer* sdl) const;

  // Rectangle copies, of them blended, fills and triangle draws kept.
  std::size_t copies() const;
  std::size_t blendedCopies() const;
  std::size_t fills() const;
  std::size_t geometries() const;
  // Every draw kept: what the engine's renderer counts as its quads.
  std::size_t draws() const { return copies() + fills() + geometries(); }

  // Called by the wrapped SDL functions; the active log, or null.
  static SdlDrawLog* active();

  struct Call {
    enum class Kind { Copy, Fill, Geometry, Clip } kind;
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect target{};
    bool wholePixels = false;  // a copy to the integer rectangle `rect`
    bool wholeTarget = false;
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color modulate{255, 255, 255, 255};
    SDL_Rect rect{};  // a fill's, a clip's or a whole-pixel copy's rectangle
    bool clipped = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  void keep(Call call) { calls_.push_back(std::move(call)); }

 private:
  std::size_t count(Call::Kind kind) const;

  std::vector<Call> calls_;
};

}  // namespace benchdraw

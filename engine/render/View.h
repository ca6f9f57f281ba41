#pragma once
// The drawing surface: a window letterboxed to the design size, or a
// headless RGBA surface of a chosen pixel size drawn by SDL's software
// renderer. Both use the same Renderer and drawing code.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/SdlHandle.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Renderer;

class View : public Ref {
 public:
  // A resizable window of the given pixel size; null (and a log line) when no display.
  static View* createWindow(const std::string& title, int width, int height);
  // An offscreen RGBA framebuffer of the given pixel size.
  static View* createHeadless(int width, int height);
  ~View() override;

  bool isHeadless() const;
  const std::string& title() const;
  // Framebuffer size in pixels (window drawable size, or the surface size).
  Size frameSize() const;
  Renderer& renderer();
  // Shows the frame (window) or keeps it readable (headless).
  void present();
  // The headless framebuffer (null for a window); pixels can be read after present().
  SDL_Surface* surface() const;
  SDL_Window* window() const;

  // The framebuffer as drawn so far, RGBA32, top row first; null when it cannot be read.
  SurfacePtr readFramebuffer();
  // Makes the next present() copy the finished frame first (a window's back buffer is
  // undefined after presenting); takeKeptFrame hands the copy over once, null when none.
  void keepNextFrame();
  SurfacePtr takeKeptFrame();

  struct Impl;

 protected:
  View();
  std::unique_ptr<Impl> impl_;

 private:
  friend class Creator;
  // Puts the renderer over impl's SDL renderer and hands the view to the pool.
  static View* wrap(std::unique_ptr<Impl> impl);
  bool init(std::unique_ptr<Impl> impl);
};

}  // namespace engine

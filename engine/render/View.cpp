/*
 * Sets up a drawing target, either a window or an off-screen surface, and presents and reads back
 * its frames. Each factory fills an Impl step by step and returns null at the first failure,
 * leaving the Impl's destructor to release what was already made; wrap then adds the Renderer. A
 * frame is drawn through renderer() and ended by present(), which first copies the framebuffer if
 * keepNextFrame asked for it.
 */
#include "engine/render/View.h"

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandle.h"

namespace engine {

// A headless view has a surface and no window, a window view the reverse. The raw SDL pointers are
// owned here.
struct View::Impl {
  std::string title;
  bool headless = false;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SurfacePtr surface;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<Renderer> renderer;
  bool keepNext = false;
  SurfacePtr kept;

  ~Impl() {
    // The Renderer goes first so that textures see it dead before SDL frees their SDL textures.
    renderer.reset();
    // The SDL renderer draws into the window or surface, so it must go before either; the video
    // subsystem stops last, and only if this view started it.
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    surface.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

View::View() = default;

View::~View() = default;

View* View::wrap(std::unique_ptr<Impl> impl) {
  // The surface exists only for a headless view, so its presence decides where the pixel format
  // comes from.
  const Uint32 format =
      impl->surface ? impl->surface->format->format : SDL_GetWindowPixelFormat(impl->window);
  impl->renderer = std::make_unique<Renderer>(impl->sdlRenderer, format);
  return createAutoreleased<View>(std::move(impl));
}

bool View::init(std::unique_ptr<Impl> impl) {
  impl_ = std::move(impl);
  return true;
}

View* View::createWindow(const std::string& title, int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->title = title;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log("View: no display (%s)", SDL_GetError());
    return nullptr;
  }
  impl->videoStarted = true;
  // No high-DPI drawable: window points then equal framebuffer pixels, so mouse positions map
  // through the same letterbox as the drawing.
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE);
  if (!impl->window) {
    log("View: cannot open a window (%s)", SDL_GetError());
    return nullptr;
  }
  // Hardware drawing is tried first; without flags SDL may then pick any driver it has.
  impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl->sdlRenderer) impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (!impl->sdlRenderer) {
    log("View: cannot draw into the window (%s)", SDL_GetError());
    return nullptr;
  }
  return wrap(std::move(impl));
}

View* View::createHeadless(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->title = "headless";
  impl->headless = true;
  impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!impl->surface) {
    log("View: cannot make a %dx%d framebuffer (%s)", width, height, SDL_GetError());
    return nullptr;
  }
  // The software renderer writes straight into the surface's pixels, so no window or video
  // subsystem is needed.
  impl->sdlRenderer = SDL_CreateSoftwareRenderer(impl->surface.get());
  if (!impl->sdlRenderer) {
    log("View: no software renderer (%s)", SDL_GetError());
    return nullptr;
  }
  return wrap(std::move(impl));
}

bool View::isHeadless() const {
  return impl_->headless;
}

const std::string& View::title() const {
  return impl_->title;
}

Size View::frameSize() const {
  int w = 0, h = 0;
  if (impl_->headless) {
    w = impl_->surface->w;
    h = impl_->surface->h;
  } else {
    // Asked afresh on each call because the window can be resized. If SDL leaves the zeros in
    // place, readFramebuffer gives up on the empty size.
    SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h);
  }
  return Size(static_cast<float>(w), static_cast<float>(h));
}

Renderer& View::renderer() {
  return *impl_->renderer;
}

void View::present() {
  // The copy comes before presenting, after which SDL no longer guarantees the back buffer's
  // contents. Clearing the flag makes one request yield one copy; a failed read leaves null.
  if (impl_->keepNext) {
    impl_->keepNext = false;
    impl_->kept = readFramebuffer();
  }
  if (impl_->headless) {
    // There is nothing to swap, but queued drawing must reach the surface before its pixels are
    // read.
    SDL_RenderFlush(impl_->sdlRenderer);
    return;
  }
  SDL_RenderPresent(impl_->sdlRenderer);
}

// The view keeps ownership; a window view has no such surface and gives null.
SDL_Surface* View::surface() const {
  return impl_->headless ? impl_->surface.get() : nullptr;
}

SDL_Window* View::window() const {
  return impl_->window;
}

SurfacePtr View::readFramebuffer() {
  const Size size = frameSize();
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr pixels = renderer().readPixels(nullptr, w, h);
  if (!pixels) log("View: cannot read the framebuffer (%s)", SDL_GetError());
  return pixels;
}

void View::keepNextFrame() {
  impl_->keepNext = true;
}

SurfacePtr View::takeKeptFrame() {
  // Moving empties the slot, so a second call gives null until another frame has been kept.
  return std::move(impl_->kept);
}

}  // namespace engine

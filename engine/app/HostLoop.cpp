/*
 * Drives the application from SDL: start() makes the surface and launches, then run() repeats
 * runFrame(), which empties the event queue, waits out the frame interval and calls step(). Mouse
 * and finger events are reduced to a single touch, with holder_ deciding which source may continue
 * it, and are queued for the director's touch dispatcher. Window visibility is gathered in
 * lifecycle_ and acted on after the queue is empty, while SDL's app events switch background and
 * foreground at once. stop() undoes start(), including one that failed after an application was
 * found.
 */
#include "engine/app/HostLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/services/Audio.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PurchasePlugin.h"

namespace engine {

namespace {

// The longest frame a stall (a dragged window, a debugger, a phone waking) counts as.
constexpr double kLongestFrame = 0.25;

// SDL reads these when it creates a window and its context, so they have to be set before
// View::createWindow; setting them later would not change an existing surface.
void applyContextAttributes(const ContextAttributes& attributes) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
}

}  // namespace

HostLoop::~HostLoop() {
  if (started_) stop();
}

bool HostLoop::start(const HostSurface& surface, std::string* error) {
  app_ = Application::instance();
  if (!app_) {
    if (error) *error = "the load hook made no application";
    return false;
  }
  // Set before anything is made, so that a start() that fails further down is still undone by
  // stop(), from the caller or the destructor.
  started_ = true;
  app_->initContextAttributes();
  if (!surface.headless) applyContextAttributes(Application::contextAttributes());
  View* view = surface.headless ? View::createHeadless(surface.width, surface.height)
                                : View::createWindow(surface.title, surface.width, surface.height);
  if (!view) {
    if (error) *error = "cannot make the drawing surface";
    return false;
  }
  Director::instance().setView(view);
  if (!app_->onLaunch()) {
    if (error) *error = "the launch failed";
    return false;
  }
  // The clock starts after onLaunch(), so the time spent launching is not counted in the first
  // frame's elapsed time.
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

void HostLoop::run() {
  while (!quit_) runFrame();
}

void HostLoop::step(float dt) {
  Director& director = Director::instance();
  if (director.isAnimating()) {
    director.step(dt);
    return;
  }
  // Stopped, the director runs nothing; what other threads hand over must not wait for the
  // foreground (a purchase confirmed while the player is away is credited now).
  MainThreadQueue::instance().runPending();
}

void HostLoop::runFrame() {
  pumpEvents();
  const double interval = Director::instance().animationInterval();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastTicks_) / frequency;
  if (elapsed < interval) {
    // The cast drops the fraction: with an interval of 1/60 s and 10 ms elapsed, 6.67 becomes a 6
    // ms delay. A delay may also overrun, so the elapsed time is measured again afterwards.
    SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000));
    elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastTicks_) / frequency;
  }
  lastTicks_ = SDL_GetPerformanceCounter();
  step(static_cast<float>(std::min(elapsed, kLongestFrame)));
}

void HostLoop::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  // Read once the queue is empty: a hide and show in one batch give true, and enterForeground()
  // then returns at once because background_ was not set.
  const std::optional<bool> visible = lifecycle_.takeVisibility();
  if (!visible) return;
  if (*visible) {
    enterForeground();
  } else {
    enterBackground();
  }
}

void HostLoop::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    case SDL_APP_LOWMEMORY:
      Director::instance().textureCache().removeUnusedTextures();
      break;
    case SDL_WINDOWEVENT:
      lifecycle_.onWindowEvent(event.window.event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      mouse(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      finger(event);
      break;
    default:
      break;
  }
}

void HostLoop::mouse(const SDL_Event& event) {
  View* view = Director::instance().view();
  if (!view || !view->window()) return;
  const bool motion = event.type == SDL_MOUSEMOTION;
  // SDL also reports each finger as a mouse; the finger's own events already carry it.
  if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  const bool up = event.type == SDL_MOUSEBUTTONUP;
  if ((down || up) && event.button.button != SDL_BUTTON_LEFT) return;
  // A press is taken when no source holds the touch; a move or release counts only while the mouse
  // holds it. Hovering without a button, or pressing while a finger is down, therefore queues
  // nothing.
  if (down ? holder_ != Holder::None : holder_ != Holder::Mouse) return;
  // With a window 320 points wide over a 640-pixel frame, x = 100 becomes 200; a window size of
  // zero gives 0 instead of a division by zero.
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(view->window(), &windowW, &windowH);
  const Size frameSize = view->frameSize();
  const int x = motion ? event.motion.x : event.button.x;
  const int y = motion ? event.motion.y : event.button.y;
  // Window points to framebuffer pixels (they differ on high-density screens).
  const float px =
      windowW > 0 ? static_cast<float>(x) * frameSize.width / static_cast<float>(windowW) : 0;
  const float py =
      windowH > 0 ? static_cast<float>(y) * frameSize.height / static_cast<float>(windowH) : 0;
  holder_ = up ? Holder::None : Holder::Mouse;
  touch(down ? TouchPhase::Began : (up ? TouchPhase::Ended : TouchPhase::Moved), px, py);
}

void HostLoop::finger(const SDL_Event& event) {
  View* view = Director::instance().view();
  if (!view) return;
  // Where SDL makes fingers of the mouse, the mouse's own events already carry it.
  if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
  const bool down = event.type == SDL_FINGERDOWN;
  const bool up = event.type == SDL_FINGERUP;
  if (down) {
    if (holder_ != Holder::None) return;
    // Remembered so that other fingers' moves and lifts are ignored until this one lifts; a second
    // finger landing meanwhile is turned away above.
    fingerId_ = event.tfinger.fingerId;
  } else if (holder_ != Holder::Finger || event.tfinger.fingerId != fingerId_) {
    return;
  }
  holder_ = up ? Holder::None : Holder::Finger;
  // SDL gives finger positions as fractions of the window, which the framebuffer fills.
  const Size frameSize = view->frameSize();
  touch(down ? TouchPhase::Began : (up ? TouchPhase::Ended : TouchPhase::Moved),
        event.tfinger.x * frameSize.width, event.tfinger.y * frameSize.height);
}

void HostLoop::touch(TouchPhase phase, float pixelX, float pixelY) {
  Director::instance().touchDispatcher().queueFramebufferPixels(phase, 0, {pixelX, pixelY});
}

void HostLoop::enterBackground() {
  // SDL's app events and the window events can both report the same change; background_ lets the
  // first one through and drops the repeat.
  if (background_ || !app_) return;
  background_ = true;
  app_->onEnterBackground();
}

void HostLoop::enterForeground() {
  if (!background_ || !app_) return;
  background_ = false;
  app_->onEnterForeground();
}

void HostLoop::stop() {
  HttpClient::instance().shutdown();
  PurchasePlugin::instance().shutdown();
  Director& director = Director::instance();
  director.reset();
  director.setView(nullptr);
  Audio::instance().end();
  // Keeps the destructor from stopping again; the null app_ below turns later background and
  // foreground calls into no-ops.
  started_ = false;
  app_ = nullptr;
}

}  // namespace engine

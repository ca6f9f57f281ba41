#pragma once
// The host loop every platform runs the application on: it makes the drawing
// surface from the application's context attributes, calls onLaunch once the
// surface exists, turns SDL's events into the application's life cycle and
// into one-by-one touches at design coordinates, and steps the director at its
// frame interval. While the director is stopped (the application is in the
// background) frames draw nothing, but the functions posted to the main
// thread still run, so a report that arrives there is handled there.
//
// The platform's entry owns the one instance (the desktop host, or SDL_main on
// a phone), on the main thread; it installs the view in the director and takes
// it out again at stop().

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/WindowLifecycle.h"
#include "engine/input/TouchDispatcher.h"

union SDL_Event;

namespace engine {

class Application;

struct HostSurface {
  // A software framebuffer of width × height pixels instead of a window.
  bool headless = false;
  int width = 640;
  int height = 1136;
  std::string title;
};

class HostLoop {
 public:
  HostLoop() = default;
  ~HostLoop();
  HostLoop(const HostLoop&) = delete;
  HostLoop& operator=(const HostLoop&) = delete;

  // Asks the registered application for its context attributes, makes the surface and calls
  // onLaunch; false with *error set when there is no application, no surface or the launch
  // failed (stop() then undoes what was made).
  bool start(const HostSurface& surface, std::string* error);
  // The frame loop until SDL asks to quit: events, the wait for the frame interval, one frame.
  void run();
  // Handles every SDL event waiting; a quit request, a life-cycle change, a touch.
  void pumpEvents();
  // One frame of dt seconds: the director's step, or only the main-thread functions while the
  // director is stopped.
  void step(float dt);
  // Events, then a wait until the frame interval since the last frame has passed, then a frame
  // of the real time elapsed (a stall counts as one slow frame of at most 0.25 s).
  void runFrame();
  // Handles one SDL event; public so that hosts with events of their own can pass SDL's on.
  void handleEvent(const SDL_Event& event);

  // The application's background and foreground callbacks, each once per change.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return background_; }
  // SDL asked to quit (a closed window, the phone's activity ending).
  bool quitRequested() const { return quit_; }
  // Tears down the director, the services and the surface (an ending session goes through
  // enterBackground first, as a phone's does); safe to call more than once.
  void stop();

 private:
  // Queues the one touch at framebuffer pixels (y down) for the next frame.
  void touch(TouchPhase phase, float pixelX, float pixelY);
  void mouse(const SDL_Event& event);
  void finger(const SDL_Event& event);

  Application* app_ = nullptr;
  bool started_ = false;
  bool background_ = false;
  bool quit_ = false;
  WindowLifecycle lifecycle_;
  // The one touch in progress (the game's listeners take one at a time): which source holds it.
  enum class Holder { None, Mouse, Finger };
  Holder holder_ = Holder::None;
  std::int64_t fingerId_ = 0;
  std::uint64_t lastTicks_ = 0;
};

}  // namespace engine

#pragma once
// The desktop host: runs the library the way a phone's platform would. It sets
// up the folders and the wall clock, creates the Java VM with the host
// activity, calls the library's load hook, asks for the surface attributes,
// makes the surface (a window, or a headless framebuffer), calls onLaunch and
// runs the frame loop, mapping window minimise/restore to the background and
// foreground callbacks and the mouse to touch 0. A script, when given, drives
// the session. main() owns the one instance.

#include <jni.h>

#include <memory>
#include <string>

#include "desktop/HostOptions.h"
#include "desktop/Script.h"
#include "desktop/WindowLifecycle.h"

namespace engine {
class Application;
}

namespace desktop {

class EmbeddedJvm;

// The JNI class path of the host activity (the same constant as the library's).
constexpr const char* kHostActivityClass = "org/tasselfin/host/HostActivity";
// The key-value setting that points the library's house-ad panel at another server (the same
// key as the library's).
constexpr const char* kHouseAdHostSetting = "HouseAdHost";

class DesktopHost {
 public:
  using LoadHook = void (*)(JNIEnv*);

  // The hook is the library's load hook; it must make the application object.
  DesktopHost(HostOptions options, LoadHook loadHook);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Runs the whole session; returns the process's exit status (0, 1 start failed, 2 bad script).
  int run();

 private:
  bool loadScript(Script* script);
  bool start();
  void stop();
  // One frame: window events, the clock, then the director's step.
  void frame();
  void runFor(double seconds);
  // False when the command ends the session.
  bool execute(const Script::Command& command);
  void pumpEvents();
  void enterBackground();
  void enterForeground();
  void setClock(bool set, long long value);
  bool writeShot(const std::string& file);
  void printScene() const;
  void tap(float x, float y);
  void drag(float x1, float y1, float x2, float y2, double seconds);

  HostOptions options_;
  LoadHook loadHook_;
  std::unique_ptr<EmbeddedJvm> jvm_;
  WindowLifecycle lifecycle_;
  engine::Application* app_ = nullptr;
  bool videoStarted_ = false;
  bool background_ = false;
  bool quit_ = false;
  bool mouseDown_ = false;
  double clockCarry_ = 0;
  unsigned long long lastTicks_ = 0;
};

}  // namespace desktop

#pragma once
// The desktop host: runs the library the way a phone's platform would. It sets
// up the folders and the wall clock, creates the Java VM with the host
// activity, calls the library's load hook, and hands the rest to the engine's
// host loop (the surface, onLaunch, the frames, the life cycle and the mouse as
// the finger). A script, when given, drives the session; headless, its frames
// are of a fixed length and move the clock. main() owns the one instance.

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopPlatform.h"
#include "desktop/HostOptions.h"
#include "desktop/Script.h"
#include "engine/app/HostLoop.h"
#include "engine/render/SdlHandle.h"
#include "engine/services/StandInStore.h"

namespace desktop {

class EmbeddedJvm;

// The JNI class path of the host activity (the same constant as the library's).
constexpr const char* kHostActivityClass = "org/tasselfin/host/HostActivity";
// The key-value setting that points the library's house-ad panel at another server (the same
// key as the library's).
constexpr const char* kHouseAdHostSetting = "HouseAdHost";
// The key-value setting that has a first run start past the tutorial, seeded as by it (the same
// key as the library's).
constexpr const char* kSkipTutorialSetting = "SkipTutorial";

class DesktopHost {
 public:
  using LoadHook = void (*)(JNIEnv*);

  // The hook is the library's load hook; it must make the application object.
  DesktopHost(HostOptions options, LoadHook loadHook);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Files (relative to the asset pack) without which the library cannot run; run() stops at
  // the start, naming the pack's folder, when one is missing or empty. Call before run().
  void requireAssets(std::vector<std::string> names);

  // Runs the whole session; returns the process's exit status: 0, 1 start failed, 2 bad script,
  // 3 a script command failed (the session ends at that command, through the background).
  int run();

 private:
  bool loadScript(Script* script);
  // The asset root is a folder holding every required file; false with a message otherwise.
  bool checkAssets() const;
  bool start();
  // The stand-in store's folder: --store-dir, else beside the data folder.
  std::string storeFolder(const std::string& dataDir) const;
  void stop();
  // One frame: in a window the host loop's (events, the interval, the step); headless a fixed
  // frame that moves the clock with it.
  void frame();
  // The session ends: a script's quit or failure, or the window closed.
  bool ending() const { return quit_ || loop_.quitRequested(); }
  void runFor(double seconds);
  // False when the command ends the session (quit, or a failure).
  bool execute(const Script::Command& command);
  // Reports why the command failed, naming its line, and marks the session failed; false.
  bool fail(const Script::Command& command, const std::string& why);
  // Sets or shifts the clock the game reads; false (the clock unchanged) when the result would
  // leave the range the game can store.
  bool setClock(bool set, long long value);
  // The current frame at the design size (a window's is scaled back to it); null on failure.
  engine::SurfacePtr designFrame();
  bool writeShot(const std::string& file);
  // Prints the colour around a design point of the current frame; false when it lies outside.
  bool printColour(double x, double y);
  void printScene() const;
  void tap(float x, float y);
  void drag(float x1, float y1, float x2, float y2, double seconds);

  HostOptions options_;
  LoadHook loadHook_;
  DesktopPlatform platform_;
  // The store behind the purchase plugin, installed for the session.
  engine::StandInStore store_;
  std::unique_ptr<EmbeddedJvm> jvm_;
  engine::HostLoop loop_;
  bool loopStarted_ = false;
  bool videoStarted_ = false;
  bool quit_ = false;
  bool failed_ = false;
  std::string scriptName_;
  std::vector<std::string> requiredAssets_;
  double clockCarry_ = 0;
};

}  // namespace desktop

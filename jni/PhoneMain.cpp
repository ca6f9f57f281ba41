// The phone's main: SDL's Android activity loads the game library (its
// JNI_OnLoad has already run libraryInit) and runs SDL_main on the thread it
// made for it, which from then on is the main thread. It runs the engine's host
// loop until the activity ends. Compiled on the desktop too, where nothing
// calls it.

#include <SDL.h>
#include <SDL_main.h>
#include <jni.h>

#include <string>

#include "engine/app/HostLoop.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

extern "C" JNIEXPORT int SDL_main(int /*argc*/, char* /*argv*/[]) {
#ifdef __ANDROID__
  // The assets are packed in the application's package, where SDL's streams read them by their
  // relative names; the writable folder is the application's own storage.
  engine::FileUtils::instance().setAssetRoot("");
  if (const char* storage = SDL_AndroidGetInternalStoragePath()) {
    engine::FileUtils::instance().setWritablePath(storage);
  }
  // Without this SDL's thread would wait in the background until the activity resumes, and
  // reports the activity hands over meanwhile (a purchase) would wait with it.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
#endif
  engine::HostLoop loop;
  engine::HostSurface surface;
  surface.title = "tasselfin";
  std::string error;
  if (!loop.start(surface, &error)) {
    engine::platformLog(engine::LogLevel::Error, "main", "%s", error.c_str());
    loop.stop();
    return 1;
  }
  loop.run();
  loop.enterBackground();
  loop.stop();
  return 0;
}

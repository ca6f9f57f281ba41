#pragma once
// The application object of the desktop host's demo: what the game's own
// application class will be once the game library is linked. Made by
// demoLibraryInit, the demo's load hook, and kept for the life of the process.
// Like a game it reaches the host: a reminder notification is set when the
// player leaves and cancelled at launch.

#include <jni.h>

#include "engine/core/Application.h"

namespace desktop {

class DemoApplication : private engine::Application {
 public:
  DemoApplication() = default;
  bool onLaunch() override;
  void onEnterBackground() override;
  void onEnterForeground() override;
  void initContextAttributes() override;
};

// The demo's load hook, called by the host where the game's library entry will be.
void demoLibraryInit(JNIEnv* env);

}  // namespace desktop

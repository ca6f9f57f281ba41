/*
 * Launch sets up the director, search path and sound before it shows the demo screen. Going to the
 * background stops the frames, music and effects and asks the host for a reminder; coming back
 * restarts them. The reminder calls go through Java by name and signature, with one id shared by
 * setting and cancelling.
 */
#include "desktop/DemoApplication.h"

#include "desktop/DemoLayer.h"
#include "desktop/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Jni.h"

namespace desktop {

namespace {

// Both the set and the cancel call pass this id; if they differed, launch would leave the old
// reminder pending.
constexpr int kReminderId = 1;
constexpr int kReminderDelay = 86400;
constexpr const char* kReminderText = "The cats are waiting";

}  // namespace

bool DemoApplication::onLaunch() {
  engine::Director& director = engine::Director::instance();
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);
  // Must come before createScene() below, because DemoLayer::init() places its children from the
  // director's visible size.
  director.setDesignResolution(640, 1136, engine::ResolutionPolicy::ShowAll);
  engine::FileUtils::instance().setSearchPaths({"ui"});
  engine::Audio::instance().preloadEffect("sound/se/se_kettei.mp3");
  // A reminder set when the player left is void once the player is back.
  engine::Jni::callStaticVoid(kHostActivityClass, "cancelLocalNotification", "(I)V", {kReminderId});
  director.runWithScene(DemoLayer::createScene());
  return true;
}

void DemoApplication::onEnterBackground() {
  engine::Director::instance().stopAnimation();
  engine::Audio::instance().pauseMusic();
  engine::Audio::instance().pauseAllEffects();
  // The arguments follow the signature: text, delay, id. The last two are both ints, so swapping
  // them would still compile.
  engine::Jni::callStaticVoid(kHostActivityClass, "setLocalNotification", "(Ljava/lang/String;II)V",
                              {kReminderText, kReminderDelay, kReminderId});
}

void DemoApplication::onEnterForeground() {
  engine::Director::instance().startAnimation();
  engine::Audio::instance().resumeMusic();
  engine::Audio::instance().resumeAllEffects();
}

void DemoApplication::initContextAttributes() {
  engine::Application::setContextAttributes({8, 8, 8, 8, 24, 8});
}

void demoLibraryInit(JNIEnv*) {
  engine::platformLog(engine::LogLevel::Debug, "main", "demoLibraryInit");
  new DemoApplication();  // kept for the life of the process, as the engine expects
}

}  // namespace desktop

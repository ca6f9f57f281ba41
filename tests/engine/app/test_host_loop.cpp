// The host loop every platform runs, driven by the events SDL delivers: the
// launch once the surface exists, the application's background and foreground
// from SDL's application events and a window's minimise and restore, finger
// events (normalised to the window) as one touch at design coordinates with a
// second finger ignored while one is down, textures no scene uses dropped at
// low memory, and main-thread work run in the background with no frame drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/HostLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// What the application saw, in order; touches as "began 160 284" in design units.
class LoopApp : private Application {
 public:
  std::vector<std::string> calls;

  bool onLaunch() override {
    calls.push_back(Director::instance().view() ? "launch on a surface" : "launch without one");
    Director& director = Director::instance();
    director.setDesignResolution(640, 1136, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [this](const Touch& t) {
      record("began", t);
      return true;
    };
    listener->onMoved = [this](const Touch& t) { record("moved", t); };
    listener->onEnded = [this](const Touch& t) { record("ended", t); };
    listener->onCancelled = [this](const Touch& t) { record("cancelled", t); };
    scene->addTouchListener(listener);
    director.runWithScene(scene);
    return true;
  }
  void onEnterBackground() override {
    calls.push_back("background");
    Director::instance().stopAnimation();
  }
  void onEnterForeground() override {
    calls.push_back("foreground");
    Director::instance().startAnimation();
  }
  void initContextAttributes() override { calls.push_back("attributes"); }

 private:
  void record(const char* phase, const Touch& t) {
    calls.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(t.location.x)) +
                    " " + std::to_string(static_cast<int>(t.location.y)));
  }
};

SDL_Event appEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

// A finger at a fraction of the window's width and height (from its top left).
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

class HostLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    FileUtils::instance().setAssetRoot(assets_.path());
  }
  void TearDown() override {
    loop_.stop();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Starts on a headless surface of the given pixels (the design area is 640 × 1136).
  void start(int width = 640, int height = 1136) {
    HostSurface surface;
    surface.headless = true;
    surface.width = width;
    surface.height = height;
    std::string error;
    ASSERT_TRUE(loop_.start(surface, &error)) << error;
    loop_.step(1.0f / 60);
    app_.calls.clear();
  }

  // Pushes the events through SDL's queue, as the platform delivers them, and handles them.
  void deliver(const std::vector<SDL_Event>& events) {
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    loop_.pumpEvents();
  }

  testing::TempDir assets_;
  LoopApp app_;
  HostLoop loop_;
};

TEST_F(HostLoopTest, StartsWithTheAttributesThenLaunchesOnTheSurface) {
  HostSurface surface;
  surface.headless = true;
  std::string error;
  ASSERT_TRUE(loop_.start(surface, &error)) << error;
  EXPECT_EQ(app_.calls, (std::vector<std::string>{"attributes", "launch on a surface"}));
  ASSERT_NE(Director::instance().view(), nullptr);
  EXPECT_TRUE(Director::instance().view()->isHeadless());
  EXPECT_EQ(Director::instance().view()->frameSize().width, 640);
}

TEST(HostLoop, WithoutAnApplicationTheStartFailsSayingSo) {
  HostLoop loop;
  std::string error;
  EXPECT_FALSE(loop.start(HostSurface{}, &error));
  EXPECT_EQ(error, "the load hook made no application");
  EXPECT_EQ(Director::instance().view(), nullptr);
}

TEST_F(HostLoopTest, ApplicationAndWindowEventsDriveTheLifeCycleOncePerChange) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> calls;
    bool background;
  };
  const std::vector<Case> kCases{
      {"the phone pauses", {appEvent(SDL_APP_WILLENTERBACKGROUND)}, {"background"}, true},
      {"paused twice",
       {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERBACKGROUND),
        appEvent(SDL_APP_WILLENTERBACKGROUND)},
       {"background"},
       true},
      {"paused and back",
       {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_WILLENTERFOREGROUND),
        appEvent(SDL_APP_DIDENTERFOREGROUND)},
       {"background", "foreground"},
       false},
      {"back while in front", {appEvent(SDL_APP_DIDENTERFOREGROUND)}, {}, false},
      {"the window minimised", {windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, {"background"}, true},
      {"minimised and restored in one batch",
       {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
       {},
       false},
  };
  start();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    deliver(c.events);
    EXPECT_EQ(app_.calls, c.calls);
    EXPECT_EQ(loop_.inBackground(), c.background);
    EXPECT_EQ(Director::instance().isAnimating(), !c.background);
    EXPECT_FALSE(loop_.quitRequested());
    loop_.enterForeground();
    app_.calls.clear();
  }
  deliver({appEvent(SDL_APP_TERMINATING)});
  EXPECT_TRUE(loop_.quitRequested());
}

TEST_F(HostLoopTest, OneFingerAtATimeBecomesTheTouchAtDesignCoordinates) {
  // Half the design size: a fraction of the window is the same fraction of the design area.
  start(320, 568);
  deliver({
      fingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.75f),
      fingerEvent(SDL_FINGERDOWN, 8, 0.9f, 0.1f),    // a second finger: ignored
      fingerEvent(SDL_FINGERMOTION, 8, 0.8f, 0.2f),  // and its moves
      fingerEvent(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
      fingerEvent(SDL_FINGERUP, 8, 0.8f, 0.2f),  // and its lift
      fingerEvent(SDL_FINGERUP, 7, 0.5f, 0.125f),
      fingerEvent(SDL_FINGERMOTION, 7, 0.1f, 0.1f),  // a lifted finger moves nothing
  });
  loop_.step(1.0f / 60);
  EXPECT_EQ(app_.calls,
            (std::vector<std::string>{"began 160 284", "moved 320 568", "ended 320 994"}));

  app_.calls.clear();
  deliver({fingerEvent(SDL_FINGERDOWN, 8, 1.0f, 0.0f), fingerEvent(SDL_FINGERUP, 8, 1.0f, 0.0f),
           // The mouse as SDL reports it through fingers where it does: its own events carry it.
           fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  loop_.step(1.0f / 60);
  EXPECT_EQ(app_.calls, (std::vector<std::string>{"began 640 1136", "ended 640 1136"}))
      << "the second finger touches once the first is up";
}

TEST_F(HostLoopTest, AFingerHeldIntoTheBackgroundEndsCancelledAndLaterFingersWork) {
  start();
  deliver({fingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  loop_.step(1.0f / 60);
  deliver({appEvent(SDL_APP_WILLENTERBACKGROUND), fingerEvent(SDL_FINGERUP, 3, 0.5f, 0.5f),
           appEvent(SDL_APP_DIDENTERFOREGROUND), fingerEvent(SDL_FINGERDOWN, 4, 0.0f, 1.0f)});
  loop_.step(1.0f / 60);
  EXPECT_EQ(app_.calls, (std::vector<std::string>{"began 320 568", "background", "foreground",
                                                  "cancelled 320 568", "began 0 0"}));
}

TEST_F(HostLoopTest, InTheBackgroundMainThreadWorkRunsWithNoFrameDrawn) {
  start();
  deliver({appEvent(SDL_APP_WILLENTERBACKGROUND)});
  Director& director = Director::instance();
  const auto frames = director.frameCount();
  std::vector<std::string> ran;
  postToMain([&] { ran.push_back("credited in the background"); });
  loop_.step(1.0f / 60);
  EXPECT_EQ(ran, std::vector<std::string>{"credited in the background"});
  EXPECT_EQ(director.frameCount(), frames) << "no frame runs in the background";
  EXPECT_EQ(MainThreadQueue::instance().size(), 0u);

  deliver({appEvent(SDL_APP_DIDENTERFOREGROUND)});
  loop_.step(1.0f / 60);
  EXPECT_EQ(director.frameCount(), frames + 1);
  EXPECT_EQ(ran.size(), 1u) << "each function runs once";
}

TEST_F(HostLoopTest, LowMemoryDropsTheTexturesNoSceneUses) {
  ASSERT_TRUE(testing::writePng(assets_.file("shown.png"), 4, 4, Color4B::black()));
  ASSERT_TRUE(testing::writePng(assets_.file("unused.png"), 4, 4, Color4B::black()));
  start();
  Director& director = Director::instance();
  director.runningScene()->addChild(Sprite::create("shown.png"));
  TextureCache& cache = director.textureCache();
  ASSERT_NE(cache.textureFor("unused.png"), nullptr);
  loop_.step(1.0f / 60);
  const std::string shown = FileUtils::instance().fullPathFor("shown.png");
  const std::string unused = FileUtils::instance().fullPathFor("unused.png");
  ASSERT_TRUE(cache.contains(shown));
  ASSERT_TRUE(cache.contains(unused));

  deliver({appEvent(SDL_APP_LOWMEMORY)});
  EXPECT_TRUE(cache.contains(shown)) << "a sprite on display still draws it";
  EXPECT_FALSE(cache.contains(unused));
  loop_.step(1.0f / 60);
  EXPECT_TRUE(cache.contains(shown));
}

}  // namespace
}  // namespace engine

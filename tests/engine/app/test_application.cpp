/*
 * Follows an application object from registration through launch to background and foreground,
 * with the Harness in the platform's role. PrivateApp notes each callback as it arrives, and the
 * tests compare that list with the expected order. The Harness gets the application through its
 * options and reports a refused launch as not booted. One application is registered at a time, so
 * each test keeps its own in a local scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/render/View.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// Derives privately, as the game's application does: only the base can register it.
class PrivateApp : private Application {
 public:
  std::vector<std::string> calls;
  bool launchResult = true;
  bool viewAtLaunch = false;

  // Outside code cannot convert to a private base, so the class hands out the pointer itself.
  Application* asApplication() { return this; }

  bool onLaunch() override {
    calls.push_back("launch");
    // Recorded during the call, because a check made later could not tell whether the view came
    // before the launch.
    viewAtLaunch = Director::instance().view() != nullptr;
    return launchResult;
  }
  void onEnterBackground() override { calls.push_back("background"); }
  void onEnterForeground() override { calls.push_back("foreground"); }
  void initContextAttributes() override {
    calls.push_back("attributes");
    ContextAttributes attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    setContextAttributes(attrs);
  }
};

TEST(Application, APrivatelyDerivedApplicationRegistersItself) {
  EXPECT_EQ(Application::instance(), nullptr);
  {
    // The inner scope ends the application's life before the last check, which expects its
    // destructor to unregister it.
    PrivateApp app;
    EXPECT_EQ(Application::instance(), app.asApplication());
  }
  EXPECT_EQ(Application::instance(), nullptr);
}

TEST(Application, TheHarnessDrivesTheLifeCycleInThePlatformsOrder) {
  // Declared before the Harness and so destroyed after it, which keeps the pointer in options
  // valid.
  PrivateApp app;
  HarnessOptions options;
  options.application = app.asApplication();
  options.loadHook = [&] { app.calls.push_back("load hook"); };
  Harness h(options);
  ASSERT_TRUE(h.booted());
  EXPECT_TRUE(app.viewAtLaunch);
  h.enterBackground();
  h.enterForeground();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"load hook", "attributes", "launch", "background",
                                                 "foreground"}));
  const ContextAttributes attrs = Application::contextAttributes();
  EXPECT_EQ(attrs.red, 8);
  EXPECT_EQ(attrs.alpha, 8);
  EXPECT_EQ(attrs.depth, 24);
  EXPECT_EQ(attrs.stencil, 8);
}

TEST(Application, AFailedLaunchLeavesTheHarnessNotBooted) {
  PrivateApp app;
  app.launchResult = false;
  HarnessOptions options;
  options.application = app.asApplication();
  Harness h(options);
  EXPECT_FALSE(h.booted());
}

TEST(Application, TheHeadlessViewHasTheChosenFrameSize) {
  HarnessOptions options;
  options.frameWidth = 320;
  options.frameHeight = 480;
  Harness h(options);
  // Asserted, since the next lines use the pointer.
  ASSERT_NE(h.view(), nullptr);
  EXPECT_TRUE(h.view()->isHeadless());
  EXPECT_EQ(h.view()->frameSize(), Size(320, 480));
}

}  // namespace
}  // namespace engine

// The splash screen: its picture, the 1.0 s wait, the 0.5 s fade through
// black to the yard, and the hand-over codes it leaves alone.

#include <gtest/gtest.h>

#include "Common.h"
#include "GameTypes.h"
#include "Main.h"
#include "Splash.h"
#include "app/GameHarness.h"
#include "engine/app/Director.h"
#include "engine/scene/TransitionFade.h"

namespace {

using gametest::GameHarnessTest;

class SplashTest : public GameHarnessTest {
 protected:
  // The scene enters in the first frame; its clocks start there.
  void start() { ASSERT_NE(enter<Splash>(), nullptr); }

  // Frames after the entry until a fade is on display; -1 when none within maxFrames.
  int framesUntilFade(int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      harness->step();
      if (harness->transitionInProgress()) return frame;
    }
    return -1;
  }
};

TEST_F(SplashTest, ShowsThePictureCentred) {
  boot();
  start();
  Splash* splash = dynamic_cast<Splash*>(content());
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->children().size(), 1u);
  gametest::expectPlaced(splash->children()[0],
                         {"bg_splash.png", kZBackground, {0.5f, 0.5f}, {320, 568}});
  EXPECT_EQ(harness->pixelAtDesign(320, 568), (engine::Color4B{10, 120, 200, 255}));
}

TEST_F(SplashTest, RoutesToTheYardAfterOneSecondThroughHalfASecondOfBlack) {
  boot();
  start();
  // 60 frames of 1/60 s are one second; nothing happens before.
  EXPECT_EQ(framesUntilFade(120), 60);
  engine::TransitionFade* fade = harness->transition();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->duration(), 0.5f);
  EXPECT_EQ(fade->color(), engine::Color4B::black());
  ASSERT_NE(fade->incomingScene(), nullptr);
  ASSERT_GE(fade->incomingScene()->children().size(), 2u);
  EXPECT_EQ(typeid(*fade->incomingScene()->children()[1]), typeid(Main));

  harness->advance(0.5f);
  harness->step();
  EXPECT_FALSE(harness->transitionInProgress());
  EXPECT_TRUE(harness->sceneChildIs<Main>(1));
}

TEST_F(SplashTest, RoutingKeepsThePlacementMode) {
  boot();
  Common::getInstance()->placingSpotType = 2;
  start();
  ASSERT_GT(framesUntilFade(120), 0);
  harness->advance(0.6f);
  ASSERT_TRUE(harness->sceneChildIs<Main>(1));
  EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
}

}  // namespace

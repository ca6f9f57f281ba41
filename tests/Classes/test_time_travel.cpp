// The time-travel interlude: the white screen with its ad frame, the 1.5 s
// wait, the reset of the placement mode and the 0.5 s fade through white back
// to a new yard.

#include <gtest/gtest.h>

#include "Common.h"
#include "GameTypes.h"
#include "Main.h"
#include "TimeTravel.h"
#include "app/GameHarness.h"
#include "engine/app/Director.h"
#include "engine/scene/TransitionFade.h"

namespace {

using gametest::GameHarnessTest;

// The tests boot the game, enter the interlude and let its clock run by frames, because the wait,
// the reset of placingSpotType and the fade need no touch. One looks at the still screen, its two
// pictures and a pixel from each. The other follows the way back to the yard, with checks just
// before the wait ends, as the fade begins and after it.
class TimeTravelTest : public GameHarnessTest {
 protected:
  void start() { ASSERT_NE(enter<TimeTravel>(), nullptr); }
};

TEST_F(TimeTravelTest, WhiteScreenWithTheAdFrame) {
  boot();
  start();
  engine::Node* layer = content();
  ASSERT_EQ(layer->children().size(), 2u);

  gametest::expectPlaced(layer->children()[0],
                         {"white.png", kZBackground, {0.5f, 1.0f}, {320, 1136}});
  gametest::expectPlaced(layer->childByTag(kTagAdFrame),
                         {"bg_ad.png", kZAdFrame, {0.5f, 0.0f}, {320, 0}, kTagAdFrame});

  EXPECT_EQ(harness->pixelAtDesign(320, 600), engine::Color4B::white());
  EXPECT_EQ(harness->pixelAtDesign(320, 50), (engine::Color4B{200, 50, 50, 255}));
}

TEST_F(TimeTravelTest, ReturnsToANormalYardAfterOneAndAHalfSeconds) {
  boot();
  Common::getInstance()->placingSpotType = 3;
  start();

  // Ends one frame short of 1.5 s, so the single step after these checks is the one that completes
  // the wait.
  harness->advance(1.5f - engine::testing::Harness::kFrame);
  EXPECT_FALSE(harness->transitionInProgress());
  EXPECT_EQ(Common::getInstance()->placingSpotType, 3) << "the mode is cleared at the return";

  harness->step();
  engine::TransitionFade* fade = harness->transition();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
  EXPECT_EQ(fade->duration(), 0.5f);
  EXPECT_EQ(fade->color(), engine::Color4B::white());
  // The screen is the second child of its scene, so there have to be two before index 1 is read.
  ASSERT_GE(fade->incomingScene()->children().size(), 2u);
  EXPECT_EQ(typeid(*fade->incomingScene()->children()[1]), typeid(Main));

  harness->advance(0.5f);
  harness->step();
  EXPECT_FALSE(harness->transitionInProgress());
  EXPECT_TRUE(harness->sceneChildIs<Main>(1));
}

}  // namespace

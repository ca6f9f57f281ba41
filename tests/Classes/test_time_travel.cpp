// The time-travel interlude: the white screen with its ad frame, the 1.5 s
// wait, the reset of the placement mode and the 0.5 s fade through white back
// to a new yard.

#include <gtest/gtest.h>

#include "Common.h"
#include "GameTypes.h"
#include "Main.h"
#include "TimeTravel.h"
#include "app/GameHarness.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {

using gametest::GameHarnessTest;

class TimeTravelTest : public GameHarnessTest {
 protected:
  void start() { ASSERT_NE(enter<TimeTravel>(), nullptr); }
};

TEST_F(TimeTravelTest, WhiteScreenWithTheAdFrame) {
  boot();
  start();
  engine::Node* layer = content();
  ASSERT_EQ(layer->children().size(), 2u);

  auto* white = dynamic_cast<engine::Sprite*>(layer->children()[0]);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->pictureName(), "white.png");
  EXPECT_EQ(white->localZOrder(), kZBackground);
  EXPECT_EQ(white->anchorPoint().x, 0.5f);
  EXPECT_EQ(white->anchorPoint().y, 1.0f);
  EXPECT_EQ(white->position().x, 320);
  EXPECT_EQ(white->position().y, 1136);
  EXPECT_EQ(white->tag(), engine::Node::kNoTag);

  auto* frame = dynamic_cast<engine::Sprite*>(layer->childByTag(kTagAdFrame));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->pictureName(), "bg_ad.png");
  EXPECT_EQ(frame->localZOrder(), kZAdFrame);
  EXPECT_EQ(frame->anchorPoint().x, 0.5f);
  EXPECT_EQ(frame->anchorPoint().y, 0.0f);
  EXPECT_EQ(frame->position().x, 320);
  EXPECT_EQ(frame->position().y, 0);

  EXPECT_EQ(harness->pixelAtDesign(320, 600), engine::Color4B::white());
  EXPECT_EQ(harness->pixelAtDesign(320, 50), (engine::Color4B{200, 50, 50, 255}));
}

TEST_F(TimeTravelTest, ReturnsToANormalYardAfterOneAndAHalfSeconds) {
  boot();
  Common::getInstance()->placingSpotType = 3;
  start();

  harness->advance(1.5f - engine::testing::Harness::kFrame);
  EXPECT_FALSE(harness->transitionInProgress());
  EXPECT_EQ(Common::getInstance()->placingSpotType, 3) << "the mode is cleared at the return";

  harness->step();
  engine::TransitionFade* fade = harness->transition();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
  EXPECT_EQ(fade->duration(), 0.5f);
  EXPECT_EQ(fade->color(), engine::Color4B::white());
  ASSERT_GE(fade->incomingScene()->children().size(), 2u);
  EXPECT_EQ(typeid(*fade->incomingScene()->children()[1]), typeid(Main));

  harness->advance(0.5f);
  harness->step();
  EXPECT_FALSE(harness->transitionInProgress());
  EXPECT_TRUE(harness->sceneChildIs<Main>(1));
}

}  // namespace

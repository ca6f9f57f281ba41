// Movers compose by adding their own change since the last step; left alone
// they end exactly on start + offset (MoveBy) or on the point (MoveTo).

#include <array>
#include <cmath>

#include "ActionsFixture.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

Action* shockAction() {
  return Sequence::create(Repeat::create(Sequence::create(MoveBy::create(0.05f, Vec2(5, 0)),
                                                          MoveBy::create(0.05f, Vec2(-5, 0))),
                                         4),
                          Delay::create(0.1f));
}

TEST_F(ActionsTest, SpawnOfAxisMovesEndsExactlyOnStartPlusOffset) {
  struct Case {
    Vec2 start;
    float dx, dy;
  };
  // Values such as 640.3 or 0.1 have no exact float form, so a sum of 120 small steps could drift
  // off the end; these cases make the exact comparison below mean something. The last one leaves
  // the y axis with no offset at all.
  constexpr std::array<Case, 4> cases{{{{640.3f, 300.7f}, 37, -91},
                                       {{5, 0.21f * 1136}, -100, 100},
                                       {{1234.567f, 444.444f}, 0.1f, -0.3f},
                                       {{0, 0}, 99, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Node* node = addNode(c.start);
    node->runAction(
        Spawn::create(MoveBy::create(2.0f, Vec2(c.dx, 0)), MoveBy::create(2.0f, Vec2(0, c.dy))));
    // This frame only starts the two movers. The next 60 make 1 s of the 2 s.
    frame();
    frames(60);
    // Both axes are half-way: each mover kept the other's change.
    EXPECT_NEAR(node->position().x, c.start.x + c.dx / 2, 1e-3);
    EXPECT_NEAR(node->position().y, c.start.y + c.dy / 2, 1e-3);
    frames(60);
    // Compared without a tolerance: with nothing else moving the node, the sum of start and offset
    // must come out bit for bit.
    EXPECT_EQ(node->position(), Vec2(c.start.x + c.dx, c.start.y + c.dy));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, AShockDuringAWalkAddsItsNudgesAndTheWalkStillArrives) {
  Node* node = addNode(Vec2(300, 400));
  node->runAction(MoveBy::create(2.0f, Vec2(100, 0)));
  frame();
  frames(30);
  node->runAction(shockAction());
  frame();  // the shock's first step counts nothing; the walk goes on
  // The walk has now counted 30 + 1 + 3 = 34 frames, the shock only 3, which is just its first
  // nudge.
  frames(3);
  // Walk at 34 frames of 120, plus the shock's first nudge of +5.
  EXPECT_NEAR(node->position().x, 300 + 100 * 34.0f / 120 + 5, 1e-3);
  // The shock has 27 of its 30 frames left, so it ends in here with its nudges cancelled, and the
  // walk alone explains the position at frame 64.
  frames(30);
  EXPECT_NEAR(node->position().x, 300 + 100 * 64.0f / 120, 1e-3);
  // That makes 124 frames for a 120-frame walk; the spare ones must not carry it past 400.
  frames(60);
  EXPECT_NEAR(node->position().x, 400, 1e-3);
  EXPECT_EQ(node->position().y, 400);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AManualRepositionDuringAMoveShiftsTheRestOfIt) {
  Node* node = addNode(Vec2(10, 10));
  node->runAction(MoveBy::create(1.0f, Vec2(100, 50)));
  frame();
  frames(30);
  // Half-way the node is at (60, 35). Moved to x = 30, it still gets the remaining 50 and ends at
  // 80, not at the 110 a mover tied to its start would give.
  node->setPosition(node->position() + Vec2(-30, 0));
  frames(30);
  EXPECT_NEAR(node->position().x, 80, 1e-3);
  EXPECT_EQ(node->position().y, 60) << "an axis left alone stays exact";
}

TEST_F(ActionsTest, MoveToEndsExactlyOnThePointAndZeroTimeLandsAtOnce) {
  struct Case {
    Vec2 from, to;
    float seconds;
  };
  // The fourth case moves nowhere yet still takes its 0.5 s; the last has no time to take.
  constexpr std::array<Case, 5> cases{{{{0, 0}, {640.7f, 300.3f}, 2.0f},
                                       {{1777.77f, 227.2f}, {123.456f, 555.5f}, 2.0f * 1.43f},
                                       {{200, 500}, {-200, 500}, 0.25f * 4},
                                       {{3.3f, 4.4f}, {3.3f, 4.4f}, 0.5f},
                                       {{9, 9}, {-1.1f, 7.7f}, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Node* node = addNode(c.from);
    node->runAction(MoveTo::create(c.seconds, c.to));
    frame();
    // A move with a duration only starts on its first step, so just the zero-time one is checked
    // here.
    if (c.seconds == 0) {
      EXPECT_EQ(node->position(), c.to);
      EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
    int guard = 0;
    // The guard goes up only while the action runs, so it ends as the number of frames after the
    // first; the limit of 1000 stops a move that never finishes from hanging the test.
    while (node->numberOfRunningActions() > 0 && guard++ < 1000) {
      EXPECT_TRUE(node->position() != c.to || c.from == c.to) << "arrived early";
      frame();
    }
    EXPECT_EQ(node->position(), c.to);
    // A move ends on a whole frame: 2.86 s is 171.6 frames, so it takes 172. The tolerance of one
    // frame covers that.
    EXPECT_NEAR(guard, c.seconds * 60, 1.0);
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, MoveToStartsFromWhereTheNodeIsWhenItsFirstStepComes) {
  Node* node = addNode(Vec2(0, 0));
  node->runAction(MoveTo::create(1.0f, Vec2(100, 100)));
  node->setPosition(50, 50);  // before any step: not a concurrent move
  frame();
  // Half of the way from 50 to 100 is 75. A start taken at runAction would be (0, 0) and give
  // another path.
  frames(30);
  EXPECT_NEAR(node->position().x, 75, 1e-3);
  frames(30);
  EXPECT_EQ(node->position(), Vec2(100, 100));
}

TEST_F(ActionsTest, AWalkingCatEndsWhereItStartedWithItsFacingSteps) {
  Sprite* cat = Sprite::create();
  cat->setPosition(317.3f, 222.9f);
  scene_->addChild(cat);
  cat->runAction(Sequence::create(FlipX::create(true), MoveBy::create(2.0f, Vec2(50, 0)),
                                  FlipX::create(false), MoveBy::create(4.0f, Vec2(-100, 0)),
                                  FlipX::create(true), MoveBy::create(2.0f, Vec2(50, 0))));
  // The flip takes no time, so it is already done on the step that starts the sequence.
  frame();
  EXPECT_TRUE(cat->isFlippedX());
  // The first walk takes 120 frames; one more makes sure that it is over and the next flip done.
  // The checks that follow keep this one-frame lead, at 361 and 481 frames.
  frames(121);
  EXPECT_FALSE(cat->isFlippedX());
  frames(240);
  EXPECT_TRUE(cat->isFlippedX());
  frames(120);
  EXPECT_EQ(cat->numberOfRunningActions(), 0u);
  // Adding 50, -100 and 50 rounds at each step, so x gets a small tolerance; y is never given an
  // offset and must stay exact.
  EXPECT_NEAR(cat->position().x, 317.3f, 1e-4);
  EXPECT_EQ(cat->position().y, 222.9f);
}

}  // namespace
}  // namespace engine::testing

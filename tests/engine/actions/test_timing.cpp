// Time in actions comes only from frame dt: the first step counts nothing,
// sequences hand leftover time on, repeats restart their action each cycle.

#include <array>
#include <cstdint>
#include <functional>

#include "ActionsFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TimedAction.h"

namespace engine::testing {
namespace {

TEST_F(ActionsTest, FirstStepCountsNothingThenFrameTimeDrivesTheAction) {
  Node* node = addNode();
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  // These 0.5 s are dropped. If they counted, the node would stand at 30 already.
  frame(0.5f);  // the first step after the start, whatever its dt
  EXPECT_EQ(node->position().x, 0);
  frame(0.5f);
  EXPECT_FLOAT_EQ(node->position().x, 30);
  frame(0.25f);
  EXPECT_FLOAT_EQ(node->position().x, 45);
  // The time left over is cut off at the end of the move, so x stops at 60.
  frame(10.0f);
  EXPECT_EQ(node->position(), Vec2(60, 0));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, DelayEndsAfterItsTimeInFramesAndZeroEndsOnTheFirstStep) {
  struct Case {
    float seconds;
    int firingFrame;  // counted from 1, the first step after the start
  };
  // The firing frame is the delay in frames plus the uncounted first one: 0.1 s is 6 frames, so
  // the call comes on the 7th. A negative delay behaves like zero.
  constexpr std::array<Case, 5> cases{{{0.0f, 1}, {-1.0f, 1}, {0.1f, 7}, {1.0f, 61}, {1.5f, 91}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Node* node = addNode();
    int frameNumber = 0;
    int firedAt = 0;
    // The callback captures by reference, so it reads the number of the frame being run, not the
    // one at creation.
    node->runAction(Sequence::create(Delay::create(c.seconds), Call::create([&] {
                                       EXPECT_EQ(firedAt, 0) << "fired twice";
                                       firedAt = frameNumber;
                                     })));
    // Frames count from 1, which leaves 0 free to mean not fired yet. The limit of 200 lies well
    // past the latest expected frame, 91.
    for (frameNumber = 1; frameNumber <= 200 && firedAt == 0; ++frameNumber) frame();
    EXPECT_EQ(firedAt, c.firingFrame);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextAction) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(Sequence::create(Delay::create(0.5f), MoveBy::create(1.0f, Vec2(100, 0)),
                                   Delay::create(0.2f), Call::create([&] { ++calls; }),
                                   Delay::create(0.2f), Call::create([&] { ++calls; })));
  frame();
  frame(0.75f);
  EXPECT_FLOAT_EQ(node->position().x, 25) << "0.25 s past the delay belongs to the move";
  frame(0.25f);
  EXPECT_FLOAT_EQ(node->position().x, 50);
  // This lands right on the end: 0.75 + 0.25 + 0.9 is 1.9 s, the same as 0.5 + 1.0 + 0.2 + 0.2, so
  // the last call has no time to spare.
  frame(0.9f);  // 0.5 s of move, then 0.2 + 0.2 of delays: both calls in this one step
  EXPECT_EQ(node->position().x, 100);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EachActionOfASequenceCapturesItsStartWhenItStarts) {
  Node* node = addNode(Vec2(1, 1));
  node->runAction(Sequence::create(Delay::create(0.5f), MoveBy::create(0.5f, Vec2(10.1f, -3.3f)),
                                   MoveBy::create(0.25f, Vec2(0.7f, 0)), Delay::create(0.25f),
                                   MoveTo::create(0.25f, Vec2(-7.9f, 2.2f))));
  // Nine counted frames are 0.15 s, well inside the 0.5 s delay.
  frames(10);
  node->setPosition(100.3f, 7.7f);  // during the delay: the move starts from here
  // Now 60 frames are counted, exactly the delay and the first move.
  frames(51);
  EXPECT_EQ(node->position(), Vec2(100.3f + 10.1f, 7.7f + -3.3f));
  frames(15);
  // The sums are written in the order the moves add them, each from the rounded end of the one
  // before, so that the floats can match exactly.
  EXPECT_EQ(node->position(), Vec2(100.3f + 10.1f + 0.7f, 7.7f + -3.3f));
  // The delay and the last move need 30 frames; one is spare.
  frames(31);
  EXPECT_EQ(node->position(), Vec2(-7.9f, 2.2f));
}

TEST_F(ActionsTest, SineEaseInOutFollowsTheCurveAndKeepsTheEnds) {
  // The curve must give exactly 0 and 1 at its ends, or an eased action could miss its start or
  // goal by a rounding error.
  EXPECT_EQ(EaseSineInOut::ease(0), 0);
  EXPECT_EQ(EaseSineInOut::ease(1), 1);
  struct Case {
    float at;
    float x;
  };
  // 100 · -(cos(pi t) - 1) / 2
  constexpr std::array<Case, 4> cases{
      {{0.25f, 14.644661f}, {0.5f, 50}, {0.75f, 85.355339f}, {0.9f, 97.552826f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    Node* node = addNode();
    node->runAction(EaseSineInOut::create(MoveBy::create(1.0f, Vec2(100, 0))));
    frame();
    // The move lasts 1 s, so the frame time is also the fraction done. At 0.25, cos(pi/4) is
    // 0.7071 and 100 · (1 - 0.7071) / 2 is 14.64.
    frame(c.at);
    EXPECT_NEAR(node->position().x, c.x, 1e-3);
    frame(1.0f - c.at);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, ScaleAndFadeGoFromTheCurrentValueToTheirGoalExactly) {
  struct Case {
    const char* name;
    bool scale;  // else opacity
    std::function<Action*()> make;
    float start;
    float half;  // value after half the time
    float goal;
  };
  // Opacity holds whole numbers and a half rounds up: from 0 the middle is 127.5, seen as 128, and
  // from 100 it is 177.5, seen as 178.
  const std::array<Case, 5> cases{{
      {"scale down", true, [] { return ScaleTo::create(1.0f, 0.7f); }, 1.0f, 0.85f, 0.7f},
      {"scale up", true, [] { return ScaleTo::create(1.0f, 1.0f); }, 0.7f, 0.85f, 1.0f},
      {"fade in from 0", false, [] { return FadeIn::create(0.25f); }, 0, 128, 255},
      {"fade in from 100", false, [] { return FadeIn::create(0.5f); }, 100, 178, 255},
      {"fade out", false, [] { return FadeOut::create(0.5f); }, 200, 100, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = [&](Node* n) { return c.scale ? n->scale() : static_cast<float>(n->opacity()); };
    Node* node = addNode();
    if (c.scale) {
      node->setScale(c.start);
    } else {
      node->setOpacity(static_cast<std::uint8_t>(c.start));
    }
    Action* action = node->runAction(c.make());
    // The cases differ in length, so the duration is read from the action itself to find its
    // middle.
    const auto* timed = dynamic_cast<const TimedAction*>(action);
    ASSERT_NE(timed, nullptr);
    frame();
    frame(static_cast<float>(timed->duration() / 2));
    EXPECT_NEAR(read(node), c.half, 1e-5);
    // A full duration on top of the half overshoots the end, and the value must still stop on the
    // goal.
    frame(static_cast<float>(timed->duration()));
    EXPECT_EQ(read(node), c.goal);
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, RepeatRunsInstantActionsOncePerCycle) {
  struct Case {
    const char* name;
    // Takes the counter by reference, so the callbacks inside the action count into the variable
    // of the case being run.
    std::function<Action*(int&)> make;
    std::array<float, 3> frameTimes;  // after the first step
    std::array<int, 3> callsAfter;    // calls seen after each of those frames
    int callsOnFirstStep;
  };
  // An endless repeat of an instant action uses up no time, so it must stop after one cycle a step
  // or the step would never return; even a 5 s frame adds just one call. A counted repeat has an
  // end and can run all its cycles at once.
  const std::array<Case, 4> cases{{
      {"call then wait, 5 times",
       [](int& n) {
         // The call leads its cycle: one on the first step, then one each time 0.1 s is up. At
         // 0.35 s in all that is 1 + 3 = 4, and the long last frame stops at 5.
         return Repeat::create(Sequence::create(Call::create([&n] { ++n; }), Delay::create(0.1f)),
                               5);
       },
       {0.1f, 0.25f, 1.0f},
       {2, 4, 5},
       1},
      {"instant cycles all run on the first step",
       [](int& n) { return Repeat::create(Call::create([&n] { ++n; }), 3); },
       {1.0f, 1.0f, 1.0f},
       {3, 3, 3},
       3},
      {"a long frame runs several cycles",
       [](int& n) {
         // Here the wait leads, so the first step calls nothing. 0.35 s holds three whole cycles,
         // and the 0.05 s kept over completes the fourth with the next frame.
         return Repeat::create(Sequence::create(Delay::create(0.1f), Call::create([&n] { ++n; })),
                               5);
       },
       {0.35f, 0.05f, 5.0f},
       {3, 4, 5},
       0},
      {"endless instant cycle runs once a step",
       [](int& n) { return RepeatForever::create(Call::create([&n] { ++n; })); },
       {kFrame, 5.0f, kFrame},
       {2, 3, 4},
       1},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    Node* node = addNode();
    node->runAction(c.make(calls));
    frame();
    EXPECT_EQ(calls, c.callsOnFirstStep);
    for (std::size_t i = 0; i < c.frameTimes.size(); ++i) {
      frame(c.frameTimes[i]);
      EXPECT_EQ(calls, c.callsAfter[i]) << "after frame " << i;
    }
    // The action refers to the counter, which ends with this pass, so the node leaves the scene
    // first.
    node->removeFromParent();
  }
}

TEST_F(ActionsTest, RepeatedMovesAddUpAndEndWhereTheyShould) {
  // The invader's shock: four out-and-back nudges then a pause, half a second in all.
  Node* node = addNode(Vec2(40, 300));
  Action* shock = Sequence::create(
      Repeat::create(
          Sequence::create(MoveBy::create(0.05f, Vec2(5, 0)), MoveBy::create(0.05f, Vec2(-5, 0))),
          4),
      Delay::create(0.1f));
  // The tag lets the checks below ask whether the shock is still running, even when the node
  // stands still.
  shock->setTag(20005);
  node->runAction(shock);
  frame();
  // Three frames are 0.05 s, one nudge out.
  frames(3);
  EXPECT_EQ(node->position(), Vec2(45, 300));
  // 24 frames are 0.4 s: all eight nudges are done and only the pause is left.
  frames(21);
  EXPECT_EQ(node->position(), Vec2(40, 300));
  EXPECT_NE(node->actionByTag(20005), nullptr) << "the closing pause still runs";
  // 29 of 30 frames; the next one ends the action.
  frames(5);
  EXPECT_NE(node->actionByTag(20005), nullptr);
  frame();
  EXPECT_EQ(node->actionByTag(20005), nullptr);
}

TEST_F(ActionsTest, EndlessActionsNeverEndByThemselves) {
  // The food icon's pulse and the triangle's blink.
  Node* icon = addNode();
  icon->runAction(
      RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(1.0f, 0.7f)),
                                             EaseSineInOut::create(ScaleTo::create(1.0f, 1.0f)))));
  Node* triangle = addNode();
  triangle->runAction(RepeatForever::create(
      Sequence::create(Delay::create(0.5f), Hide::create(), Delay::create(0.5f), Show::create())));
  frame();
  // The sine ease is at one half in the middle, so the scale is half-way from 1.0 to 0.7. The
  // triangle's first delay is over and the hide takes effect in the same step.
  frame(0.5f);
  EXPECT_FLOAT_EQ(icon->scale(), 0.85f);
  EXPECT_FALSE(triangle->isVisible());
  frame(0.5f);
  EXPECT_EQ(icon->scale(), 0.7f);
  EXPECT_TRUE(triangle->isVisible());
  // At 1.75 s the triangle is in its second cycle, hidden from 1.5 s to 2.0 s.
  frame(0.75f);
  EXPECT_FALSE(triangle->isVisible());
  frame(0.25f);
  EXPECT_EQ(icon->scale(), 1.0f);
  // 0.37 s does not divide the half-second phases, so frames end at changing points of the cycle
  // and leftover time crosses from one cycle to the next.
  for (int i = 0; i < 100; ++i) frame(0.37f);
  EXPECT_EQ(icon->numberOfRunningActions(), 1u);
  EXPECT_EQ(triangle->numberOfRunningActions(), 1u);
  EXPECT_GT(icon->scale(), 0.69f);
  EXPECT_LE(icon->scale(), 1.0f);
}

TEST_F(ActionsTest, CompositesRejectMissingActions) {
  // The vector is spelled out to pick the overload that takes a list, here an empty one.
  EXPECT_EQ(Sequence::create(std::vector<Action*>{}), nullptr);
  EXPECT_EQ(Sequence::create(Delay::create(1), nullptr), nullptr);
  EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(EaseSineInOut::create(nullptr), nullptr);
  // A single action is enough for a sequence.
  EXPECT_NE(Sequence::create(Delay::create(1)), nullptr);
}

TEST_F(ActionsTest, AClonedActionRunsLikeTheOriginalOnItsOwn) {
  int calls = 0;
  Action* original =
      Sequence::create(MoveBy::create(0.5f, Vec2(10, 20)), Call::create([&] { ++calls; }));
  Node* first = addNode();
  Node* second = addNode(Vec2(5, 5));
  first->runAction(original);
  // The copy is taken after the original was handed to its node but before any step. Each then
  // starts from its own node's position.
  second->runAction(original->clone());
  frame();
  frame(0.25f);
  EXPECT_FLOAT_EQ(first->position().x, 5);
  EXPECT_FLOAT_EQ(second->position().x, 10);
  frame(0.25f);
  EXPECT_EQ(first->position(), Vec2(10, 20));
  EXPECT_EQ(second->position(), Vec2(15, 25));
  // Both callbacks hold a reference to the same counter, so the copy's call is counted too.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine::testing

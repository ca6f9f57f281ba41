// Frame animations swap the whole picture (the size follows it) and give the
// sprite back the picture it showed before, at each cycle's end and on stop.

#include <array>
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

// Fixture with one sprite in the running scene. Every picture has a size of its own, so a sprite
// that changed its picture but kept the old size, or the reverse, fails the check.
class AnimateTest : public ActionsTest {
 protected:
  void SetUp() override {
    ActionsTest::SetUp();
    writePicture("anime/base.png", 10, 12);
    writePicture("anime/move1.png", 20, 30);
    writePicture("anime/move2.png", 40, 50);
    writePicture("anime/eat1.png", 11, 13);
    sprite_ = Sprite::create("anime/base.png");
    scene_->addChild(sprite_);
    // A fatal failure in SetUp keeps the test body from running, so a picture that did not load is
    // reported here and not as a wrong animation.
    ASSERT_EQ(sprite_->contentSize(), Size(10, 12));
  }

  void expectPicture(const std::string& name, Size size) const {
    EXPECT_EQ(sprite_->pictureName(), name);
    EXPECT_EQ(sprite_->contentSize(), size);
  }

  const std::vector<std::string> walk_{"anime/move1.png", "anime/move2.png"};
  Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAndTheCycleEndsOnTheOriginal) {
  struct Case {
    int frames;  // after the first step
    const char* picture;
    Size size;
  };
  // At 60 frames a second a delay of 0.5 s is 30 frames. Frame 29 is thus the last of the first
  // picture, frame 30 brings the second, and frame 60 ends the animation and restores the base.
  // Frame 90 shows that it stays so.
  constexpr std::array<Case, 6> cases{{{0, "anime/move1.png", {20, 30}},
                                       {29, "anime/move1.png", {20, 30}},
                                       {30, "anime/move2.png", {40, 50}},
                                       {59, "anime/move2.png", {40, 50}},
                                       {60, "anime/base.png", {10, 12}},
                                       {90, "anime/base.png", {10, 12}}}};
  sprite_->runAction(Animate::create(walk_, 0.5f));
  // An action's first step only starts it and counts no time, so frame counts in these tests begin
  // after it.
  frame();
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // The table holds totals, so only the difference from the previous row is stepped.
    frames(c.frames - done);
    done = c.frames;
    expectPicture(c.picture, c.size);
  }
  EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, EveryCycleOfARepeatStartsFromAndReturnsToTheOriginal) {
  // The cat's walk: the flip-book runs under a move, eight cycles.
  sprite_->runAction(Spawn::create(
      Repeat::create(Animate::create(walk_, 0.5f), 8),
      Sequence::create(MoveBy::create(2.0f, Vec2(50, 0)), MoveBy::create(4.0f, Vec2(-100, 0)),
                       MoveBy::create(2.0f, Vec2(50, 0)))));
  frame();
  // Each cycle lasts 60 frames, and eight of them take 8 s, the same as the moves of 2, 4 and 2 s
  // beside them. On the boundary frame the next cycle has already begun, so move1 is seen there
  // and not the base; the base is left only after the last cycle.
  for (int cycle = 0; cycle < 8; ++cycle) {
    SCOPED_TRACE(cycle);
    expectPicture("anime/move1.png", Size(20, 30));
    frames(30);
    expectPicture("anime/move2.png", Size(40, 50));
    frames(30);
  }
  expectPicture("anime/base.png", Size(10, 12));
  EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, StoppingMidwayRestoresTheOriginalPicture) {
  struct Case {
    const char* name;
    bool endless;
    int framesBeforeStop;
  };
  // Ten frames in, the first picture shows; 45 and 40 frames are past the switch at 30, so the
  // second does.
  constexpr std::array<Case, 3> cases{{{"endless, first frame", true, 10},
                                       {"endless, second frame", true, 45},
                                       {"once, second frame", false, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Action* animation = Animate::create(walk_, 0.5f);
    // The tag is set after the wrapping, since the action handed to the node is the one that must
    // carry it. A tag on the inner animation would leave the stop below with nothing to find.
    if (c.endless) animation = RepeatForever::create(animation);
    animation->setTag(20000);
    sprite_->runAction(animation);
    frame();
    frames(c.framesBeforeStop);
    EXPECT_NE(sprite_->pictureName(), "anime/base.png");
    sprite_->stopActionByTag(20000);
    expectPicture("anime/base.png", Size(10, 12));
    // Longer than a whole delay, so an animation that was still running would have swapped the
    // picture again.
    frames(60);
    expectPicture("anime/base.png", Size(10, 12));
  }
}

TEST_F(AnimateTest, AnAnimationAfterAnotherStartsFromThePictureLeftByTheFirst) {
  // The delay takes 6 frames, the walk 15 for each picture, and the last animation 30. The walk
  // gives the base back before the next animation notes its original, which is why the end shows
  // base.png and not move2.png.
  sprite_->runAction(Sequence::create(Delay::create(0.1f), Animate::create(walk_, 0.25f),
                                      Animate::create({"anime/eat1.png"}, 0.5f)));
  frame();
  frames(6);
  expectPicture("anime/move1.png", Size(20, 30));
  frames(30);
  expectPicture("anime/eat1.png", Size(11, 13));
  frames(30);
  expectPicture("anime/base.png", Size(10, 12));
}

TEST_F(AnimateTest, AMissingFramePictureIsReportedOnceNotEveryCycle) {
  std::vector<std::string> lines;
  // The sink holds a reference to a local vector, so it must be removed before the test returns.
  setLogSink([&lines](const LogRecord& record) { lines.push_back(record.message); });
  sprite_->runAction(
      RepeatForever::create(Animate::create({"anime/gone.png", "anime/move1.png"}, 0.5f)));
  frame();
  // Ten seconds are ten cycles of two 0.5 s frames, so the missing picture comes up again and
  // again.
  frames(10 * 60);
  // Done before the fatal check below, which could otherwise leave the function with the sink
  // still installed.
  setLogSink(nullptr);
  // The missing frame shows as nothing each cycle; the log names it once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("anime/gone.png"), std::string::npos);
}

TEST_F(AnimateTest, BadArgumentsAndPlainNodesAreHandled) {
  EXPECT_EQ(Animate::create({}, 0.5f), nullptr);
  EXPECT_EQ(Animate::create(walk_, 0.0f), nullptr);
  EXPECT_EQ(Animate::create(walk_, -1.0f), nullptr);
  // On a node that is not a sprite it just takes its time.
  Node* plain = addNode();
  plain->runAction(Animate::create(walk_, 0.5f));
  frame();
  // Together with the first step this is one frame short of the two delays' full second, so the
  // action must still be there.
  frames(59);
  EXPECT_EQ(plain->numberOfRunningActions(), 1u);
  frame();
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
  EXPECT_EQ(plain->contentSize(), Size());
}

}  // namespace
}  // namespace engine::testing

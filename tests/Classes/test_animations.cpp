// The action builders run through the real action system: the engine headless at 1/60 s a
// frame, queued random values, and table `area` in a real database for the yard's width.
// Pictures are looked up by name only; a missing file leaves the name to read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Animations.h"
#include "DataFixture.h"
#include "GameTypes.h"
#include "engine/actions/Action.h"
#include "engine/actions/TimedAction.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"

namespace {

using engine::Action;
using engine::Sprite;
using engine::Vec2;

// Serves as slack: where a test waits for the very end of an action, one more frame keeps the
// rounding of summed frame times from leaving it a step short.
constexpr float kFrame = engine::testing::Harness::kFrame;
constexpr float kWidth = 640;
constexpr float kHeight = 1136;
// No expected action picture has this name, so reading it back means that no picture has been set
// yet or that the action has put the old one back.
constexpr const char* kRestPicture = "anime/rest.png";

class AnimationsTest : public gamedata::DataFixture {
 protected:
  // The base goes first because it makes the folder and the database; the harness then boots, and
  // its folders are replaced by the fixture's. A scene must be running before a test body starts,
  // since addSprite() hangs its sprites on it.
  void SetUp() override {
    DataFixture::SetUp();
    harness_ = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(harness_->booted());
    // The harness brings its own folders; the database lives in the fixture's.
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoot(dir.path() + "assets");
    files.setWritablePath(dir.path() + "writable");
    engine::Director::instance().runWithScene(engine::Scene::create());
    harness_->step(0);
    ownAreas(1);
  }
  // The reverse of SetUp: the engine goes while the fixture's folder and database are still there.
  void TearDown() override {
    harness_.reset();
    DataFixture::TearDown();
  }

  // Replaces the rows of `area` with ids 1 to count. The yard grows by one width of 640 per row,
  // so two areas put its right edge at 1280. Call it before building an action that depends on the
  // width.
  void ownAreas(int count) {
    exec("DELETE FROM area;");
    for (int id = 1; id <= count; ++id) {
      exec("INSERT INTO area (id, number) VALUES (" + std::to_string(id) + ", 1);");
    }
  }

  // A sprite on the running scene, held by the test too so that it can be read after removal.
  Sprite* addSprite(Vec2 position) {
    Sprite* sprite = Sprite::create(kRestPicture);
    sprite->setPosition(position);
    engine::Director::instance().runningScene()->addChild(sprite);
    held_.emplace_back(sprite);
    return sprite;
  }

  // Restarting the generator first drops what an earlier case left over (eating takes two of the
  // three queued values) and sets the count behind Random::drawn() back, so a case counts just its
  // own draws.
  static void queue(std::initializer_list<std::uint32_t> values) {
    engine::Random::useDeterministic(1);
    engine::Random::queue(values);
  }

  // Starts the action with its first frame, which counts no time.
  void run(engine::Node* node, Action* action) {
    node->runAction(action);
    harness_->step();
  }
  // Frames of 1/60 s until `seconds` more have passed.
  void elapse(float seconds) { harness_->advance(seconds); }

  // Gives -1 for null and for an action without a duration, so a builder that returns the wrong
  // kind fails the comparison instead of crashing.
  static double durationOf(const Action* action) {
    const auto* timed = dynamic_cast<const engine::TimedAction*>(action);
    return timed != nullptr ? timed->duration() : -1;
  }

  std::unique_ptr<engine::testing::Harness> harness_;
  std::vector<engine::RefPtr<Sprite>> held_;
};

// One look at the sprite at a time after the idle action was run.
struct Probe {
  // Seconds since the action began, the initial delay included. Probes must be listed in rising
  // order, because the test advances by the difference between neighbours.
  float at;
  const char* picture;
  // True means that the picture faces right.
  bool flipped;
  float dx;  // from the start position
};

// The first draw mod 3 picks the act (0 walk, 1 eat, 2 sleep), the second mod 21 is the delay in
// tenths of a second, and the third picks the side. Draws {5, 41, 3} give 5 mod 3 = 2, sleep; 41
// mod 21 = 20, so 2.0 s; and (3 mod 10) + 1 = 4, even, so unflipped.
TEST_F(AnimationsTest, CharaIdleActionsFollowTheirDraws) {
  struct Case {
    const char* what;
    std::array<std::uint32_t, 3> draws;
    // The delay plus the length of the act: 5 s for eating, 10 s for sleeping, 8 s for walking.
    // Eating with a delay draw of 15 lasts 1.5 + 5 = 6.5 s.
    double duration;
    std::vector<Probe> probes;
  };
  const Vec2 start(300, 400);
  // A walk has four legs of 2 s at 25 units a second: out to 50, back, out to 50 on the other
  // side, back. Walking right after 2.0 s, the probe at 3.1 s sees 1.1 * 25 = 27.5, and the one at
  // 5.1 s sees 50 - 27.5 = 22.5 on the way home. The rest picture returns at the end, but the flip
  // stays as the act left it.
  const std::array<Case, 6> kCases{{
      {"eat after 1.5 s",
       {1, 15, 0},
       6.5,
       {{1.4f, kRestPicture, false, 0},
        {1.75f, "anime/chara3_eat1.png", false, 0},
        {2.25f, "anime/chara3_eat2.png", false, 0},
        {2.75f, "anime/chara3_eat1.png", false, 0},
        {6.4f, "anime/chara3_eat2.png", false, 0},
        {6.6f, kRestPicture, false, 0}}},
      {"sleep at once, (4 mod 10) + 1 odd: flipped",
       {2, 0, 4},
       10.0,
       {{0.1f, "anime/chara3_sleep.png", true, 0},
        {9.9f, "anime/chara3_sleep.png", true, 0},
        {10.1f, kRestPicture, true, 0}}},
      {"sleep, (3 mod 10) + 1 even: unflipped; 41 mod 21 waits 2.0 s",
       {5, 41, 3},
       12.0,
       {{1.9f, kRestPicture, false, 0}, {2.1f, "anime/chara3_sleep.png", false, 0}}},
      {"walk right after 2.0 s",
       {3, 20, 0},
       10.0,
       {{1.9f, kRestPicture, false, 0},
        {3.1f, "anime/chara3_move1.png", true, 27.5f},
        {3.8f, "anime/chara3_move2.png", true, 45},
        {5.1f, "anime/chara3_move1.png", false, 22.5f},
        {7.1f, "anime/chara3_move1.png", false, -27.5f},
        {9.1f, "anime/chara3_move1.png", true, -22.5f},
        {10.1f, kRestPicture, true, 0}}},
      {"walk left at once",
       {0, 0, 9},
       8.0,
       {{1.1f, "anime/chara3_move1.png", false, -27.5f},
        {1.8f, "anime/chara3_move2.png", false, -45},
        {3.1f, "anime/chara3_move1.png", true, -22.5f},
        {5.1f, "anime/chara3_move1.png", true, 27.5f},
        {7.1f, "anime/chara3_move1.png", false, 22.5f},
        {8.1f, kRestPicture, false, 0}}},
      {"the largest draws: 2^32 - 1 is walk (mod 3 = 0), 0.3 s, left",
       {4294967295u, 4294967295u, 4294967295u},
       8.3,
       {{0.2f, kRestPicture, false, 0}, {1.4f, "anime/chara3_move1.png", false, -27.5f}}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sprite* cat = addSprite(start);
    queue({c.draws[0], c.draws[1], c.draws[2]});
    Action* action = Animations::charaAction(3);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->tag(), kActionCharaIdle);
    EXPECT_NEAR(durationOf(action), c.duration, 1e-5);
    // Eating has no side to choose, so it takes two draws where walking and sleeping take three. A
    // change in this number would shift the random values of whatever draws next.
    const std::size_t expectedDraws = c.draws[0] % 3 == 1 ? 2 : 3;
    EXPECT_EQ(engine::Random::drawn(), expectedDraws);
    run(cat, action);
    float elapsed = 0;
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(probe.at);
      elapse(probe.at - elapsed);
      elapsed = probe.at;
      EXPECT_EQ(cat->pictureName(), probe.picture);
      EXPECT_EQ(cat->isFlippedX(), probe.flipped);
      // The tolerance covers one frame of walking, 25 / 60 = 0.42 units.
      EXPECT_NEAR(cat->position().x - start.x, probe.dx, 0.5f);
      EXPECT_FLOAT_EQ(cat->position().y, start.y);
    }
    cat->removeFromParent();
  }
}

// Draws 0 to 20 cover the delays from 0.0 to 2.0 s in steps of a tenth.
TEST_F(AnimationsTest, CharaIdleActionStartsWithinTwoSecondsAndAWalkEndsWhereItBegan) {
  for (std::uint32_t delayDraw = 0; delayDraw < 21; ++delayDraw) {
    SCOPED_TRACE(delayDraw);
    const Vec2 start(100 + delayDraw, 500);
    Sprite* cat = addSprite(start);
    // The same value also serves as the side draw, so even numbers walk right first and odd ones
    // left first.
    queue({0, delayDraw, delayDraw});
    run(cat, Animations::charaAction(1));
    // One frame past the longest delay even the latest cat has set off, while the earliest, with 8
    // s to walk, is still under way.
    elapse(2.0f + kFrame);
    EXPECT_NE(cat->pictureName(), kRestPicture) << "walking";
    elapse(8.0f);
    EXPECT_EQ(cat->numberOfRunningActions(), 0u);
    // Compared exactly, not nearly: a small error left by each walk would add up and let an idle
    // cat drift off its place.
    EXPECT_EQ(cat->position(), start) << "exactly back at the start";
    cat->removeFromParent();
  }
}

// A draw mod 101 is the length of the step, and its parity the direction: odd adds, even
// subtracts. A step that would land on or past an edge is turned round. From x = 630 a draw of 15
// would reach 645, past 640, so the invader goes to 615 instead.
TEST_F(AnimationsTest, InvaderWalkTurnsBackAtTheYardsEdges) {
  struct Case {
    const char* what;
    int areas;
    Vec2 from;
    std::uint32_t drawX;
    std::uint32_t drawY;
    Vec2 to;
    // Follows the step really taken, after any turning back; a step of zero counts as rightwards.
    bool flipped;
  };
  // Landing on an edge counts as leaving: 10 - 10 = 0 becomes 20, and 559 + 9 = 568 becomes 550.
  // In the last case 108 mod 101 = 7 is odd, giving +7, and 210 mod 101 = 8 is even, giving -8.
  const std::array<Case, 7> kCases{{
      {"-10 at x = 5 becomes +10", 1, {5, 300}, 10, 21, {15, 321}, true},
      {"-20 at y = 0.21 H becomes +20",
       1,
       {100, 0.21f * kHeight},
       33,
       20,
       {133, 0.21f * kHeight + 20},
       true},
      {"+15 past W and +9 onto 0.5 H turn back", 1, {630, 559}, 15, 9, {615, 550}, false},
      {"the same step fits a yard of two areas", 2, {630, 400}, 15, 9, {645, 409}, true},
      {"-10 lands on the left edge exactly", 1, {10, 400}, 10, 1, {20, 401}, true},
      {"a draw of 0 stays put, facing right", 1, {300, 400}, 0, 100, {300, 300}, true},
      {"large draws wrap by 101", 1, {300, 400}, 101 + 7, 202 + 8, {307, 392}, true},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Must come before the action is built, as the builder works out the target from the yard's
    // width.
    ownAreas(c.areas);
    Sprite* invader = addSprite(c.from);
    queue({c.drawX, c.drawY});
    Action* action = Animations::invaderWalkAction(c.from);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->tag(), kActionInvaderWalk);
    // The time is fixed whatever the distance, so a longer step is a faster one.
    EXPECT_NEAR(durationOf(action), 2.0, 1e-6);
    run(invader, action);
    elapse(1.0f);
    EXPECT_EQ(invader->isFlippedX(), c.flipped);
    EXPECT_NEAR(invader->position().x, (c.from.x + c.to.x) / 2, 0.5f) << "x and y move together";
    EXPECT_NEAR(invader->position().y, (c.from.y + c.to.y) / 2, 0.5f);
    elapse(1.0f + kFrame);
    EXPECT_NEAR(invader->position().x, c.to.x, 1e-3f);
    EXPECT_NEAR(invader->position().y, c.to.y, 1e-3f);
    invader->removeFromParent();
  }
}

// The run to the food goes at 50 units a second in a straight line: 90 across and 120 up make 150,
// so 3.0 s. The escape goes at 400 units a second and stays at its height.
TEST_F(AnimationsTest, InvaderRunsToTheFoodAndAwayAtItsSpeeds) {
  struct Case {
    const char* what;
    int areas;
    bool escape;
    Vec2 from;
    // For an escape this is just the expected end, 200 units outside the yard: -200 on the left,
    // or 640 + 200 = 840 on the right with one area and 1280 + 200 = 1480 with two.
    Vec2 to;  // the food, or where the escape must end
    double duration;
    bool flipped;
  };
  // The side of an escape depends on the middle of the whole yard, and the middle itself goes
  // left: x = 320 leaves left, 320.5 right. With two areas the middle is 640, so 641 goes right
  // over 839 units, which take 839 / 400 = 2.0975 s.
  const std::array<Case, 7> kCases{{
      {"150 units to the food take 3.0 s", 1, false, {100, 100}, {190, 220}, 3.0, true},
      {"to the food on the left", 1, false, {300, 300}, {150, 300}, 3.0, false},
      {"straight down counts as rightwards", 1, false, {300, 500}, {300, 400}, 2.0, true},
      {"an escape over 400 units takes 1.0 s", 1, true, {200, 300}, {-200, 300}, 1.0, false},
      {"from the middle to the left", 1, true, {320, 500}, {-200, 500}, 1.3, false},
      {"from just right of the middle to the right",
       1,
       true,
       {320.5f, 500},
       {840, 500},
       1.29875,
       true},
      {"the middle of two areas", 2, true, {641, 450}, {1480, 450}, 2.0975, true},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ownAreas(c.areas);
    Sprite* invader = addSprite(c.from);
    Action* action = c.escape ? Animations::invaderEscapeAction(c.from)
                              : Animations::invaderGoToSpotAction(c.from, c.to);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->tag(), c.escape ? kActionInvaderEscape : kActionInvaderGoToFood);
    EXPECT_NEAR(durationOf(action), c.duration, 1e-4);
    run(invader, action);
    // Three frames before the end the invader must still be on its way: 2.5 units short at the
    // walking speed, 20 at the escape speed.
    elapse(static_cast<float>(c.duration) - 3 * kFrame);
    EXPECT_EQ(invader->isFlippedX(), c.flipped);
    EXPECT_NE(invader->parent(), nullptr);
    EXPECT_GT(std::hypot(invader->position().x - c.to.x, invader->position().y - c.to.y), 0.5f);
    // Three frames to the end and one beyond it, so that the closing step, the removal after an
    // escape, has run as well.
    elapse(4 * kFrame);
    EXPECT_NEAR(invader->position().x, c.to.x, 1e-3f);
    EXPECT_NEAR(invader->position().y, c.to.y, 1e-3f);
    EXPECT_EQ(invader->parent() == nullptr, c.escape) << "only the escape removes the invader";
    EXPECT_EQ(invader->numberOfRunningActions(), 0u);
    if (invader->parent() != nullptr) invader->removeFromParent();
  }
}

TEST_F(AnimationsTest, EndlessFlipBooksShowTheirPicturesAtTheirPace) {
  struct Case {
    const char* what;
    Action* (*make)();
    int tag;
    // Seconds a picture stays up. Speeds 1 and 2 share 0.5 s, and speed 4 halves it to 0.25 s.
    float frameTime;
    std::array<const char*, 2> pictures;
  };
  const std::array<Case, 5> kCases{{
      {"walk cycle, speed 1",
       [] { return Animations::invaderParaparaAction(1); },
       kActionInvaderWalkCycle,
       0.5f,
       {"invader/move1.png", "invader/move2.png"}},
      {"walk cycle, speed 2",
       [] { return Animations::invaderParaparaAction(2); },
       kActionInvaderWalkCycle,
       0.5f,
       {"invader/move1.png", "invader/move2.png"}},
      {"walk cycle, speed 4",
       [] { return Animations::invaderParaparaAction(4); },
       kActionInvaderWalkCycle,
       0.25f,
       {"invader/move1.png", "invader/move2.png"}},
      {"eating",
       Animations::invaderEatAction,
       kActionInvaderEat,
       0.5f,
       {"invader/eat1.png", "invader/eat2.png"}},
      {"souvenir popup",
       Animations::popupBGAction,
       Action::kNoTag,
       0.5f,
       {"bg_huntsuccess1.png", "bg_huntsuccess2.png"}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sprite* sprite = addSprite({100, 100});
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->tag(), c.tag);
    run(sprite, action);
    float elapsed = 0;
    // Two full cycles, looked at in the middle of each picture, then long after.
    for (int shown = 0; shown < 4; ++shown) {
      // Looking at the middle of a picture's time keeps frame rounding away from the change: with
      // 0.25 s a picture the looks fall at 0.125, 0.375, 0.625 and 0.875 s.
      const float at = (static_cast<float>(shown) + 0.5f) * c.frameTime;
      elapse(at - elapsed);
      elapsed = at;
      EXPECT_EQ(sprite->pictureName(), c.pictures[shown % 2]) << "picture " << shown;
    }
    elapse(60.0f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << "forever";
    sprite->removeFromParent();
  }
}

// Four shakes of 0.1 s, each 5 units to the right at its half and back at its end, then a wait of
// 0.1 s: 0.5 s in all.
TEST_F(AnimationsTest, InvaderShockShakesAndSettles) {
  Sprite* invader = addSprite({200, 300});
  Action* action = Animations::invaderShockAction();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->tag(), kActionInvaderShock);
  EXPECT_NEAR(durationOf(action), 0.5, 1e-6);
  run(invader, action);
  elapse(0.05f);
  EXPECT_NEAR(invader->position().x, 205, 1e-3f);
  elapse(0.05f);
  EXPECT_NEAR(invader->position().x, 200, 1e-3f);
  elapse(0.25f);  // 0.35 s: half of the fourth shake
  EXPECT_NEAR(invader->position().x, 205, 1e-3f);
  elapse(0.05f);
  EXPECT_NEAR(invader->position().x, 200, 1e-3f);
  EXPECT_EQ(invader->numberOfRunningActions(), 1u) << "the closing wait";
  elapse(0.1f + kFrame);
  EXPECT_EQ(invader->numberOfRunningActions(), 0u);
  // Compared exactly, so that repeated shocks cannot push the invader away from its place.
  EXPECT_EQ(invader->position(), Vec2(200, 300));
}

// The index picks one of four diagonal directions and the wait: sparks 0 and 1 leave at once, 2
// and 3 after 0.1 s. The flight is over by 0.2 s, while the fade takes 0.25 s, so at 0.2 s the
// opacity is 0.8 * 255 = 204.
TEST_F(AnimationsTest, TapSparksFlyOutFadingInThenGo) {
  struct Case {
    int index;
    Vec2 offset;
    float wait;
  };
  const std::array<Case, 4> kCases{
      {{0, {60, 60}, 0.0f}, {1, {-60, -60}, 0.0f}, {2, {-60, 60}, 0.1f}, {3, {60, -60}, 0.1f}}};
  const Vec2 start(320, 600);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.index);
    Sprite* spark = addSprite(start);
    // The caller has to hide the spark first; during the wait the action leaves the opacity alone,
    // as the check one frame before its end shows.
    spark->setOpacity(0);
    Action* action = Animations::shockAction(c.index);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->tag(), Action::kNoTag);
    EXPECT_NEAR(durationOf(action), c.wait + 0.25, 1e-6);
    run(spark, action);
    if (c.wait > 0) {
      elapse(c.wait - kFrame);
      EXPECT_EQ(spark->position(), start);
      EXPECT_EQ(spark->opacity(), 0);
      elapse(kFrame);
    }
    elapse(0.2f);
    EXPECT_NEAR(spark->position().x, start.x + c.offset.x, 1e-3f);
    EXPECT_NEAR(spark->position().y, start.y + c.offset.y, 1e-3f);
    EXPECT_NEAR(spark->opacity(), 0.8 * 255, 3) << "still fading in";
    EXPECT_NE(spark->parent(), nullptr);
    elapse(0.05f + kFrame);
    EXPECT_EQ(spark->opacity(), 255);
    EXPECT_EQ(spark->parent(), nullptr);
  }
  // An index outside 0 to 3 gives null instead of an action, so a caller with a computed index
  // must check before running it.
  EXPECT_EQ(Animations::shockAction(-1), nullptr);
  EXPECT_EQ(Animations::shockAction(4), nullptr);
}

TEST_F(AnimationsTest, EasedPulsesRepeatForever) {
  // The sine ease in and out: slow at both ends, with ease(0.25) = 0.146 and ease(0.5) = 0.5.
  // Linear movement would miss the probes at a quarter of the way.
  const auto ease = [](double t) { return (1 - std::cos(M_PI * t)) / 2; };
  struct Probe {
    float at;
    double value;
  };
  struct Case {
    const char* what;
    Action* (*make)();
    // Reduces the sprite to the one value that the action changes, so both pulses share the loop
    // below.
    double (*read)(const Sprite&);
    std::vector<Probe> probes;
  };
  // The icon shrinks from 1 to 0.7 in 1 s and grows back in another. The pointer rises 20 units in
  // 0.6 s and sinks in another 0.6 s, so its probe at 0.15 s is a quarter of the way: 20 * 0.146 =
  // 2.9.
  const std::array<Case, 2> kCases{{
      {"food plus icon scale",
       Animations::foodPlusIconAction,
       [](const Sprite& s) { return static_cast<double>(s.scale()); },
       {{0.25f, 1 - 0.3 * ease(0.25)},
        {0.6f, 1 - 0.3 * ease(0.6)},
        {1.0f, 0.7},
        {1.25f, 0.7 + 0.3 * ease(0.25)},
        {2.0f, 1.0},
        {3.0f, 0.7}}},
      {"pointer height",
       Animations::pointerAction,
       [](const Sprite& s) { return static_cast<double>(s.position().y) - 200; },
       {{0.15f, 20 * ease(0.25)},
        {0.6f, 20},
        {0.75f, 20 - 20 * ease(0.25)},
        {1.2f, 0},
        {1.35f, 20 * ease(0.25)},
        {2.4f, 0}}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sprite* sprite = addSprite({200, 200});
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    run(sprite, action);
    float elapsed = 0;
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(probe.at);
      elapse(probe.at - elapsed);
      elapsed = probe.at;
      EXPECT_NEAR(c.read(*sprite), probe.value, 1e-3);
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << "forever";
    EXPECT_EQ(sprite->position().x, 200);
    sprite->removeFromParent();
  }
}

TEST_F(AnimationsTest, TriangleBlinksEveryHalfSecond) {
  Sprite* triangle = addSprite({100, 100});
  run(triangle, Animations::triangleAction());
  const std::array<bool, 8> kVisible{true, false, true, false, true, false, true, false};
  float elapsed = 0;
  for (std::size_t i = 0; i < kVisible.size(); ++i) {
    // The middle of each half second: 0.25 s visible, 0.75 s hidden, and so on through four full
    // blinks.
    const float at = 0.25f + 0.5f * static_cast<float>(i);
    SCOPED_TRACE(at);
    elapse(at - elapsed);
    elapsed = at;
    EXPECT_EQ(triangle->isVisible(), kVisible[i]);
  }
}

// The cover fades in over 0.5 s and holds for 1.5 s, 2.0 s together. It stays on the scene
// afterwards, and the second action fades it out in 0.5 s and removes it.
TEST_F(AnimationsTest, WhiteCoverFadesInHoldsThenFadesOutAndGoes) {
  Sprite* cover = addSprite({320, 568});
  cover->setOpacity(0);
  Action* in = Animations::timeTravelStartAction();
  ASSERT_NE(in, nullptr);
  EXPECT_NEAR(durationOf(in), 2.0, 1e-6);
  run(cover, in);
  elapse(0.25f);
  EXPECT_NEAR(cover->opacity(), 127.5, 2);
  elapse(0.25f);
  EXPECT_EQ(cover->opacity(), 255);
  // Stops one frame before the hold ends; the two frames after it cross the end.
  elapse(1.5f - kFrame);
  EXPECT_EQ(cover->numberOfRunningActions(), 1u) << "holding";
  elapse(2 * kFrame);
  EXPECT_EQ(cover->numberOfRunningActions(), 0u);

  Action* out = Animations::timeTravelEndAction();
  ASSERT_NE(out, nullptr);
  EXPECT_NEAR(durationOf(out), 0.5, 1e-6);
  run(cover, out);
  elapse(0.25f);
  EXPECT_NEAR(cover->opacity(), 127.5, 2);
  EXPECT_NE(cover->parent(), nullptr);
  elapse(0.25f + kFrame);
  EXPECT_EQ(cover->opacity(), 0);
  EXPECT_EQ(cover->parent(), nullptr);
}

TEST_F(AnimationsTest, EveryCallBuildsANewAction) {
  Action* first = Animations::foodPlusIconAction();
  Action* second = Animations::foodPlusIconAction();
  EXPECT_NE(first, second);
  // Two walks of three draws each.
  queue({0, 0, 0, 0, 0, 0});
  EXPECT_NE(Animations::charaAction(1), Animations::charaAction(1));
}

}  // namespace

// The invader in the yard, on the headless engine and a real database with the clock moved by
// hand: one visit through its phases (arrival, wandering, the walk to the food, the bites, the
// leave that takes the rest of the food), the chase by ten taps across two yards, the
// settlement of stored visits while the yard is built, a yard entered while the invader eats,
// touches beside it, and the writes that fail.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "DataControlUD.h"
#include "Food.h"
#include "engine/platform/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using gametest::YardFixture;
using Rows = std::vector<std::vector<long long>>;

constexpr float kH = 1136;
// Times in these tests are counted from here. The visit has fixed boundaries: it wanders up to A +
// 900, goes to the food from A + 901, bites after A + 1000 and after A + 1100, stays through A +
// 1200 and leaves at A + 1201.
constexpr long long kA = 100000;     // the invader's arrival
constexpr long long kD = kA + 1200;  // and its leave
constexpr int kInvaderWidth = 100;   // of the test's invader pictures
constexpr int kInvaderHeight = 70;
// 80 units above the food spot of the yard's masters.
const engine::Vec2 kTarget(gametest::kFoodX, kH - gametest::kFoodYFromTop + 80);

class MainInvaderTest : public YardFixture {
 protected:
  void bootInvader(long long now) {
    bootYard(now);
    const std::string root = engine::FileUtils::instance().assetRoot() + "ui/";
    for (const char* name :
         {"invader/eat1.png", "invader/eat2.png", "invader/move1.png", "invader/move2.png"}) {
      ASSERT_TRUE(engine::testing::writePng(root + name, kInvaderWidth, kInvaderHeight,
                                            {120, 110, 100, 255}));
    }
    ASSERT_TRUE(
        engine::testing::writePng(root + "effect_shougeki.png", 80, 80, {250, 230, 90, 255}));
  }

  // Writes the row only and leaves the cached currentInvasion alone, so tests that set up several
  // visits in turn clear the cache themselves.
  void addInvasion(int type, long long arrival, long long leave, int number = 0, int kills = 0,
                   int volume = 0) const {
    exec(
        "INSERT INTO invasion (type, appearance_time, disappearance_time, number, kill_count, "
        "volume) VALUES (" +
        std::to_string(type) + ", " + std::to_string(arrival) + ", " + std::to_string(leave) +
        ", " + std::to_string(number) + ", " + std::to_string(kills) + ", " +
        std::to_string(volume) + ");");
  }

  // Rows come in the order of their ids. number tells how far the bites have got, kill_count the
  // taps, and volume the seconds of food that one bite takes.
  Rows invasions() const {
    return query(
        "SELECT type, appearance_time, disappearance_time, number, kill_count, volume FROM "
        "invasion ORDER BY id;");
  }

  Rows foodSpot() const { return query("SELECT food_id, expiration_time FROM food_spot;"); }

  static std::string music() { return DataControlUD::loadString("CurrentBGM"); }

  // Moves the clock and runs a little over a second in long frames, so that one invader tick
  // (at most two) sees the new time.
  void tickAt(long long now) {
    // Two kinds of time run side by side: the clock decides the phases of the visit, the frames
    // drive the actions and the ticks. Setting the clock alone changes nothing until a tick reads
    // it.
    setClock(now);
    for (int frame = 0; frame < 11; ++frame) harness->step(0.1f);
  }

  static engine::Sprite* invaderOf(Main* yard) {
    return dynamic_cast<engine::Sprite*>(inYard(yard, kTagInvader));
  }

  static bool runs(const engine::Node* node, int actionTag) {
    return node != nullptr && node->actionByTag(actionTag) != nullptr;
  }

  static std::size_t played(const std::vector<std::string>& effects, const std::string& name) {
    return static_cast<std::size_t>(std::count(effects.begin(), effects.end(), name));
  }

  // The taps stored for the first invasion row.
  long long kills() const {
    const Rows rows = query("SELECT kill_count FROM invasion ORDER BY id LIMIT 1;");
    return rows.empty() ? -1 : rows[0][0];
  }
};

// One visit is followed by moving the clock past each boundary, with invaderStatus as the thread:
// 0 for no invader, 1 wandering, 2 walking to the food, 3 at the food, and back to 0 after the
// leave. The invasion row, the food's expiry, the cache and the music are checked along the way.
TEST_F(MainInvaderTest, AVisitFromArrivalThroughItsBitesToTheLeaveThatTakesTheFood) {
  bootInvader(kA - 10);
  // A bite is a third of the food left over after the visit: (kD + 3000 - kD) / 3 = 1000.
  const long long expiry = kD + 3000;  // a bite is 1000 s
  setFoodSpot(1, expiry);
  addInvasion(kInvasionInYard, kA, kD);
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_EQ(invaderOf(yard), nullptr) << "not before its arrival";
  EXPECT_EQ(music(), "bgm_main");
  // The cached visit is the row with its id in front: id, type, arrival, leave, number,
  // kill_count, volume. So index 4 is the bites and index 5 the taps.
  EXPECT_EQ(Common::getInstance()->currentInvasion.size(), 7u);
  EXPECT_EQ(invasions().size(), 1u) << "an in-yard visit ahead: none scheduled besides";

  // Arrival at a random point: 50 % across and 30 % up; its first step goes +21, -40.
  engine::Random::queue({49, 10, 21, 40});
  tickAt(kA);
  engine::Sprite* invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  EXPECT_EQ(yard->invaderStatus, 1);
  EXPECT_EQ(music(), "bgm_noraneko");
  EXPECT_EQ(invader->anchorPoint(), engine::Vec2(0.5f, 0));
  EXPECT_TRUE(runs(invader, kActionInvaderWalk));
  EXPECT_TRUE(runs(invader, kActionInvaderWalkCycle));
  EXPECT_NEAR(invader->position().x, 320, 1.0f);
  EXPECT_NEAR(invader->position().y, kH * 0.3f, 1.0f);
  EXPECT_TRUE(harness->runUntil(
      [invader] {
        const engine::Vec2 off = invader->position() - engine::Vec2(320 + 21, kH * 0.3f - 40);
        return off.x * off.x + off.y * off.y < 1e-4f;
      },
      2.5f));

  // Wandering with its two-frame walk, a new step whenever the last one ends, its depth
  // following its height every frame.
  std::set<std::string> pictures;
  int steps = 0;
  const engine::Action* step = invader->actionByTag(kActionInvaderWalk);
  for (int frame = 0; frame < 480; ++frame) {
    if (frame % 60 == 0) setClock(kA + 1 + frame / 60);
    harness->step();
    pictures.insert(invader->pictureName());
    ASSERT_EQ(invader->localZOrder(), yard->getZOrder(invader->position().y)) << frame;
    const engine::Action* now = invader->actionByTag(kActionInvaderWalk);
    if (now != nullptr && now != step) ++steps;
    step = now;
    const engine::Vec2 p = invader->position();
    ASSERT_TRUE(p.y >= kH * 0.2f && p.y <= kH * 0.5f && p.x > 0 && p.x < 640) << p.x << ", " << p.y;
  }
  EXPECT_EQ(pictures, (std::set<std::string>{"invader/move1.png", "invader/move2.png"}));
  EXPECT_GE(steps, 2);
  tickAt(kA + 900);
  EXPECT_EQ(yard->invaderStatus, 1) << "walking up to A + 900 inclusive";

  // Then to 80 units above the food at 2 s per 100 units.
  tickAt(kA + 901);
  EXPECT_EQ(yard->invaderStatus, 2);
  EXPECT_FALSE(runs(invader, kActionInvaderWalk));
  EXPECT_TRUE(runs(invader, kActionInvaderGoToFood));
  EXPECT_TRUE(runs(invader, kActionInvaderWalkCycle));
  ASSERT_TRUE(harness->runUntil(
      [&] {
        // Checked inside the condition, so that the depth is compared in each frame of the walk
        // and not just at its end.
        EXPECT_EQ(invader->localZOrder(), yard->getZOrder(invader->position().y));
        return yard->invaderStatus == 3 && runs(invader, kActionInvaderEat);
      },
      12.0f));
  EXPECT_EQ(yard->invaderTarget, kTarget);
  EXPECT_EQ(invader->position(), kTarget);
  EXPECT_FALSE(runs(invader, kActionInvaderWalkCycle));
  EXPECT_EQ(invasions(), (Rows{{1, kA, kD, 0, 0, 1000}})) << "the bite is measured on arrival";
  EXPECT_EQ(foodSpot(), (Rows{{1, expiry}}));
  EXPECT_EQ(music(), "bgm_noraneko");

  struct Bite {
    long long at;
    long long expiry;
    int number;
  };
  // Each window allows one bite, whatever the number of ticks in it: the first after A + 1000, the
  // second after A + 1100. So the ticks at 1100 and 1150 change nothing, and the visit's last
  // second, A + 1200, still finds the invader at the food. Two bites move the expiry from D + 3000
  // to D + 1000.
  const std::array<Bite, 6> bites{{
      {kA + 1000, expiry, 0},
      {kA + 1001, expiry - 1000, 1},
      {kA + 1100, expiry - 1000, 1},
      {kA + 1101, expiry - 2000, 2},
      {kA + 1150, expiry - 2000, 2},
      {kD, expiry - 2000, 2},
  }};
  for (const Bite& bite : bites) {
    SCOPED_TRACE(bite.at - kA);
    tickAt(bite.at);
    EXPECT_EQ(yard->invaderStatus, 3);
    EXPECT_EQ(foodSpot(), (Rows{{1, bite.expiry}}));
    EXPECT_EQ(invasions(), (Rows{{1, kA, kD, bite.number, 0, 1000}}));
    EXPECT_EQ(Common::getInstance()->currentInvasion[4], bite.number);
  }

  // Unchased, it leaves with the rest of the food.
  effects();
  tickAt(kD + 1);
  EXPECT_EQ(foodSpot(), (Rows{{0, 0}}));
  EXPECT_EQ(inYard(yard, kTagFood), nullptr);
  EXPECT_NE(inYard(yard, kTagFoodSpotButton), nullptr);
  EXPECT_EQ(played(effects(), "se_touso"), 1u);
  EXPECT_TRUE(invasions().empty());
  EXPECT_TRUE(Common::getInstance()->currentInvasion.empty());
  // The visit is over for the game as soon as its row is gone; the sprite still has to run off,
  // hence the wait below.
  EXPECT_EQ(yard->invaderStatus, 0);
  ASSERT_TRUE(harness->runUntil([yard] { return invaderOf(yard) == nullptr; }, 3.0f))
      << "it runs off the yard";
  tickAt(kD + 2);
  EXPECT_EQ(music(), "bgm_main");
  EXPECT_TRUE(invasions().empty()) << "no food: no next invader";
}

TEST_F(MainInvaderTest, TenTapsOverTwoYardsChaseItAwayWithSparks) {
  bootInvader(kA + 100);
  const long long expiry = kA + 100 + 7200;
  setFoodSpot(1, expiry);
  addInvasion(kInvasionInYard, kA, kD);
  Main* yard = enterYard();
  engine::Sprite* invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  effects();

  // The touch is taken when it begins, with four sparks above the invader and a shake.
  const engine::Rect box = invader->boundingBox();
  harness->touchBegan(1, box.midX(), box.midY());
  harness->step();
  EXPECT_EQ(kills(), 1);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_noraneko"});
  EXPECT_TRUE(runs(invader, kActionInvaderShock));
  const auto sparks =
      sprites(gametest::YardFixture::scrollView(yard)->innerContainer(), "effect_shougeki.png");
  ASSERT_EQ(sparks.size(), 4u);
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sparks[i]->scale(), i % 2 == 0 ? 0.8f : 0.4f);
    EXPECT_EQ(sparks[i]->localZOrder(), kZBadge);
    EXPECT_LT(sparks[i]->opacity(), 255) << "they fade in";
  }
  harness->touchEnded(1, box.midX(), box.midY());
  harness->advance(0.6f);
  EXPECT_TRUE(sprites(scrollView(yard)->innerContainer(), "effect_shougeki.png").empty());

  // The first tap's sound was taken by effects() above, so five are left for taps 2 to 6.
  for (int tap = 2; tap <= 6; ++tap) harness->tapNode(invader);
  EXPECT_EQ(kills(), 6);
  EXPECT_EQ(played(effects(), "se_noraneko"), 5u);

  // Away to the food screen and back: the taps are the row's.
  show(Food::createScene());
  // The new yard has a new sprite and only the stored kill_count carries on, so taps 7 to 10
  // finish what the first six began.
  yard = enterYard();
  invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  for (int tap = 7; tap <= 9; ++tap) harness->tapNode(invader);
  EXPECT_EQ(kills(), 9);
  EXPECT_NE(invaderOf(yard), nullptr);
  effects();
  harness->tapNode(invader);
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_noraneko", "se_touso"}));
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_TRUE(Common::getInstance()->currentInvasion.empty());
  EXPECT_TRUE(runs(invader, kActionInvaderEscape));
  // This row is the next visit, not the old one. With now at A + 100 it arrives at now + 1800,
  // leaves at now + 3000 and starts with no taps.
  EXPECT_EQ(invasions(), (Rows{{1, kA + 100 + 1800, kA + 100 + 3000, 0, 0, 0}}))
      << "the chased row goes and the next in-yard invader is scheduled";
  EXPECT_EQ(foodSpot(), (Rows{{1, expiry}})) << "the food stays";
  ASSERT_TRUE(harness->runUntil([yard] { return invaderOf(yard) == nullptr; }, 3.0f));
  tickAt(kA + 102);
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_EQ(invaderOf(yard), nullptr) << "the next one has not arrived";
  EXPECT_EQ(music(), "bgm_main");
}

TEST_F(MainInvaderTest, TouchesBesideItOrDuringItsEscapePassThrough) {
  bootInvader(kA + 100);
  setFoodSpot(1, kA + 7200);
  addInvasion(kInvasionInYard, kA, kD);
  // A first step of 0, 0 keeps the invader where it is, so the box taken once stays right for the
  // touches that follow.
  engine::Random::queue({49, 10, 0, 0});  // at (320, 340.8), standing still
  Main* yard = enterYard();
  engine::Sprite* invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  const engine::Rect box = invader->boundingBox();
  EXPECT_EQ(harness->whoWouldClaimNode(box.midX(), box.midY()), invader);
  effects();
  const std::array<engine::Vec2, 3> beside{
      {{box.minX() - 2, box.midY()}, {box.midX(), box.minY() - 2}, {box.midX(), box.maxY() + 2}}};
  for (const engine::Vec2& p : beside) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    EXPECT_NE(harness->whoWouldClaimNode(p.x, p.y), invader);
    harness->tap(p.x, p.y);
    EXPECT_EQ(kills(), 0);
  }
  EXPECT_TRUE(effects().empty());

  // Once its visit has left the cache, even a touch on it goes to the yard.
  Common::getInstance()->currentInvasion.clear();
  EXPECT_NE(harness->whoWouldClaimNode(box.midX(), box.midY()), invader);
  harness->tap(box.midX(), box.midY());
  EXPECT_EQ(kills(), 0);
  EXPECT_TRUE(effects().empty());

  // Just right of it lies the food, which takes the tap.
  harness->tap(box.maxX() + 2, box.midY());
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(kills(), 0);
}

TEST_F(MainInvaderTest, TheBuildSettlesStoredVisits) {
  struct Case {
    const char* name;
    int type;
    long long arrival;  // relative to the build
    long long leave;
    bool kept;
    bool shown;
    bool foodEnds;
  };
  // A pending in-yard visit is kept and a pending away visit is dropped. One in progress is shown,
  // and one that is over takes the food with it, whichever its type.
  const std::array<Case, 6> cases{{
      {"an in-yard visit to come", 1, 100, 1300, true, false, false},
      {"an in-yard visit in progress", 1, -100, 1100, true, true, false},
      {"an in-yard visit over", 1, -1300, -100, false, false, true},
      {"an away visit to come", 2, 100, 1300, false, false, false},
      {"an away visit arrived", 2, -100, 1100, true, true, false},
      {"an away visit over", 2, -1300, -100, false, false, true},
  }};
  const long long now = kA;
  bootInvader(now);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM invasion;");
    Common::getInstance()->currentInvasion.clear();
    // A new in-yard visit would leave at now + 3000, after this food's end, so none is scheduled
    // and the row count speaks of the stored visit alone.
    setFoodSpot(1, now + 2000);  // too short for a new in-yard invader
    addInvasion(c.type, now + c.arrival, now + c.leave);
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(invasions().size(), c.kept ? 1u : 0u);
    EXPECT_EQ(invaderOf(yard) != nullptr, c.shown);
    EXPECT_EQ(yard->invaderStatus, c.shown ? 1 : 0);
    EXPECT_EQ(music(), c.shown ? "bgm_noraneko" : "bgm_main");
    EXPECT_EQ(foodSpot(), c.foodEnds ? (Rows{{0, 0}}) : (Rows{{1, now + 2000}}));
    EXPECT_EQ(inYard(yard, kTagFood) == nullptr, c.foodEnds);
  }

  // After a pending away visit is dropped, a food that lasts brings the next in-yard one.
  exec("DELETE FROM invasion;");
  // The next visit leaves at now + 3000, so 3 s of food remain after it, which makes a bite of 3 /
  // 3 = 1 s.
  setFoodSpot(1, now + 3003);
  addInvasion(kInvasionAway, now + 100, now + 1300);
  enterYard();
  EXPECT_EQ(invasions(), (Rows{{1, now + 1800, now + 3000, 0, 0, 0}}));
}

TEST_F(MainInvaderTest, AnInvaderThatLeftEndsTheFoodAtTheEarlierOfTheTwoEnds) {
  // The food's end is where the stay of a visit in progress is credited up to.
  struct Case {
    const char* name;
    bool whileShown;  // the leave seen by the tick, else settled by the build
    long long foodEnd;
    long long credited;
  };
  // The cat arrived at A - 400, so a stay up to the invader's leave is 1200 + 400 = 1600. A food
  // ending 300 s earlier cuts it to 1300, one ending 50 s earlier to 1550. In the third case a
  // bite of 500 / 3 = 166 s is due when the yard is built at A + 1100, yet the food still ends
  // after the leave and 1600 stands.
  const std::array<Case, 4> cases{{
      {"built after the leave, food outlasting it", false, kD + 500, kD - (kA - 400)},
      {"built after the leave, food ended before it", false, kD - 300, kD - 300 - (kA - 400)},
      {"seen leaving, food outlasting it and bitten", true, kD + 500, kD - (kA - 400)},
      {"seen leaving, food ending before it", true, kD - 50, kD - 50 - (kA - 400)},
  }};
  bootInvader(kA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM invasion; DELETE FROM gift;");
    Common::getInstance()->currentInvasion.clear();
    meetChara(1, 0);
    placeToy(1, 1, 1, 1, kA - 400, kD + 4000);
    setFoodSpot(1, c.foodEnd);
    addInvasion(kInvasionInYard, kA, kD);
    setClock(c.whileShown ? kD - 100 : kD + 10);
    Main* yard = enterYard();
    if (c.whileShown) tickAt(kD + 1);
    EXPECT_EQ(foodSpot(), (Rows{{0, 0}}));
    EXPECT_EQ(stayOf(1), c.credited);
    EXPECT_EQ(giftsOf(1), 1);
    EXPECT_TRUE(invasions().empty());
    EXPECT_EQ(yard->invaderStatus, 0);
  }
}

TEST_F(MainInvaderTest, AYardEnteredWhileItEatsShowsItAtTheFoodAtOnce) {
  struct Case {
    long long built;   // after the arrival
    long long expiry;  // after the bites of this build
    int number;
    long long later;  // after a tick in the second window
  };
  const long long food = kD + 300;  // a bite is 100 s
  // number records the window reached, not the bites taken. Built at A + 1050, the yard takes the
  // first bite at once and the second at the later tick, 200 s in all. Built at A + 1150, it takes
  // one bite of 100 s but writes 2, so the missed first bite is not made up for. Built at A + 950,
  // before both windows, it loses 100 s at the tick at A + 1160.
  const std::array<Case, 3> cases{{
      {950, food, 0, food - 100},
      {1050, food - 100, 1, food - 200},
      {1150, food - 100, 2, food - 100},
  }};
  bootInvader(kA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.built);
    exec("DELETE FROM invasion;");
    Common::getInstance()->currentInvasion.clear();
    setFoodSpot(1, food);
    addInvasion(kInvasionInYard, kA, kD);
    setClock(kA + c.built);
    Main* yard = enterYard();
    engine::Sprite* invader = invaderOf(yard);
    ASSERT_NE(invader, nullptr);
    EXPECT_EQ(yard->invaderStatus, 3);
    EXPECT_EQ(invader->position(), kTarget);
    EXPECT_EQ(invader->localZOrder(), yard->getZOrder(kTarget.y));
    EXPECT_TRUE(runs(invader, kActionInvaderEat));
    EXPECT_FALSE(runs(invader, kActionInvaderGoToFood));
    EXPECT_FALSE(runs(invader, kActionInvaderWalk));
    EXPECT_FALSE(runs(invader, kActionInvaderWalkCycle));
    EXPECT_EQ(music(), "bgm_noraneko");
    EXPECT_EQ(invasions(), (Rows{{1, kA, kD, c.number, 0, 100}}));
    EXPECT_EQ(foodSpot(), (Rows{{1, c.expiry}}));
    tickAt(kA + 1160);
    EXPECT_EQ(foodSpot(), (Rows{{1, c.later}})) << "no first-window bite after the second";
  }
}

TEST_F(MainInvaderTest, AFoodShorterThanTheVisitIsNeverLengthenedByABite) {
  bootInvader(kA + 950);
  // The volume is stored although it is negative. Taking -50 s away from the expiry would add 50
  // s, so in such a visit neither the food nor number may change.
  const long long food = kA + 1050;  // volume (food - D) / 3 = -50
  setFoodSpot(1, food);
  addInvasion(kInvasionInYard, kA, kD);
  Main* yard = enterYard();
  EXPECT_EQ(yard->invaderStatus, 3);
  EXPECT_EQ(invasions(), (Rows{{1, kA, kD, 0, 0, -50}}));
  for (long long at : {kA + 1001, kA + 1101}) {
    SCOPED_TRACE(at - kA);
    tickAt(at);
    EXPECT_EQ(foodSpot(), (Rows{{1, food}}));
    EXPECT_EQ(invasions(), (Rows{{1, kA, kD, 0, 0, -50}}));
  }
}

TEST_F(MainInvaderTest, ABiteIsStoredWithItsCountOrNotAtAll) {
  const long long food = kD + 300;  // a bite is 100 s
  bootInvader(kA + 950);
  setFoodSpot(1, food);
  addInvasion(kInvasionInYard, kA, kD);
  Main* yard = enterYard();
  ASSERT_EQ(yard->invaderStatus, 3);
  // The trigger refuses just the update of number, so the new expiry could be written by itself.
  // It must not be: with the count still at 0, the next tick would bite again and the food would
  // shrink tick by tick.
  exec(
      "CREATE TRIGGER keep_count BEFORE UPDATE OF number ON invasion "
      "BEGIN SELECT RAISE(ABORT, 'k'); END;");
  tickAt(kA + 1001);
  EXPECT_EQ(foodSpot(), (Rows{{1, food}})) << "no bite without its count";
  EXPECT_EQ(invasions(), (Rows{{1, kA, kD, 0, 0, 100}}));
  EXPECT_EQ(Common::getInstance()->currentInvasion[4], 0);

  exec("DROP TRIGGER keep_count;");
  // Two ticks in the same window once writes work: the first takes the bite that was due, the
  // second finds number at 1 and takes none.
  tickAt(kA + 1002);
  tickAt(kA + 1003);
  EXPECT_EQ(foodSpot(), (Rows{{1, food - 100}})) << "the window's one bite, once";
  EXPECT_EQ(invasions(), (Rows{{1, kA, kD, 1, 0, 100}}));
}

TEST_F(MainInvaderTest, AShakeOnTheWayStillEndsTheWalkAtTheFood) {
  bootInvader(kA + 901);
  setFoodSpot(1, kD + 3000);
  addInvasion(kInvasionInYard, kA, kA + 5000);  // time enough to walk up
  Main* yard = enterYard();
  engine::Sprite* invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  invader->stopAllActions();
  // This is about 342 units from the target, which takes 6.8 s at 2 s per 100 units. So the walk
  // is well under way when the tap comes and still ends inside the 10 s allowed below.
  invader->setPosition(kTarget.x - 333.3f, kTarget.y - 77.7f);
  tickAt(kA + 902);
  ASSERT_EQ(yard->invaderStatus, 2);
  ASSERT_TRUE(runs(invader, kActionInvaderGoToFood));
  harness->advance(1.0f);
  harness->tapNode(invader);
  ASSERT_TRUE(runs(invader, kActionInvaderShock));
  ASSERT_TRUE(harness->runUntil(
      [invader] {
        return !runs(invader, kActionInvaderGoToFood) && !runs(invader, kActionInvaderShock);
      },
      10.0f));
  // The limit is on the squared distance, so the invader may be at most 0.1 units off. A shake
  // that shifted the walk for good would show here.
  const engine::Vec2 off = invader->position() - kTarget;
  EXPECT_LT(off.x * off.x + off.y * off.y, 0.01f) << off.x << ", " << off.y;
  // The first tick after the walk finds it at the food, with no walk started again.
  ASSERT_TRUE(harness->runUntil(
      [yard, invader] { return yard->invaderStatus != 2 || runs(invader, kActionInvaderGoToFood); },
      1.1f));
  // The wait above also ends if a walk starts again, so the status is what tells the two outcomes
  // apart.
  EXPECT_EQ(yard->invaderStatus, 3);
  EXPECT_FALSE(runs(invader, kActionInvaderGoToFood));
  harness->step();
  EXPECT_TRUE(runs(invader, kActionInvaderEat));
}

TEST_F(MainInvaderTest, ALostTapWriteDoesNotSkipTheTenthTap) {
  bootInvader(kA + 100);
  setFoodSpot(1, kA + 7200);
  addInvasion(kInvasionInYard, kA, kD, 0, 9);
  Main* yard = enterYard();
  engine::Sprite* invader = invaderOf(yard);
  ASSERT_NE(invader, nullptr);
  exec(
      "CREATE TRIGGER keep_kills BEFORE UPDATE OF kill_count ON invasion BEGIN SELECT "
      "RAISE(ABORT, 'kept'); END;");
  harness->tapNode(invader);
  EXPECT_EQ(kills(), 9);
  // Had the cache gone on to 10 without the row, the tap after it would count as the eleventh, and
  // the tenth, which ends the visit, would be lost.
  EXPECT_EQ(Common::getInstance()->currentInvasion[5], 9) << "the cache follows the row";
  EXPECT_NE(yard->invaderStatus, 0);
  EXPECT_FALSE(runs(invader, kActionInvaderEscape));
  exec("DROP TRIGGER keep_kills;");
  harness->tapNode(invader);
  EXPECT_TRUE(runs(invader, kActionInvaderEscape));
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_EQ(invasions().size(), 1u) << "only the next in-yard invader's row";
  EXPECT_EQ(invasions()[0][1], kA + 100 + 1800);
}

// When the row cannot be deleted, the food is still taken and the sprite still runs off, but
// status 4 keeps the visit open. Later ticks try the deletion again with or without a sprite, and
// once it works the status goes back to 0.
TEST_F(MainInvaderTest, ALeaveWhoseDeletionFailedIsSettledOnceItCanBeEvenWithNoInvaderLeft) {
  bootInvader(kD - 1);
  setFoodSpot(1, kD + 7200);
  addInvasion(kInvasionInYard, kA, kD);
  Main* yard = enterYard();
  ASSERT_NE(invaderOf(yard), nullptr);
  exec(
      "CREATE TRIGGER keep_visit BEFORE DELETE ON invasion BEGIN SELECT RAISE(ABORT, 'kept'); "
      "END;");
  tickAt(kD + 1);
  EXPECT_EQ(foodSpot(), (Rows{{0, 0}}));
  EXPECT_EQ(invasions().size(), 1u);
  EXPECT_EQ(yard->invaderStatus, 4);
  ASSERT_TRUE(harness->runUntil([yard] { return invaderOf(yard) == nullptr; }, 3.0f))
      << "it runs off all the same";
  tickAt(kD + 2);
  EXPECT_EQ(invasions().size(), 1u);
  EXPECT_EQ(yard->invaderStatus, 4);

  exec("DROP TRIGGER keep_visit;");
  effects();
  tickAt(kD + 3);
  EXPECT_TRUE(invasions().empty());
  EXPECT_TRUE(Common::getInstance()->currentInvasion.empty());
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_TRUE(effects().empty()) << "no invader left to run off";
  engine::Node* button = inYard(yard, kTagFoodSpotButton);
  ASSERT_NE(button, nullptr);
  tickAt(kD + 4);
  EXPECT_EQ(inYard(yard, kTagFoodSpotButton), button) << "the spot is no longer rebuilt";
  EXPECT_EQ(music(), "bgm_main");
}

TEST_F(MainInvaderTest, PlacingAFoodDropsTheInvadersThatHaveLeft) {
  const long long now = kD + 600;
  bootInvader(now);
  setFoodSpot(0, 0);
  exec("INSERT OR REPLACE INTO food (id, number) VALUES (1, 3);");
  addInvasion(kInvasionInYard, kA, kD);               // left before this food
  addInvasion(kInvasionAway, now - 100, now + 1100);  // in the yard now
  Common::getInstance()->currentInvasion = {1, 1, kA, kD, 0, 0, 0};
  auto* food = enter<Food>();
  ASSERT_NE(food, nullptr);

  exec(
      "CREATE TRIGGER keep_visit BEFORE DELETE ON invasion BEGIN SELECT RAISE(ABORT, 'kept'); "
      "END;");
  // While a visit that is over cannot be deleted, no food is put out and none is taken from the
  // stock. Otherwise the next build would settle the old leave against the new food and clear it.
  EXPECT_FALSE(food->setFood(1, 3));
  EXPECT_EQ(foodSpot(), (Rows{{0, 0}})) << "nothing is placed";
  EXPECT_EQ(query("SELECT number FROM food WHERE id = 1;"), (Rows{{3}})) << "nor taken";
  EXPECT_EQ(invasions().size(), 2u);
  exec("DROP TRIGGER keep_visit;");

  EXPECT_TRUE(food->setFood(1, 3));
  // The away visit is still in progress and stays. The new food lasts to now + 3600, beyond the
  // next visit's leave at now + 3000, so that one is added behind it.
  EXPECT_EQ(invasions(),
            (Rows{{2, now - 100, now + 1100, 0, 0, 0}, {1, now + 1800, now + 3000, 0, 0, 0}}))
      << "the visit over is gone; the yard then schedules the next one";
  ASSERT_TRUE(harness->runUntil([this] { return shown<Main>() != nullptr; }, 0.2f));
  Main* yard = shown<Main>();
  EXPECT_EQ(foodSpot(), (Rows{{1, now + 3600}})) << "the new food stays out";
  EXPECT_NE(inYard(yard, kTagFood), nullptr);
  EXPECT_EQ(yard->invaderStatus, 1) << "the invader in the yard now meets it";
}

}  // namespace

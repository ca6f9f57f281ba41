// Cat visits in the yard, on the headless engine and a real database: a visit
// from its draw through the white time travel to its settlement, the weighted
// choice, the food filter, the arrival and stay ranges (inverted ones and
// weights that add up to nothing give no visit), the edges of arrival and
// leave, the first meeting, the idle animations and the cat's touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "TimeTravel.h"
#include "engine/platform/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "support/NodeQuery.h"

namespace {

using gametest::YardFixture;

constexpr float kH = 1136;

class MainVisitsTest : public YardFixture {};

TEST_F(MainVisitsTest, OneVisitFromItsDrawThroughTheTimeTravelToItsSettlement) {
  bootYard(1000);
  setFoodSpot(2, 1000 + 7200);
  placeToy(3, 3);
  // Toy 3 has the single pattern 7: no weighted draw, then a delay of 60 + 30 and a stay of
  // 300 + 120 seconds.
  engine::Random::queue({30, 120});
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  EXPECT_EQ(visitOf(3), (std::vector<long long>{3, 7, 1090, 1510}));
  EXPECT_EQ(yard->charaAppearanceTimes, std::vector<int>{1090});
  EXPECT_EQ(inYard(yard, kTagCharaBase + 7), nullptr) << "a visit drawn now shows no cat yet";
  EXPECT_NE(inYard(yard, kTagToyBase + 3), nullptr);

  setClock(1089);
  harness->advance(3.0f);
  EXPECT_FALSE(harness->transitionInProgress()) << "no arrival before its time";

  setClock(1090);
  ASSERT_TRUE(harness->runUntil([this] { return harness->transitionInProgress(); }, 1.1f));
  engine::TransitionFade* fade = harness->transition();
  EXPECT_EQ(fade->duration(), 0.5f);
  EXPECT_EQ(fade->color(), engine::Color4B::white());
  ASSERT_GE(fade->incomingScene()->children().size(), 2u);
  EXPECT_EQ(typeid(*fade->incomingScene()->children()[1]), typeid(TimeTravel));

  // The interlude's 1.5 s, then its fade back to a yard that draws the cat.
  ASSERT_TRUE(harness->runUntil(
      [this] { return !harness->transitionInProgress() && harness->sceneChildIs<Main>(1); }, 4.0f));
  Main* visited = static_cast<Main*>(content());
  engine::Node* chara = inYard(visited, kTagCharaBase + 7);
  ASSERT_NE(chara, nullptr);
  gametest::expectPlaced(chara, {"anime/chara3_eat1.png",
                                 visited->getZOrder(kH - 620),
                                 {0.5f, 0},
                                 {250, kH - 620 + 10},
                                 kTagCharaBase + 7});
  EXPECT_EQ(visited->presentCharas.size(), 1u);
  EXPECT_EQ(visited->presentCharas.at(7), 3);
  EXPECT_EQ(query("SELECT id, photo_id, treasure_flag, stay_time FROM chara;"),
            (std::vector<std::vector<long long>>{{3, 0, 0, 0}}));
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite;"),
            (std::vector<std::vector<long long>>{{3, 3}}));
  EXPECT_TRUE(visited->charaAppearanceTimes.empty());

  // Within a second the cat plays an idle animation, and another once that one ends.
  ASSERT_TRUE(
      harness->runUntil([chara] { return chara->actionByTag(kActionCharaIdle) != nullptr; }, 1.1f));

  // Away from 1200 to 2000: the next yard settles the whole planned stay and draws a new visit.
  setClock(2000);
  Main* later = enterYard();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(stayOf(3), 420);
  EXPECT_EQ(giftsOf(3), 1);
  const std::vector<long long> next = visitOf(3);
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[1], 7);
  EXPECT_GE(next[2], 2060);
  EXPECT_LE(next[2], 2120);
  EXPECT_GE(next[3] - next[2], 300);
  EXPECT_LE(next[3] - next[2], 600);
  EXPECT_EQ(inYard(later, kTagCharaBase + 7), nullptr) << "the visit was over before this build";
}

TEST_F(MainVisitsTest, WeightsThreeAndOneAgainstTheDrawnValue) {
  struct Case {
    std::uint32_t drawn;  // r = drawn % 4 + 1
    int pattern;
    int chara;
  };
  const std::array<Case, 5> cases{{
      {0, 2, 2},  // r = 1: the second pattern's remainder 0 is below 1
      {1, 1, 1},  // r = 2: the first pattern's remainder 1 is below 2
      {2, 1, 1},
      {3, 1, 1},
      {4, 2, 2},  // r = 1 again
  }};
  bootYard();
  setFoodSpot(2, 5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    placeToy(1, 1);
    engine::Random::queue({c.drawn, 0, 0});
    ASSERT_NE(enterYard(), nullptr);
    // The weighted draw, then the delay and the stay at their minimums.
    EXPECT_EQ(visitOf(1), (std::vector<long long>{c.chara, c.pattern, 1060, 1360}));
  }
}

TEST_F(MainVisitsTest, PatternsThatAddUpToNoWeightOrHoldInvertedRangesGiveNoVisit) {
  struct Case {
    const char* name;
    const char* toyRow;    // toy 1
    const char* patterns;  // anime rows for toy 1
    bool visit;
  };
  const std::array<Case, 6> cases{{
      {"two patterns of weight 0", "1,Box,d,0,0,60,120,1", "1,1,1,0,0,5,10\n2,1,2,0,0,5,10\n",
       false},
      {"a single pattern of weight 0 is still taken", "1,Box,d,0,0,60,120,1", "1,1,1,0,0,5,10\n",
       true},
      {"arrival maximum below its minimum", "1,Box,d,0,0,120,60,1", "1,1,1,0,10,5,10\n", false},
      {"stay maximum below its minimum", "1,Box,d,0,0,60,120,1", "1,1,1,0,10,10,5\n", false},
      {"weights 1 and -1 add up to 0", "1,Box,d,0,0,60,120,1", "1,1,1,0,1,5,10\n2,1,2,0,-1,5,10\n",
       false},
      {"equal limits", "1,Box,d,0,0,60,60,1", "1,1,1,0,10,5,5\n", true},
  }};
  bootYard();
  setFoodSpot(2, 5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMaster("toy", std::string("id,name,description,price_normal,price_golden,"
                                   "arrival_min_seconds,arrival_max_seconds,spot_type\n") +
                           c.toyRow + "\n");
    writeMaster("anime", std::string("id,toy_id,chara_id,food_filter,weight,stay_min_minutes,"
                                     "stay_max_minutes\n") +
                             c.patterns);
    placeToy(1, 1);
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    const std::vector<long long> visit = visitOf(1);
    EXPECT_EQ(visit[1] != 0, c.visit) << visit[1];
    EXPECT_EQ(yard->charaAppearanceTimes.size(), c.visit ? 1u : 0u);
  }
  // The last case's equal limits give exactly the limit.
  EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 1060, 1360}));
}

TEST_F(MainVisitsTest, EveryPlacedToyWithoutAVisitGetsOneOfItsOwnPatterns) {
  bootYard(1000);
  setFoodSpot(2, 5000);
  placeToy(1, 1);
  placeToy(2, 2, 2, 4, 900, 1900);  // present: kept
  placeToy(3, 3);
  placeToy(4, 4);
  exec("INSERT INTO toy (id, number, spot_id) VALUES (5, 1, 0);");  // put away: no spot, no visit
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  struct Case {
    int toy;
    std::vector<long long> patterns;  // the toy's own patterns that accept food 2
  };
  const std::array<Case, 3> cases{{{1, {1, 2}}, {3, {7}}, {4, {5}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toy);
    const std::vector<long long> visit = visitOf(c.toy);
    EXPECT_NE(std::find(c.patterns.begin(), c.patterns.end(), visit[1]), c.patterns.end())
        << visit[1];
    EXPECT_GT(visit[2], 1000);
  }
  EXPECT_EQ(visitOf(2), (std::vector<long long>{2, 4, 900, 1900}));
  EXPECT_EQ(visitOf(5), (std::vector<long long>{0, 0, 0, 0}));
  EXPECT_EQ(yard->charaAppearanceTimes.size(), 3u);
}

TEST_F(MainVisitsTest, FoodFilterIsASubstringOfTheText) {
  struct Case {
    const char* filter;
    bool accepts;
  };
  const std::array<Case, 5> cases{{
      {"12", true},
      {"0", true},
      {"1", true},
      {"2", false},
      {"30", false},  // holds a 0 but is not "0"
  }};
  bootYard();
  setFoodSpot(1, 5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    writeMaster("anime", std::string("id,toy_id,chara_id,food_filter,weight,stay_min_minutes,"
                                     "stay_max_minutes\n1,1,1,") +
                             c.filter + ",10,5,10\n");
    placeToy(1, 1);
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(visitOf(1)[1], c.accepts ? 1 : 0);
  }
}

TEST_F(MainVisitsTest, NoVisitWithoutFoodOutAndAnExpiryEqualToNowIsStillOut) {
  struct Case {
    const char* name;
    int foodId;
    long long expiry;
    bool visit;
  };
  // The build itself clears an expired food before the draw, so the draw sees only what the
  // food spot leaves.
  const std::array<Case, 4> cases{{
      {"no food", 0, 0, false},
      {"expired before now", 2, 999, false},
      {"expires now: cleared as expired first", 2, 1000, false},
      {"lasts", 2, 1001, true},
  }};
  bootYard(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setFoodSpot(c.foodId, c.expiry);
    placeToy(1, 1);
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(visitOf(1)[1] != 0, c.visit);
  }
  exec("DELETE FROM food_spot;");
  placeToy(1, 1);
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  EXPECT_EQ(visitOf(1)[1], 0) << "no food_spot row at all";

  // The draw alone still counts a food whose expiry is now as out.
  setFoodSpot(2, 1000);
  yard->drawCharas();
  EXPECT_NE(visitOf(1)[1], 0);
}

TEST_F(MainVisitsTest, ArrivalMinimumZeroArrivesAtTheBuildWithoutTimeTravel) {
  bootYard(1000);
  setFoodSpot(2, 5000);
  placeToy(2, 2);
  // Toy 2 has patterns 3 (filter 0) and 4 (filter 2) for food 2: draw the first, delay 0.
  engine::Random::queue({10, 0, 0});
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  EXPECT_EQ(visitOf(2), (std::vector<long long>{1, 3, 1000, 1300}));
  EXPECT_TRUE(yard->charaAppearanceTimes.empty()) << "an arrival at now is not to come";
  EXPECT_EQ(inYard(yard, kTagCharaBase + 3), nullptr);
  harness->advance(2.5f);
  EXPECT_FALSE(harness->transitionInProgress());

  Main* next = enterYard();
  EXPECT_NE(inYard(next, kTagCharaBase + 3), nullptr) << "drawn at the next build";
}

TEST_F(MainVisitsTest, ALeaveEqualToNowIsPresentAndSettledOneSecondLater) {
  bootYard(1000);
  setFoodSpot(2, 5000);
  meetChara(1, 50);
  placeToy(1, 1, 1, 1, 700, 1000);
  Main* yard = enterYard();
  EXPECT_NE(inYard(yard, kTagCharaBase + 1), nullptr);
  EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 700, 1000}));
  EXPECT_EQ(giftsOf(1), 0);

  setClock(1001);
  yard = enterYard();
  EXPECT_EQ(inYard(yard, kTagCharaBase + 1), nullptr);
  EXPECT_EQ(stayOf(1), 350);
  EXPECT_EQ(giftsOf(1), 1);
  EXPECT_GE(visitOf(1)[2], 1061) << "the same build draws the toy's next visit";
}

TEST_F(MainVisitsTest, ADepartureIsEndedOnlyWithItsCreditAndCreditedOnce) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  const std::array<Case, 2> cases{{
      {"the clearing refused",
       "CREATE TRIGGER refused BEFORE UPDATE ON toy BEGIN SELECT RAISE(ABORT, 'kept'); END;"},
      {"the gift refused",
       "CREATE TRIGGER refused BEFORE INSERT ON gift BEGIN SELECT RAISE(ABORT, 'kept'); END;"},
  }};
  bootYard(1000);
  setFoodSpot(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM gift; DELETE FROM chara;");
    meetChara(1);
    placeToy(1, 1, 1, 1, 100, 400);
    exec(c.refusal);
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(stayOf(1), 0);
    EXPECT_EQ(giftsOf(1), 0);
    EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 100, 400}));

    exec("DROP TRIGGER refused;");
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(stayOf(1), 300);
    EXPECT_EQ(giftsOf(1), 1);
    EXPECT_EQ(visitOf(1), (std::vector<long long>{0, 0, 0, 0}));
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(giftsOf(1), 1) << "never credited twice";
  }
}

TEST_F(MainVisitsTest, ToysAndPresentCatsStandAtTheirSpotsBelowTheFood) {
  bootYard(1000);
  exec("INSERT INTO area (id, number) VALUES (2, 1);");
  setFoodSpot(2, 5000);
  placeToy(1, 1, 2, 2, 900, 2000);                                  // present
  placeToy(4, 4, 3, 5, 1500, 2000);                                 // coming
  exec("INSERT INTO toy (id, number, spot_id) VALUES (2, 1, 0);");  // put away
  exec("INSERT INTO toy (id, number, spot_id) VALUES (3, 0, 3);");  // not owned
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  const int depth = yard->getZOrder(kH - 840);
  gametest::expectPlaced(inYard(yard, kTagToyBase + 1),
                         {"toy/toy_1.png", depth, {0.5f, 0}, {150, kH - 840}, kTagToyBase + 1});
  gametest::expectPlaced(inYard(yard, kTagToyBase + 4),
                         {"toy/toy_4.png", depth, {0.5f, 0}, {900, kH - 840}, kTagToyBase + 4});
  EXPECT_EQ(inYard(yard, kTagToyBase + 2), nullptr);
  EXPECT_EQ(inYard(yard, kTagToyBase + 3), nullptr);
  EXPECT_NE(inYard(yard, kTagCharaBase + 2), nullptr);
  EXPECT_EQ(inYard(yard, kTagCharaBase + 5), nullptr) << "still to come";
  EXPECT_EQ(yard->charaAppearanceTimes, std::vector<int>{1500});

  // Drawing order: the cat, its toy over it, then the later toy of equal height over both.
  const auto& inside = scrollView(yard)->innerContainer()->children();
  std::vector<int> tags;
  for (engine::Node* node : inside) tags.push_back(node->tag());
  const auto at = [&tags](int tag) {
    return std::find(tags.begin(), tags.end(), tag) - tags.begin();
  };
  EXPECT_LT(at(kTagCharaBase + 2), at(kTagToyBase + 1));
  EXPECT_LT(at(kTagToyBase + 1), at(kTagToyBase + 4));
  EXPECT_EQ(tags.back(), kTagFood) << "the food stands over every toy and cat";
  // A cat met again adds no second favourite.
  ASSERT_NE(enterYard(), nullptr);
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite;"),
            (std::vector<std::vector<long long>>{{2, 1}}));
}

TEST_F(MainVisitsTest, ACatTakesTheTouchOnlyWhileFoodIsOut) {
  bootYard(1000);
  exec("INSERT INTO area (id, number) VALUES (2, 1);");
  setFoodSpot(2, 5000);
  placeToy(1, 1, 1, 1, 900, 2000);
  Main* yard = enterYard();
  engine::Node* chara = inYard(yard, kTagCharaBase + 1);
  ASSERT_NE(chara, nullptr);
  const engine::Rect box = engine::testing::worldBox(chara);
  const engine::Vec2 on(box.midX(), box.midY());
  EXPECT_EQ(harness->whoWouldClaimNode(on.x, on.y), chara);

  engine::ScrollView* view = scrollView(yard);
  harness->drag(on, on + engine::Vec2(-200, 0));
  EXPECT_EQ(view->offset(), 0) << "the cat kept the drag";
  harness->tap(on.x, on.y);
  EXPECT_FALSE(harness->transitionInProgress());

  // The food is gone while the cat stays drawn: the touch scrolls the yard.
  exec("UPDATE food_spot SET food_id = 0, expiration_time = 0;");
  harness->drag(on, on + engine::Vec2(-200, 0));
  EXPECT_GT(view->offset(), 0);
}

}  // namespace

// What the tutorial leaves behind: the first cat drawn as the yard draws visits, the seven rows
// of the last tap stored whole with the flag after them, a failure inside the seeding leaving
// nothing and a retry storing once, a kill between steps or between the rows and the flag,
// and the host's request to start past the tutorial through the same seeding.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Classes/TutorialFixture.h"
#include "Common.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Main.h"
#include "Splash.h"
#include "Tutorial.h"
#include "TutorialSeed.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"

namespace {

using gametest::TutorialTest;
using Rows = std::vector<std::vector<long long>>;

// Plays the tutorial to its last tap, or calls TutorialSeed directly, and then reads the tables
// with plain SQL to compare whole rows. Rows and completion flag are kept in two places and
// written one after the other, so the tests break the sequence before, inside and between the two
// writes. Splash stands for a new launch: after its delay it shows either Tutorial or Main,
// depending on what was left behind. Loops that store rows empty the tables at the start of each
// pass, since rows from a finished pass would distort the next.
class TutorialSeedTest : public TutorialTest {
 protected:
  // The cat shown in step 9, from its picture's name; 0 when none.
  int catShown() const {
    const auto cats = sprites(stage(), "anime/chara");
    // More than one cat also gives 0, so a doubled cat cannot pass for a valid one.
    if (cats.size() != 1) return 0;
    return Common::stoi(cats[0]->pictureName().substr(std::string("anime/chara").size()));
  }
  // COUNT(*) returns one row even for an empty table, so the indexing holds. The table's name is
  // pasted into the statement and has to be a fixed name from the test.
  long long rowsIn(const char* table) const {
    return query(std::string("SELECT COUNT(*) FROM ") + table + ";")[0][0];
  }
};

// The seven rows are one each in toy, chara, favorite, food_spot and area, and two in coin.
TEST_F(TutorialSeedTest, TheLastTapStoresTheSevenRowsThenTheFlagAndOpensTheYard) {
  ASSERT_NE(start(), nullptr);
  walkTo(9);
  const int cat = catShown();
  ASSERT_TRUE(cat == 1 || cat == 2) << "a pattern of toy 1 that accepts food 1";
  // The visit begins at the tap, not when the cat was drawn.
  const long long now = kStart + 600;
  // Sets the clock 600 s past the start, so a time remembered from an earlier step would differ
  // from the one expected in the rows.
  setClock(now);
  finalTap();

  ASSERT_NE(shown<Main>(), nullptr);
  EXPECT_TRUE(DataControlUD::loadBool("TutorialCompleteFlag"));
  const Rows toy = query("SELECT * FROM toy;");
  ASSERT_EQ(toy.size(), 1u);
  const long long pattern = toy[0][4];
  EXPECT_EQ(pattern, cat) << "patterns 1 and 2 are cats 1 and 2";
  // The length of the stay is drawn at random, so it is taken back out of the row and checked
  // against its limits of 300 and 600 s. The full comparison below then uses it to pin down the
  // other columns.
  const long long stay = toy[0][6] - now;
  EXPECT_GE(stay, 5 * 60);
  EXPECT_LE(stay, 10 * 60);
  EXPECT_EQ(toy, (Rows{{1, 1, 1, cat, pattern, now, now + stay}}));
  EXPECT_EQ(query("SELECT * FROM chara;"), (Rows{{cat, 0, 0, 0}}));
  EXPECT_EQ(query("SELECT * FROM favorite;"), (Rows{{cat, 1}}));
  EXPECT_EQ(query("SELECT * FROM food_spot;"), (Rows{{1, now + 60 * 60}}));
  EXPECT_EQ(query("SELECT * FROM area;"), (Rows{{1, 1}}));
  // Normal coins are 200 less the toy's 100. The balances held in Common must match as well,
  // because the yard opens without a new launch in between.
  EXPECT_EQ(query("SELECT * FROM coin ORDER BY id;"), (Rows{{1, 100}, {2, 0}}));
  EXPECT_EQ(Common::getInstance()->normalCoins, 100);
  EXPECT_EQ(Common::getInstance()->goldenCoins, 0);
  EXPECT_EQ(rowsIn("gift"), 0);
  EXPECT_EQ(rowsIn("login"), 0);

  // The yard finds the visit under way at the toy.
  Main* yard = shown<Main>();
  // The visit is looked up by its pattern and not by its cat. The two numbers are equal with this
  // master, but they come from different columns.
  EXPECT_EQ(yard->presentCharas.count(static_cast<int>(pattern)), 1u);
  EXPECT_NE(inYard(yard, kTagCharaBase + static_cast<int>(pattern)), nullptr);
}

TEST_F(TutorialSeedTest, AFailedInsertStoresNothingAndARetryStoresEachRowOnce) {
  // An insert that aborts at the start, in the middle and at the very end of the seeding.
  for (const char* table : {"toy", "food_spot", "coin"}) {
    SCOPED_TRACE(table);
    exec(
        "DELETE FROM toy; DELETE FROM chara; DELETE FROM favorite; DELETE FROM food_spot; "
        "DELETE FROM area; DELETE FROM coin;");
    DataControlUD::saveBool("TutorialCompleteFlag", false);
    // The trigger lets coin row 1 in and refuses row 2, so by then other rows of the seed have
    // been written and have to be taken back.
    const std::string when = std::string(table) == "coin" ? " WHEN NEW.id = 2" : "";
    // In SQLite, ABORT undoes the failing statement but keeps the earlier ones of an open
    // transaction. The tables end up empty only if the seeding itself rolls back.
    exec(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + table + when +
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // An earlier pass ended with 100 coins in Common. Without the reset that balance could carry
    // over into this pass, which expects 200.
    resetCommon();
    ASSERT_NE(start(), nullptr);
    walkTo(9);
    finalTap();
    EXPECT_NE(tutorial(), nullptr) << "the tutorial stays";
    EXPECT_TRUE(shows("tutorial8.png")) << "on board 8";
    EXPECT_TRUE(seededRows().empty());
    EXPECT_FALSE(DataControlUD::loadBool("TutorialCompleteFlag"));
    EXPECT_EQ(Common::getInstance()->normalCoins, 200) << "as the empty table gives";

    // Has to go before the retry, and also before the next pass, which creates a trigger of the
    // same name.
    exec("DROP TRIGGER refuse;");
    // The retry is a second tap on the same board, with no restart. Exact counts of 1 and 2 then
    // show that the failed attempt left no row behind to be doubled.
    tap(onStage("tutorial8.png"));
    ASSERT_NE(shown<Main>(), nullptr);
    EXPECT_TRUE(DataControlUD::loadBool("TutorialCompleteFlag"));
    for (const char* seeded : {"toy", "chara", "favorite", "food_spot", "area"}) {
      EXPECT_EQ(rowsIn(seeded), 1) << seeded;
    }
    EXPECT_EQ(rowsIn("coin"), 2);
  }
}

// The chosen steps lie after the purchase, after the toy, after the food and after the cat, so
// each pass has more to lose than the one before.
TEST_F(TutorialSeedTest, AKillBetweenStepsStartsTheTutorialAgainFromStepOne) {
  for (int step : {4, 6, 8, 9}) {
    SCOPED_TRACE(step);
    ASSERT_NE(start(), nullptr);
    walkTo(step);
    // The process ends: what the tutorial held goes with it; the next launch routes again.
    show(Splash::createScene());
    // Outlasts the splash, which then picks the next scene. With the flag unset it must be the
    // tutorial.
    harness->advance(1.6f);
    Tutorial* again = shown<Tutorial>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(shows("tutorial1.png"));
    // The 100 spent in step 3 is back, as the purchase was held by the old scene alone.
    EXPECT_EQ(again->tutorialNormalCoins, 200);
    EXPECT_EQ(again->tutorialGoldenCoins, 0);
    EXPECT_EQ(again->chosenToyId, 0);
    EXPECT_TRUE(seededRows().empty());
  }
}

TEST_F(TutorialSeedTest, ASeedStoredByARunKilledBeforeItsFlagIsNotWrittenAgain) {
  // Builds the seed without any scene, and store() then writes it, which gives the state of a run
  // that got as far as its rows.
  const std::optional<TutorialSeed::Seed> seed = TutorialSeed::walkThrough();
  ASSERT_TRUE(seed.has_value());
  ASSERT_TRUE(TutorialSeed::store(*seed, kStart));
  const Rows stored = seededRows();
  // The kill came between the rows and the flag.
  DataControlUD::saveBool("TutorialCompleteFlag", false);
  show(Splash::createScene());
  harness->advance(1.6f);
  ASSERT_NE(shown<Tutorial>(), nullptr);
  // The second walk draws a cat of its own, which may differ from the stored one. The rows must
  // still be those of the first run, and the flag must be set all the same.
  walkTo(9);
  finalTap();
  ASSERT_NE(shown<Main>(), nullptr);
  EXPECT_TRUE(DataControlUD::loadBool("TutorialCompleteFlag"));
  EXPECT_EQ(seededRows(), stored) << "the first run's rows, once";
}

TEST_F(TutorialSeedTest, TheFirstCatIsDrawnAsTheYardDrawsOrTheFirstWhenNothingCanBeDrawnBy) {
  struct Case {
    const char* name;
    const char* anime;
    std::optional<std::string> pattern;  // none: no candidate
  };
  // Each line reads pattern, toy, cat, food filter, weight, shortest and longest stay. For toy 1
  // and food 1 a filter of 0 lets any food through, 12 matches because it contains 1, and 2 or 3
  // rule the pattern out. Weights count only among the patterns left: 0 against 5 gives the
  // second, 0 against 0 the first.
  const std::array<Case, 7> cases{{
      {"a single candidate, whatever its weight", "1,1,2,0,0,5,5\n2,2,1,0,10,5,5\n", "1"},
      {"weights adding up to 0 take the first", "1,1,3,0,0,5,5\n2,1,2,0,0,5,5\n", "1"},
      {"a weight of 0 is never drawn among others", "1,1,3,0,0,5,5\n2,1,2,0,5,5,5\n", "2"},
      {"a filter holding the food's id, 12 for food 1", "1,2,3,0,9,5,5\n2,1,2,12,4,5,5\n", "2"},
      {"a filter of another food", "1,1,3,3,9,5,5\n2,1,2,0,4,5,5\n", "2"},
      {"no pattern for the toy", "1,2,3,0,9,5,5\n", std::nullopt},
      {"no pattern for the food", "1,1,3,2,9,5,5\n", std::nullopt},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMaster("anime", std::string("id,toy_id,chara_id,food_filter,weight,stay_min_minutes,"
                                     "stay_max_minutes\n") +
                             c.anime);
    const std::optional<TutorialSeed::Visit> visit = TutorialSeed::drawVisit(1, 1);
    ASSERT_EQ(visit.has_value(), c.pattern.has_value());
    // Where no candidate was expected, both sides are empty and there is no visit to look into.
    if (!visit) continue;
    EXPECT_EQ(visit->animeId, *c.pattern);
    EXPECT_EQ(visit->stay, 300) << "5 to 5 minutes";
  }
}

// Weights of 3 and 1 give the first pattern three quarters of 400 draws, which is 300.
TEST_F(TutorialSeedTest, TheWeightedDrawFollowsTheWeightsAndTheStayItsLimits) {
  writeMaster("anime",
              "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
              "1,1,1,0,3,5,10\n"
              "2,1,2,0,1,5,10\n");
  int first = 0;
  for (int i = 0; i < 400; ++i) {
    const std::optional<TutorialSeed::Visit> visit = TutorialSeed::drawVisit(1, 1);
    ASSERT_TRUE(visit.has_value());
    first += visit->animeId == "1";
    EXPECT_GE(visit->stay, 300);
    EXPECT_LE(visit->stay, 600);
  }
  // The standard deviation is the root of 400 x 0.75 x 0.25, about 8.7, so a margin of 45 is about
  // five of them. A fair draw very rarely falls outside 255 to 345, while an even split near 200
  // is caught.
  EXPECT_NEAR(first, 300, 45) << "three in four draws";
}

// The only pattern belongs to toy 2, so step 9 is reached without a cat and the last tap has no
// visit to store.
TEST_F(TutorialSeedTest, WithoutACandidateTheLastTapStoresNothingAndNoEmptyIds) {
  writeMaster("anime",
              "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
              "1,2,1,0,3,5,10\n");
  ASSERT_NE(start(), nullptr);
  walkTo(9);
  EXPECT_EQ(catShown(), 0);
  finalTap();
  EXPECT_NE(tutorial(), nullptr);
  EXPECT_TRUE(seededRows().empty());
  EXPECT_FALSE(DataControlUD::loadBool("TutorialCompleteFlag"));
  // Hands store() a seed with an empty visit directly, to show that it refuses by itself and does
  // not rely on the tutorial's check.
  EXPECT_FALSE(TutorialSeed::store(TutorialSeed::Seed{1, 1, {}, 100, 0}, kStart));
  EXPECT_TRUE(seededRows().empty());
}

TEST_F(TutorialSeedTest, AHostsRequestToStartPastTheTutorialSeedsAsAWalkThroughWould) {
  struct Case {
    const char* name;
    bool skip;
    const char* arrange;  // SQL run first
    bool yard;
  };
  // In the last case a toy row with id 1 is already there, so the seed cannot be stored. The
  // launch must then fall back to the tutorial with the flag unset.
  const std::array<Case, 3> cases{{
      {"no request", false, "", false},
      {"a request on a fresh install", true, "", true},
      {"a request that cannot be stored", true,
       "INSERT INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
       "disappearance_time) VALUES (1, 1, 0, 0, 0, 0, 0);",
       false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(
        "DELETE FROM toy; DELETE FROM chara; DELETE FROM favorite; DELETE FROM food_spot; "
        "DELETE FROM area; DELETE FROM coin;");
    if (*c.arrange != '\0') exec(c.arrange);
    DataControlUD::saveBool("TutorialCompleteFlag", false);
    // Written for each case, false included, so that the request of one case does not reach the
    // next.
    DataControlUD::saveBool(kSkipTutorialKey, c.skip);
    show(Splash::createScene());
    harness->advance(1.6f);
    if (!c.yard) {
      EXPECT_NE(shown<Tutorial>(), nullptr);
      EXPECT_FALSE(DataControlUD::loadBool("TutorialCompleteFlag"));
      // The arranged toy row stays in its table, so the coin table is used to show that nothing of
      // the refused seed was kept.
      EXPECT_EQ(rowsIn("coin"), 0);
      continue;
    }
    ASSERT_NE(shown<Main>(), nullptr);
    EXPECT_TRUE(DataControlUD::loadBool("TutorialCompleteFlag"));
    // Cat, pattern and end of the visit are drawn at random, so only the fixed columns are read
    // here, and chara and favorite are merely counted.
    const Rows toy = query("SELECT id, number, spot_id, appearance_time FROM toy;");
    ASSERT_EQ(toy.size(), 1u);
    EXPECT_EQ(toy[0][0], 1);
    EXPECT_EQ(toy[0][2], 1);
    EXPECT_EQ(rowsIn("chara"), 1);
    EXPECT_EQ(rowsIn("favorite"), 1);
    EXPECT_EQ(query("SELECT food_id FROM food_spot;"), (Rows{{1}}));
    EXPECT_EQ(query("SELECT * FROM area;"), (Rows{{1, 1}}));
    EXPECT_EQ(query("SELECT * FROM coin ORDER BY id;"), (Rows{{1, 100}, {2, 0}}))
        << "toy 1 bought for 100 of the 200";
  }
}

}  // namespace

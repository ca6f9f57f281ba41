// The souvenirs' grant without a yard: the stored stay plus the begun part of each visit (cut at
// now, the visit's leave and the food's end, never below nothing) against the cat master's
// threshold, one grant per cat in the order of the toys, and a flag that cannot be written; on a
// real database file.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "SouvenirGrant.h"
#include "VisitRowsFixture.h"

namespace {

using Rows = std::vector<std::vector<long long>>;

constexpr long long kNow = 10000;
// Cat 1's threshold in the data fixture's master: 60 minutes.
constexpr long long kThreshold = 3600;

std::vector<std::vector<int>> asRows(const std::vector<SouvenirGrant::Grant>& grants) {
  std::vector<std::vector<int>> rows;
  for (const SouvenirGrant::Grant& grant : grants) rows.push_back({grant.charaId, grant.animeId});
  return rows;
}

class SouvenirGrantTest : public gamedata::VisitRowsFixture {
 protected:
  void meet(int charaId, long long stay, int flag = 0) const {
    exec("INSERT OR REPLACE INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (" +
         std::to_string(charaId) + ", 0, " + std::to_string(flag) + ", " + std::to_string(stay) +
         ");");
  }
  long long flagOf(int charaId) const {
    const Rows rows =
        query("SELECT treasure_flag FROM chara WHERE id = " + std::to_string(charaId) + ";");
    return rows.empty() ? -1 : rows[0][0];
  }
  static std::vector<std::vector<int>> grant() { return asRows(SouvenirGrant::grantDue(kNow)); }
};

TEST_F(SouvenirGrantTest, TheStoredStayAndTheBegunPartOfTheVisitReachTheThreshold) {
  struct Case {
    const char* name;
    long long stored;
    int charaId;        // 0: a half-written visit
    long long arrival;  // from now
    long long leave;    // from now
    int foodId;         // -1: no food_spot row
    long long foodEnd;  // from now
    bool granted;
  };
  const std::array<Case, 13> cases{{
      {"reached, the food lasting", 3000, 1, -600, 300, 2, 5000, true},
      {"a second short", 3000, 1, -599, 300, 2, 5000, false},
      {"over the threshold", 3500, 1, -700, 300, 2, 5000, true},
      {"up to its leave, not settled yet", 3000, 1, -700, -100, 2, 5000, true},
      {"its leave a second too early", 3000, 1, -700, -101, 2, 5000, false},
      {"up to the food's end", 3000, 1, -700, 300, 2, -100, true},
      {"the food's end a second too early", 3000, 1, -700, 300, 2, -101, false},
      {"begun after the food's end counts nothing, not less", kThreshold, 1, -100, 300, 2, -500,
       true},
      {"an empty spot cuts nothing", 3000, 1, -600, 300, 0, -500, true},
      {"no food row cuts nothing", 3000, 1, -600, 300, -1, 0, true},
      {"not begun: the stored stay alone is not enough", 4000, 1, 1, 300, 2, 5000, false},
      {"arriving now has begun", kThreshold, 1, 0, 300, 2, 5000, true},
      {"a half-written visit", 4000, 0, -600, 300, 2, 5000, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy; DELETE FROM chara; DELETE FROM food_spot;");
    if (c.foodId >= 0) {
      exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (" + std::to_string(c.foodId) +
           ", " + std::to_string(kNow + c.foodEnd) + ");");
    }
    meet(1, c.stored);
    placeToy(1, 1, 1, c.charaId, 1, kNow + c.arrival, kNow + c.leave);
    EXPECT_EQ(grant(), (c.granted ? std::vector<std::vector<int>>{{1, 1}}
                                  : std::vector<std::vector<int>>{}));
    EXPECT_EQ(flagOf(1), c.granted ? 1 : 0);
    EXPECT_EQ(stayOf(1), c.stored) << "the stay is the settlements' to credit";
  }
}

TEST_F(SouvenirGrantTest, EachCatIsGrantedOnceInTheOrderOfTheToys) {
  exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (2, 20000);");
  meet(1, 3500);
  meet(2, 7100);
  meet(3, 0);
  // Cat 2 at toy 1 and cat 1 at toys 2 and 4; cat 3 has twice 2700 s, each alone below its 90
  // minutes.
  placeToy(1, 1, 1, 2, 3, kNow - 200, kNow + 500);
  placeToy(2, 1, 2, 1, 1, kNow - 200, kNow + 500);
  placeToy(3, 1, 3, 3, 4, kNow - 2700, kNow + 500);
  placeToy(4, 1, 4, 1, 2, kNow - 300, kNow + 500);
  placeToy(5, 1, 5, 3, 4, kNow - 2700, kNow + 500);
  EXPECT_EQ(grant(), (std::vector<std::vector<int>>{{2, 3}, {1, 1}}));
  EXPECT_EQ(flagOf(3), 0);
  EXPECT_TRUE(grant().empty()) << "a flagged cat is never granted again";

  meet(4, 9999, 1);
  placeToy(6, 1, 6, 4, 5, kNow - 2700, kNow + 500);
  EXPECT_TRUE(grant().empty()) << "a cat flagged before";
  placeToy(7, 1, 7, 5, 5, kNow - 2700, kNow + 500);
  EXPECT_TRUE(grant().empty()) << "a cat without its row";
}

TEST_F(SouvenirGrantTest, AFlagThatCannotBeWrittenGrantsNothingUntilALaterCall) {
  exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (2, 20000);");
  meet(1, 3500);
  meet(3, 5300);
  placeToy(1, 1, 1, 1, 1, kNow - 200, kNow + 500);
  placeToy(3, 1, 3, 3, 4, kNow - 200, kNow + 500);
  exec(
      "CREATE TRIGGER refused BEFORE UPDATE ON chara WHEN OLD.id = 1 BEGIN SELECT RAISE(ABORT, "
      "'kept'); END;");
  EXPECT_EQ(grant(), (std::vector<std::vector<int>>{{3, 4}}));
  EXPECT_EQ(flagOf(1), 0);

  exec("DROP TRIGGER refused;");
  EXPECT_EQ(grant(), (std::vector<std::vector<int>>{{1, 1}}));
  EXPECT_EQ(flagOf(1), 1);
}

}  // namespace

// The settlements of the cats' visits without a yard: the expired food's, which empties the spot
// and credits every visit it ends up to the food's end in one deal, and the departures', each
// cleared with its credit; on a real database file.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "VisitRowsFixture.h"
#include "VisitSettlement.h"

namespace {

using Rows = std::vector<std::vector<long long>>;

// The food ends 500 seconds before the settlement runs. The cases need this gap: an arrival at
// 1200 falls after the food's end but before now, and one at 1600 is still ahead of both.
constexpr long long kExpiry = 1000;
constexpr long long kNow = 1500;

class VisitSettlementTest : public gamedata::VisitRowsFixture {
 protected:
  void SetUp() override {
    VisitRowsFixture::SetUp();
    writeMaster("toy_spot",
                "id,area_id,x,y_from_top,spot_type\n"
                "1,1,100,700,1\n"
                "2,1,200,700,1\n"
                "3,1,300,700,2\n"
                "4,1,400,700,2\n");
    // The cases reset stay_time with an UPDATE, which creates no row, so the cats must exist
    // before the first case runs.
    for (int chara = 1; chara <= 3; ++chara) {
      exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (" +
           std::to_string(chara) + ", 0, 0, 0);");
    }
  }

  // Deleting first keeps a single row however many cases call this on the same database.
  void putFood(long long expiration) const {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " +
         std::to_string(expiration) + ");");
  }
  // Reads the whole table, so a comparison with one {0, 0} row also shows that the spot was
  // emptied in place, neither deleted nor doubled.
  Rows food() const { return query("SELECT food_id, expiration_time FROM food_spot;"); }
  // COUNT(*) yields a row even when no gift matches, so the [0][0] access holds for a cat without
  // gifts.
  long long giftsOf(int charaId) const {
    return query("SELECT COUNT(*) FROM gift WHERE chara_id = " + std::to_string(charaId) +
                 ";")[0][0];
  }
};

TEST_F(VisitSettlementTest, AnExpiredFoodCreditsEachVisitItEndsUpToItsEnd) {
  struct Case {
    const char* name;
    int number;
    int spotId;
    int animeId;
    long long arrival;
    long long leave;
    // The credit runs from the arrival to the earlier of the leave and the food's end: min(2000,
    // 1000) - 100 = 900, and min(400, 1000) - 100 = 300.
    long long stay;                   // credited to chara 1; -1 for no gift
    std::vector<long long> toyAfter;  // spot and visit columns
  };
  // The first four visits are cleared, though the two arriving after 1000 earn nothing. The last
  // three keep their visit columns, yet the settlement still succeeds and empties the spot.
  const std::vector<Case> cases{
      {"still there at the food's end", 1, 1, 1, 100, 2000, 900, {1, 0, 0, 0, 0}},
      {"gone before the food's end", 1, 2, 1, 100, 400, 300, {2, 0, 0, 0, 0}},
      {"come after the food's end", 1, 3, 1, 1200, 2000, -1, {3, 0, 0, 0, 0}},
      {"still to come", 1, 4, 1, 1600, 2000, -1, {4, 0, 0, 0, 0}},
      {"without a cat", 1, 1, 0, 100, 2000, -1, {1, 1, 0, 100, 2000}},
      {"a toy not owned", 0, 1, 1, 100, 2000, -1, {1, 1, 1, 100, 2000}},
      {"a toy put away", 1, 0, 1, 100, 2000, -1, {0, 1, 1, 100, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database; without this reset, stays and gifts would add up from one case
    // to the next.
    exec("DELETE FROM toy; DELETE FROM gift; UPDATE chara SET stay_time = 0;");
    putFood(kExpiry);
    placeToy(1, c.number, c.spotId, 1, c.animeId, c.arrival, c.leave);
    EXPECT_TRUE(VisitSettlement::settleExpiredFood(kNow, kExpiry));
    EXPECT_EQ(food(), (Rows{{0, 0}}));
    EXPECT_EQ(toyOf(1), c.toyAfter);
    EXPECT_EQ(giftsOf(1), c.stay < 0 ? 0 : 1);
    EXPECT_EQ(stayOf(1), c.stay < 0 ? 0 : c.stay);
  }
}

TEST_F(VisitSettlementTest, AnExpiredFoodSettlesAllOrNothing) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  // RAISE(ABORT) undoes just the refused statement, so writes made before it vanish only if the
  // whole settlement is rolled back. The WHEN clauses let toy 1 and cat 1 through, which leaves
  // such writes to undo.
  const std::array<Case, 3> cases{{
      {"the second clearing refused",
       "CREATE TRIGGER refused BEFORE UPDATE ON toy WHEN OLD.id = 2 BEGIN SELECT RAISE(ABORT, "
       "'kept'); END;"},
      {"the second gift refused",
       "CREATE TRIGGER refused BEFORE INSERT ON gift WHEN NEW.chara_id = 2 BEGIN SELECT "
       "RAISE(ABORT, 'kept'); END;"},
      {"the emptied spot refused",
       "CREATE TRIGGER refused BEFORE UPDATE ON food_spot BEGIN SELECT RAISE(ABORT, 'kept'); "
       "END;"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy; DELETE FROM gift; UPDATE chara SET stay_time = 0;");
    putFood(kExpiry);
    placeToy(1, 1, 1, 1, 1, 100, 2000);
    placeToy(2, 1, 2, 2, 3, 200, 600);
    exec(c.refusal);
    EXPECT_FALSE(VisitSettlement::settleExpiredFood(kNow, kExpiry));
    EXPECT_EQ(food(), (Rows{{1, kExpiry}}));
    EXPECT_EQ(toyOf(1), (std::vector<long long>{1, 1, 1, 100, 2000}));
    EXPECT_EQ(toyOf(2), (std::vector<long long>{2, 2, 3, 200, 600}));
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(stayOf(1), 0);
    EXPECT_EQ(stayOf(2), 0);

    // The same call now succeeds, with stays of 1000 - 100 = 900 and 600 - 200 = 400; a credit
    // left over from the refused attempt would make them larger. The drop also frees the trigger's
    // name for the next case.
    exec("DROP TRIGGER refused;");
    EXPECT_TRUE(VisitSettlement::settleExpiredFood(kNow, kExpiry));
    EXPECT_EQ(food(), (Rows{{0, 0}}));
    EXPECT_EQ(stayOf(1), 900);
    EXPECT_EQ(stayOf(2), 400);
    EXPECT_EQ(count("gift"), 2);
  }
}

TEST_F(VisitSettlementTest, EachDepartureIsClearedWithItsWholeStay) {
  struct Case {
    const char* name;
    int charaId;
    int animeId;
    long long arrival;
    long long leave;
    long long stay;  // credited; -1 for no gift
    std::vector<long long> toyAfter;
  };
  // A departure needs a leave strictly before now, and its stay is not cut at a food's end: 1400 -
  // 100 = 1300. With a pattern but no cat the visit is cleared without a gift, while with no
  // pattern the row is left as it was.
  const std::vector<Case> cases{
      {"left before now", 1, 1, 100, 1400, 1300, {1, 0, 0, 0, 0}},
      {"leaving now", 1, 1, 100, kNow, -1, {1, 1, 1, 100, kNow}},
      {"still to come", 1, 1, 1600, 2000, -1, {1, 1, 1, 1600, 2000}},
      {"half written", 0, 1, 100, 1400, -1, {1, 0, 0, 0, 0}},
      {"no cat at all", 1, 0, 100, 1400, -1, {1, 1, 0, 100, 1400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy; DELETE FROM gift; UPDATE chara SET stay_time = 0;");
    placeToy(1, 1, 1, c.charaId, c.animeId, c.arrival, c.leave);
    VisitSettlement::settleDepartures(kNow);
    EXPECT_EQ(toyOf(1), c.toyAfter);
    // Counts the gifts of all cats, so one credited to the wrong cat would fail here too.
    EXPECT_EQ(count("gift"), c.stay < 0 ? 0 : 1);
    EXPECT_EQ(stayOf(1), c.stay < 0 ? 0 : c.stay);
  }
}

// Each departure stands or falls alone, unlike the expired food's single deal: cat 2's refused
// gift must not hold back cat 1's 400 - 100 = 300.
TEST_F(VisitSettlementTest, ARefusedDepartureStaysWholeWhileTheOthersSettle) {
  placeToy(1, 1, 1, 1, 1, 100, 400);
  placeToy(2, 1, 2, 2, 3, 200, 800);
  exec(
      "CREATE TRIGGER refused BEFORE INSERT ON gift WHEN NEW.chara_id = 2 BEGIN SELECT "
      "RAISE(ABORT, 'kept'); END;");
  VisitSettlement::settleDepartures(kNow);
  EXPECT_EQ(toyOf(1), (std::vector<long long>{1, 0, 0, 0, 0}));
  EXPECT_EQ(stayOf(1), 300);
  // The visit survives in full because its clearing is undone with the refused gift, and that lets
  // a later call settle it.
  EXPECT_EQ(toyOf(2), (std::vector<long long>{2, 2, 3, 200, 800}));
  EXPECT_EQ(stayOf(2), 0);
  EXPECT_EQ(giftsOf(2), 0);

  exec("DROP TRIGGER refused;");
  // Toy 1 no longer holds a visit, so this second pass credits just toy 2, with 800 - 200 = 600.
  VisitSettlement::settleDepartures(kNow);
  EXPECT_EQ(toyOf(2), (std::vector<long long>{2, 0, 0, 0, 0}));
  EXPECT_EQ(stayOf(2), 600);
  EXPECT_EQ(giftsOf(1), 1) << "never credited twice";
  EXPECT_EQ(giftsOf(2), 1);
}

}  // namespace

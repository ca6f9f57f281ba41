// The draw of the cats' next visits without a yard: the pattern chosen for each placed toy, its
// arrival and stay from the masters' ranges under a fixed random source, the toys that get none,
// the arrivals still to come and the rows a first meeting records; on a real database file.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Common.h"
#include "VisitDraw.h"
#include "VisitRowsFixture.h"

namespace {

using Rows = std::vector<std::vector<long long>>;

class VisitDrawTest : public gamedata::VisitRowsFixture {
 protected:
  // Toy 1 has patterns 1 and 2 of weights 3 and 1; toy 2 the single pattern 3 of weight 0 for
  // food 2 only; toy 3 two patterns of weight 0; toy 4 an inverted arrival range; toy 5 an
  // inverted stay; toy 6 no pattern at all.
  void SetUp() override {
    VisitRowsFixture::SetUp();
    now = engine::WallClock::now();
    writeMaster("toy_spot",
                "id,area_id,x,y_from_top,spot_type\n"
                "1,1,100,700,1\n"
                "2,1,200,700,1\n"
                "3,1,300,700,2\n"
                "4,1,400,700,2\n"
                "5,1,500,700,3\n"
                "6,1,600,700,3\n");
    writeMaster("toy",
                "id,name,description,price_normal,price_golden,arrival_min_seconds,"
                "arrival_max_seconds,spot_type\n"
                "1,Box,d,100,0,60,120,1\n"
                "2,Wand,d,150,0,0,0,1\n"
                "3,Yarn,d,0,5,60,120,2\n"
                "4,Cushion,d,300,10,120,60,2\n"
                "5,Ball,d,300,10,60,120,3\n"
                "6,Bell,d,300,10,60,120,3\n");
    writeMaster("anime",
                "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
                "1,1,1,0,3,5,10\n"
                "2,1,2,0,1,5,10\n"
                "3,2,3,2,0,5,10\n"
                "4,3,1,0,0,5,10\n"
                "5,3,2,0,0,5,10\n"
                "6,4,3,0,10,5,10\n"
                "7,5,1,0,10,10,5\n");
  }

  void putFood(int foodId, long long expiry) const {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (" +
         std::to_string(foodId) + ", " + std::to_string(expiry) + ");");
  }
  // The toy on its own spot, owned, without a visit.
  void placeBare(int toyId, int spotId) const { placeToy(toyId, 1, spotId, 0, 0, 0, 0); }
  std::vector<long long> visitOf(int toyId) const {
    const std::vector<long long> row = toyOf(toyId);
    return row.empty() ? row : std::vector<long long>(row.begin() + 1, row.end());
  }

  long long now = 0;
};

TEST_F(VisitDrawTest, TheDrawWritesAVisitFromTheMastersRanges) {
  struct Case {
    const char* name;
    std::uint32_t choice;  // r = choice % 4 + 1 against the weights 3 and 1
    std::uint32_t delay;   // 60 + delay % 61
    std::uint32_t stay;    // 300 + stay % 301
    int chara;
    int pattern;
    long long arrival;  // from now
    long long length;
  };
  const std::array<Case, 4> cases{{
      {"r = 2 takes the first pattern at the ranges' minimums", 1, 0, 0, 1, 1, 60, 300},
      {"r = 4 still the first", 3, 30, 120, 1, 1, 90, 420},
      {"r = 1 takes the second", 0, 60, 300, 2, 2, 120, 600},
      {"the ranges wrap past their maximums", 4, 61, 301, 2, 2, 60, 300},
  }};
  putFood(1, now + 7200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeBare(1, 1);
    engine::Random::useDeterministic();
    engine::Random::queue({c.choice, c.delay, c.stay});
    VisitDraw::drawNext(now);
    EXPECT_EQ(engine::Random::drawn(), 3u) << "the choice, the delay and the stay";
    EXPECT_EQ(visitOf(1), (std::vector<long long>{c.chara, c.pattern, now + c.arrival,
                                                  now + c.arrival + c.length}));
  }
}

TEST_F(VisitDrawTest, ASingleCandidateIsTakenWithoutADrawWhateverItsWeight) {
  putFood(2, now + 7200);
  placeBare(2, 1);
  engine::Random::useDeterministic();
  engine::Random::queue({0, 7});
  VisitDraw::drawNext(now);
  EXPECT_EQ(engine::Random::drawn(), 2u) << "the delay and the stay only";
  EXPECT_EQ(visitOf(2), (std::vector<long long>{3, 3, now, now + 307}));
}

TEST_F(VisitDrawTest, AToyGetsNoVisitWithoutFoodOrAPatternToDraw) {
  struct Case {
    const char* name;
    int foodId;       // -1: no food_spot row
    long long until;  // the food's expiry, from now
    int toyId;
    int number;
    bool visit;
    std::size_t drawn;
  };
  const std::array<Case, 12> cases{{
      {"the food lasts", 1, 1, 1, 1, true, 3},
      {"the food expires now: still out", 1, 0, 1, 1, true, 3},
      {"the food expired", 1, -1, 1, 1, false, 0},
      {"an empty spot", 0, 0, 1, 1, false, 0},
      {"no food spot row", -1, 0, 1, 1, false, 0},
      {"a toy not owned", 1, 1, 1, 0, false, 0},
      {"the only pattern refuses the food", 1, 1, 2, 1, false, 0},
      {"patterns that weigh nothing", 1, 1, 3, 1, false, 0},
      {"an inverted arrival range", 1, 1, 4, 1, false, 0},
      {"an inverted stay", 1, 1, 5, 1, false, 1},
      {"no pattern at all", 1, 1, 6, 1, false, 0},
      {"the food it wants", 2, 1, 2, 1, true, 2},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy; DELETE FROM food_spot;");
    if (c.foodId >= 0) putFood(c.foodId, c.foodId == 0 ? 0 : now + c.until);
    placeToy(c.toyId, c.number, 1, 0, 0, 0, 0);
    engine::Random::useDeterministic();
    VisitDraw::drawNext(now);
    EXPECT_EQ(engine::Random::drawn(), c.drawn);
    const std::vector<long long> visit = visitOf(c.toyId);
    ASSERT_EQ(visit.size(), 4u);
    EXPECT_EQ(visit[1] != 0, c.visit) << visit[1];
    if (!c.visit) {
      EXPECT_EQ(visit, (std::vector<long long>{0, 0, 0, 0}));
    }
  }
}

TEST_F(VisitDrawTest, AToyHoldingAVisitKeepsItAndTheSpotsDrawInTheirOrder) {
  struct Case {
    const char* name;
    int charaId;
    int animeId;
    long long arrival;  // from now
    long long leave;
    bool kept;
  };
  const std::array<Case, 4> cases{{
      {"present", 2, 2, -100, 100, true},
      {"still to come", 1, 1, 100, 400, true},
      {"over, not settled yet", 1, 1, -400, -100, true},
      {"half written", 0, 1, -100, 100, false},
  }};
  putFood(2, now + 7200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy;");
    // Toy 1 on the third spot, toy 2 on the first: the draws follow the spot master.
    placeToy(1, 1, 3, c.charaId, c.animeId, now + c.arrival, now + c.leave);
    placeBare(2, 1);
    engine::Random::useDeterministic();
    engine::Random::queue({5, 6, 0, 10, 20});
    VisitDraw::drawNext(now);
    EXPECT_EQ(visitOf(2), (std::vector<long long>{3, 3, now, now + 306}));
    if (c.kept) {
      EXPECT_EQ(engine::Random::drawn(), 2u);
      EXPECT_EQ(visitOf(1),
                (std::vector<long long>{c.charaId, c.animeId, now + c.arrival, now + c.leave}));
    } else {
      EXPECT_EQ(engine::Random::drawn(), 5u);
      EXPECT_EQ(visitOf(1), (std::vector<long long>{2, 2, now + 70, now + 70 + 320}));
    }
  }
}

TEST_F(VisitDrawTest, TheArrivalsToComeAreThoseNotBegunInTheOrderOfTheToys) {
  placeToy(1, 1, 1, 1, 1, now + 50, now + 400);   // to come
  placeToy(2, 1, 2, 3, 3, now, now + 300);        // arriving now: begun
  placeToy(3, 1, 3, 1, 4, now - 100, now + 100);  // present
  placeToy(4, 1, 4, 3, 6, now + 10, now + 5);     // leaves before it comes, both ahead
  placeToy(5, 1, 5, 1, 7, now + 10, now);         // leaves now
  placeToy(6, 1, 6, 1, 0, now + 20, now + 200);   // no pattern: no visit
  EXPECT_EQ(VisitDraw::arrivalsToCome(now), (std::vector<std::time_t>{now + 50, now + 10}));
  EXPECT_EQ(VisitDraw::arrivalsToCome(now + 9), (std::vector<std::time_t>{now + 50}))
      << "a leave passed drops the arrival";
}

TEST_F(VisitDrawTest, AFirstMeetingRecordsTheCatAndItsFavouriteOnce) {
  exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (2, 4, 1, 900);");
  VisitDraw::recordMeeting(1, "3");
  VisitDraw::recordMeeting(1, "3");
  VisitDraw::recordMeeting(1, "1");
  VisitDraw::recordMeeting(2, "3");
  EXPECT_EQ(query("SELECT id, photo_id, treasure_flag, stay_time FROM chara ORDER BY id;"),
            (Rows{{1, 0, 0, 0}, {2, 4, 1, 900}}));
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite ORDER BY chara_id, toy_id;"),
            (Rows{{1, 1}, {1, 3}, {2, 3}}));
}

TEST_F(VisitDrawTest, EachRowOfAFirstMeetingIsTriedWhateverTheOtherGave) {
  exec(
      "CREATE TRIGGER refused BEFORE INSERT ON chara BEGIN SELECT RAISE(ABORT, 'kept'); "
      "END;");
  VisitDraw::recordMeeting(1, "3");
  EXPECT_EQ(count("chara"), 0);
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite;"), (Rows{{1, 3}}));

  exec("DROP TRIGGER refused;");
  VisitDraw::recordMeeting(1, "3");
  EXPECT_EQ(query("SELECT id, stay_time FROM chara;"), (Rows{{1, 0}}));
  EXPECT_EQ(count("favorite"), 1);

  // A gift's credit, by contrast, stops at the first row it cannot write.
  exec(
      "CREATE TRIGGER refused BEFORE INSERT ON chara BEGIN SELECT RAISE(ABORT, 'kept'); "
      "END;");
  EXPECT_FALSE(Common::getInstance()->insertGift(2, 3, 600));
  EXPECT_EQ(query("SELECT COUNT(*) FROM favorite WHERE chara_id = 2;"), (Rows{{0}}));
}

}  // namespace

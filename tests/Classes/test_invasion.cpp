// The invader's rules without a yard: its bite windows, the bites it takes from the food, the
// settlement of stored visits and the taps that chase it off, on a real database file.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "GameTypes.h"
#include "Invasion.h"

namespace {

using gamedata::DataFixture;
using gamedata::utc;
using Rows = std::vector<std::vector<long long>>;

// Visits exist twice, as a row in invasion and as a vector of ints in memory. The helpers set up
// both, and the tests check that the rules keep them in step.
class InvasionTest : public DataFixture {
 protected:
  // Earlier food is removed first, so foodEnd() has exactly one row to read.
  void putFood(long long expiration) {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " +
         std::to_string(expiration) + ");");
  }
  // The stored visit, cached as the yard caches it.
  std::vector<int> addVisit(int type, long long arrival, long long leave) {
    exec(
        "INSERT INTO invasion (type, appearance_time, disappearance_time, number, kill_count, "
        "volume) VALUES (" +
        std::to_string(type) + ", " + std::to_string(arrival) + ", " + std::to_string(leave) +
        ", 0, 0, 0);");
    const Rows ids = query("SELECT MAX(id) FROM invasion;");
    const long long id = ids.empty() ? 0 : ids[0][0];
    // The order is id, type, arrival, leave, bites, taps, volume, which the index constants such
    // as Invasion::kVolume rely on. Times of 2026 are near 1.78 billion and still fit a 32-bit
    // int.
    return {
        static_cast<int>(id), type, static_cast<int>(arrival), static_cast<int>(leave), 0, 0, 0};
  }
  long long foodEnd() const {
    const Rows rows = query("SELECT expiration_time FROM food_spot WHERE food_id > 0;");
    // -1 stands for no food and cannot be mistaken for one of the times used here.
    return rows.empty() ? -1 : rows[0][0];
  }
  // A fixed time keeps the results independent of the clock.
  const long long now = utc(2026, 5, 10, 3, 0);
};

TEST_F(InvasionTest, TheBiteWindowsFollowTheWalkToTheFood) {
  struct Case {
    long long sinceArrival;
    int window;
  };
  // An upper limit still belongs to its window: 100 seconds after the walk is window 0 and 101 is
  // window 1. The walk itself already counts as window 0, and past 300 seconds -1 means there is
  // no window left.
  const std::array<Case, 8> cases{{
      {0, 0},
      {Invasion::kWalkSeconds, 0},
      {Invasion::kWalkSeconds + 100, 0},
      {Invasion::kWalkSeconds + 101, 1},
      {Invasion::kWalkSeconds + 200, 1},
      {Invasion::kWalkSeconds + 201, 2},
      {Invasion::kWalkSeconds + 300, 2},
      {Invasion::kWalkSeconds + 301, -1},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sinceArrival);
    EXPECT_EQ(Invasion::biteWindow(now + c.sinceArrival, now), c.window);
  }
}

TEST_F(InvasionTest, EachWindowTakesOneThirdOfWhatTheFoodHasBeyondTheLeaveOnce) {
  const long long arrival = now - Invasion::kWalkSeconds - 150;  // in window 1
  const long long leave = arrival + 1800;
  putFood(leave + 3000);
  std::vector<int> visit = addVisit(kInvasionInYard, arrival, leave);
  Invasion::bite(visit, now);
  // The food lasts 3000 seconds beyond the leave, so a bite takes 3000 / 3 = 1000 off its end.
  EXPECT_EQ(foodEnd(), leave + 2000);
  EXPECT_EQ(visit[Invasion::kVolume], 1000);
  EXPECT_EQ(visit[Invasion::kNumber], 1);
  EXPECT_EQ(query("SELECT number, volume FROM invasion;"), (Rows{{1, 1000}}));

  Invasion::bite(visit, now + 10);
  EXPECT_EQ(foodEnd(), leave + 2000) << "one bite per window";
  // 210 seconds after the walk falls in window 2. This bite is again 1000, not a third of the 2000
  // seconds then left.
  Invasion::bite(visit, now + 60);  // window 2
  EXPECT_EQ(foodEnd(), leave + 1000);
  EXPECT_EQ(query("SELECT number FROM invasion;"), (Rows{{2}}));
}

TEST_F(InvasionTest, AFoodShorterThanTheStayIsNotBitten) {
  const long long arrival = now - Invasion::kWalkSeconds - 150;
  const long long leave = arrival + 1800;
  // Food that ends 60 seconds before the leave has nothing beyond it to divide.
  putFood(leave - 60);
  std::vector<int> visit = addVisit(kInvasionInYard, arrival, leave);
  Invasion::bite(visit, now);
  EXPECT_EQ(foodEnd(), leave - 60);
  EXPECT_EQ(visit[Invasion::kNumber], 0);
}

TEST_F(InvasionTest, ABiteWhoseCountCannotBeStoredLeavesTheFoodAsItWas) {
  const long long arrival = now - Invasion::kWalkSeconds - 150;
  const long long leave = arrival + 1800;
  putFood(leave + 3000);
  std::vector<int> visit = addVisit(kInvasionInYard, arrival, leave);
  // Only the cached visit gets a volume; the stored row keeps 0. The trigger fires on updates that
  // name the number column, so it hits the write that counts the bite.
  visit[Invasion::kVolume] = 1000;
  exec(
      "CREATE TRIGGER keep_count BEFORE UPDATE OF number ON invasion BEGIN SELECT RAISE(ABORT, "
      "'kept'); END;");
  Invasion::bite(visit, now);
  EXPECT_EQ(foodEnd(), leave + 3000) << "the bite and its count go together";
  EXPECT_EQ(visit[Invasion::kNumber], 0);
}

TEST_F(InvasionTest, SettlingDropsVisitsPastTheirLeaveAndAwayVisitsStillToCome) {
  struct Case {
    const char* name;
    int type;
    long long arrival;  // relative to now
    long long leave;    // relative to now
    bool kept;
    long long foodEnd;  // relative to now, after settling
  };
  // Only the visit past its leave changes the food, cutting its end from 5000 to -10, the moment
  // of the leave. Arrival decides for away visits: 100 seconds ahead is dropped, 100 seconds ago
  // is kept.
  const std::array<Case, 4> cases{{
      {"an in-yard visit under way", kInvasionInYard, -100, 1000, true, 5000},
      {"an in-yard visit past its leave ends the food there", kInvasionInYard, -3000, -10, false,
       -10},
      {"an away visit still to come", kInvasionAway, 100, 2000, false, 5000},
      {"an away visit under way", kInvasionAway, -100, 2000, true, 5000},
  }};
  Common* shared = common();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM invasion;");
    putFood(now + 5000);
    // settle() is given nothing but the time, so the visit has to be in both the table and the
    // shared cache beforehand.
    shared->currentInvasion = addVisit(c.type, now + c.arrival, now + c.leave);
    Invasion::settle(now);
    // Looking for this visit by type and arrival keeps any other row out of the count.
    EXPECT_EQ(query("SELECT COUNT(*) FROM invasion WHERE type = " + std::to_string(c.type) +
                    " AND appearance_time = " + std::to_string(now + c.arrival) + ";"),
              (Rows{{c.kept ? 1 : 0}}));
    EXPECT_EQ(shared->currentInvasion.empty(), !c.kept);
    EXPECT_EQ(foodEnd(), now + c.foodEnd);
  }
}

TEST_F(InvasionTest, TheTenthStoredTapChasesTheInvaderOff) {
  std::vector<int> visit = addVisit(kInvasionInYard, now - 100, now + 1000);
  // The loop stops one tap short of kChaseTaps, so the refused tap below would be the deciding
  // one.
  for (int tap = 1; tap < Invasion::kChaseTaps; ++tap) {
    SCOPED_TRACE(tap);
    EXPECT_FALSE(Invasion::tap(visit));
    EXPECT_EQ(visit[Invasion::kKills], tap);
  }
  exec(
      "CREATE TRIGGER keep_kills BEFORE UPDATE OF kill_count ON invasion BEGIN SELECT "
      "RAISE(ABORT, 'kept'); END;");
  EXPECT_FALSE(Invasion::tap(visit)) << "a tap that is not stored does not count";
  // The cached count must not run ahead of the stored one, or the invader would leave a tap early.
  EXPECT_EQ(visit[Invasion::kKills], Invasion::kChaseTaps - 1);
  exec("DROP TRIGGER keep_kills;");
  EXPECT_TRUE(Invasion::tap(visit));
  EXPECT_EQ(query("SELECT kill_count FROM invasion;"), (Rows{{Invasion::kChaseTaps}}));
  // The last tap only reports that the invader is beaten; its row is still stored until end()
  // deletes it.
  EXPECT_TRUE(Invasion::end(visit));
  EXPECT_EQ(count("invasion"), 0);
}

TEST_F(InvasionTest, TheFirstStoredInvasionIsCachedWholeOrNotAtAll) {
  exec("DELETE FROM invasion;");
  EXPECT_FALSE(Invasion::firstStored().has_value());
  exec(
      "INSERT INTO invasion (id, type, appearance_time, disappearance_time, number, kill_count, "
      "volume) VALUES (4, 1, 100, 200, 1, 3, 50);");
  const std::optional<std::vector<int>> stored = Invasion::firstStored();
  ASSERT_TRUE(stored.has_value());
  // Seven different values reveal any swapped column, which would make the index constants read
  // the wrong field.
  EXPECT_EQ(*stored, (std::vector<int>{4, 1, 100, 200, 1, 3, 50}));
}

}  // namespace

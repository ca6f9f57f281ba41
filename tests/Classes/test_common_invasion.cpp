/*
 * Checks when Common::insertInvasion plans a visit and which times it stores, for the types
 * kInvasionInYard and kInvasionAway. The tests put the food spot and older visits straight into
 * the database, call the method and compare table invasion with exact offsets from a fake clock.
 * The local time zone matters as well, because an away arrival is moved out of the night. The
 * cached currentInvasion is watched too, since it has to go together with the pending in-yard row
 * it describes.
 */
#include <gtest/gtest.h>

#include <array>

#include "DataFixture.h"

namespace {

using gamedata::DataFixture;
using gamedata::utc;
using Rows = std::vector<std::vector<long long>>;

// The order of these columns is the order of the values in the expected rows. The id only sorts,
// so the tests do not depend on its value.
constexpr const char* kSelectInvasions =
    "SELECT type, appearance_time, disappearance_time, number, kill_count, volume FROM invasion "
    "ORDER BY id;";

class CommonInvasionTest : public DataFixture {
 protected:
  void putFood(long long expiration) {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " +
         std::to_string(expiration) + ");");
  }
  void addInvasion(int type, long long appearance, long long disappearance) {
    exec(
        "INSERT INTO invasion (type, appearance_time, disappearance_time, number, kill_count, "
        "volume) VALUES (" +
        std::to_string(type) + ", " + std::to_string(appearance) + ", " +
        std::to_string(disappearance) + ", 0, 0, 0);");
  }
  // This is noon in JST-9. The expected times are offsets from it, so it must equal the fake
  // clock's time when a test starts.
  const long long now = utc(2026, 5, 10, 3, 0);
};

TEST_F(CommonInvasionTest, InYardVisitNeedsFoodThatOutlastsItAndNoVisitAhead) {
  struct Case {
    const char* name;
    bool food;
    long long expiration;  // relative to now
    int otherType;         // 0: no earlier row
    long long otherLeave;  // relative to now
    bool inserted;
  };
  // An in-yard visit arrives at now + 1800 and leaves at now + 3000, and the food must last 3
  // seconds longer, hence 3003 passes and 3002 fails. An earlier in-yard visit blocks a new one
  // while its leaving time is greater than now, so one that leaves exactly now does not.
  const std::array<Case, 8> cases{{
      {"food lasts exactly to the margin", true, 3003, 0, 0, true},
      {"food one second short", true, 3002, 0, 0, false},
      {"no food out", false, 999999, 0, 0, false},
      {"empty spot row", true, 0, 0, 0, false},
      {"an in-yard visit still ahead", true, 99999, 1, 1, false},
      {"an in-yard visit that left this second", true, 99999, 1, 0, true},
      {"an in-yard visit long over", true, 99999, 1, -5000, true},
      {"an away visit ahead does not count", true, 99999, 2, 5000, true},
  }};
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    exec("DELETE FROM invasion; DELETE FROM food_spot;");
    // An expiration of 0 marks the empty spot: the row gets a plain 0 instead of now + 0, and the
    // next line clears its food_id.
    if (k.food) putFood(k.expiration == 0 ? 0 : now + k.expiration);
    if (k.food && k.expiration == 0) exec("UPDATE food_spot SET food_id = 0;");
    if (k.otherType != 0) addInvasion(k.otherType, now - 1000, now + k.otherLeave);
    const long long before = count("invasion");
    c->insertInvasion(kInvasionInYard);
    ASSERT_EQ(count("invasion"), before + (k.inserted ? 1 : 0));
    if (k.inserted) {
      const Rows rows = query(kSelectInvasions);
      EXPECT_EQ(rows.back(), (std::vector<long long>{1, now + 1800, now + 3000, 0, 0, 0}));
    }
  }
}

TEST_F(CommonInvasionTest, AnUnknownTypeChangesNothing) {
  putFood(now + 999999);
  addInvasion(kInvasionInYard, now + 10, now + 100);
  Common* c = common();
  c->currentInvasion = {1, 1, 0, 0, 0, 0, 0};
  // The pending in-yard row and the cached record are what an away call would remove, so both show
  // that an unknown type stops before that step.
  c->insertInvasion(3);
  c->insertInvasion(0);
  EXPECT_EQ(count("invasion"), 1);
  EXPECT_EQ(c->currentInvasion.size(), 7u);
}

TEST_F(CommonInvasionTest, AwayArrivalSkipsTheNight) {
  struct Case {
    int hour, minute, second;                    // local time of the move to the background
    int arrivalDay, arrivalHour, arrivalMinute;  // day of May, local
  };
  // Local JST-9 times on 10 May 2026.
  const std::array<Case, 10> cases{{
      {12, 0, 0, 10, 18, 0},
      {17, 59, 0, 10, 23, 59},
      {18, 0, 0, 11, 8, 0},
      {20, 0, 0, 11, 10, 0},
      {23, 30, 0, 11, 13, 30},
      {1, 0, 0, 10, 14, 0},
      {1, 59, 30, 10, 14, 0},
      {2, 0, 0, 10, 8, 0},
      {7, 0, 0, 10, 13, 0},
      {0, 0, 0, 10, 14, 0},
  }};
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.hour << ":" << k.minute << ":" << k.second);
    exec("DELETE FROM invasion;");
    // Food until June keeps the food rule out of the way, so the cases differ in their hour alone.
    putFood(utc(2026, 6, 1, 0, 0));
    const long long at = utc(2026, 5, 10, k.hour, k.minute, k.second) - 9 * 3600;
    const long long arrival = utc(2026, 5, k.arrivalDay, k.arrivalHour, k.arrivalMinute) - 9 * 3600;
    engine::WallClock::setFake(at);
    // The arrival is six hours on, unless that falls from 00:00 up to 08:00 local. Then the night
    // hours do not count: 23:30 uses half an hour before midnight and 5.5 after 08:00, giving
    // 13:30, and 01:00 gives 08:00 + 6 h = 14:00. From 02:00, six hours end exactly at 08:00,
    // which is no longer night.
    EXPECT_EQ(Common::awayArrivalTime(at), arrival);
    c->insertInvasion(kInvasionAway);
    EXPECT_EQ(query(kSelectInvasions), (Rows{{2, arrival, arrival + 1200, 0, 0, 0}}));
  }
}

TEST_F(CommonInvasionTest, TheNightIsTheOneOfTheZoneThePlatformReportsNow) {
  // 12:00 in Tokyo is 22:00 of the day before in New York, where six hours on fall in the night.
  ASSERT_EQ(Common::awayArrivalTime(now), now + 21600);
  gamedata::changeTimeZoneUnderway("EST5");
  // From 22:00, two hours pass before midnight and four after 08:00, so the visit arrives at
  // 12:00, which is 14 h or 50400 s on.
  EXPECT_EQ(Common::awayArrivalTime(now), now + 50400) << "the zone of an earlier call is not kept";
  gamedata::changeTimeZoneUnderway("JST-9");
  EXPECT_EQ(Common::awayArrivalTime(now), now + 21600);
}

TEST_F(CommonInvasionTest, AwayVisitNeedsFoodUntilThreeSecondsAfterItLeaves) {
  const long long arrival = now + 21600;  // 12:00 local: no night in the way
  struct Case {
    bool food;
    long long expiration;
    bool inserted;
  };
  // An away visit lasts 1200 s, so with the 3 s margin the food must last until arrival + 1203.
  const std::array<Case, 3> cases{{
      {true, arrival + 1203, true},
      {true, arrival + 1202, false},
      {false, 0, false},
  }};
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expiration - arrival);
    exec("DELETE FROM invasion; DELETE FROM food_spot;");
    if (k.food) putFood(k.expiration);
    c->insertInvasion(kInvasionAway);
    EXPECT_EQ(count("invasion"), k.inserted ? 1 : 0);
  }
}

TEST_F(CommonInvasionTest, GoingAwayCancelsPendingInYardVisitsOnly) {
  addInvasion(kInvasionInYard, now - 60, now + 1140);  // arrived: stays
  addInvasion(kInvasionInYard, now + 1, now + 1201);   // pending: deleted
  addInvasion(kInvasionAway, now + 500, now + 1700);   // away rows are not looked at
  Common* c = common();
  // The record carries the times of the pending row. Once that row is deleted, a record left in
  // memory would describe a visit that no longer exists.
  c->currentInvasion = {2, 1, static_cast<int>(now + 1), static_cast<int>(now + 1201), 0, 0, 0};
  c->insertInvasion(kInvasionAway);  // no food: no new row
  // The clean-up comes before the food check or does not depend on it: no food is out, yet the
  // pending visit is gone.
  EXPECT_TRUE(c->currentInvasion.empty());
  EXPECT_EQ(query(kSelectInvasions),
            (Rows{{1, now - 60, now + 1140, 0, 0, 0}, {2, now + 500, now + 1700, 0, 0, 0}}));

  // Nothing pending is left to delete: the cached record stays.
  c->currentInvasion = {1, 1, static_cast<int>(now - 60), static_cast<int>(now + 1140), 1, 2, 30};
  c->insertInvasion(kInvasionAway);
  EXPECT_EQ(c->currentInvasion.size(), 7u);
}

TEST_F(CommonInvasionTest, EachMoveAwayAddsAnotherAwayVisit) {
  putFood(now + 999999);
  Common* c = common();
  c->insertInvasion(kInvasionAway);
  // The minute between the calls tells the two rows apart: the second arrives at now + 60 + 21600.
  // An away visit ahead does not block another, unlike one in the yard.
  engine::WallClock::advance(60);
  c->insertInvasion(kInvasionAway);
  EXPECT_EQ(query(kSelectInvasions),
            (Rows{{2, now + 21600, now + 22800, 0, 0, 0}, {2, now + 21660, now + 22860, 0, 0, 0}}));
}

}  // namespace

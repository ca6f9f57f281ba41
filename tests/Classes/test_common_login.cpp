#include <gtest/gtest.h>

#include <array>

#include "DataControlUD.h"
#include "DataFixture.h"

namespace {

using gamedata::DataFixture;
using gamedata::utc;

class CommonLoginTest : public DataFixture {};

TEST_F(CommonLoginTest, ABonusIsDueOncePerLocalCalendarDay) {
  struct Case {
    const char* name;
    const char* tz;
    std::time_t last;
    std::time_t now;
    bool due;
  };
  // JST-9 is UTC+9 all year; EST5EDT moves to summer time on 8 March 2026 at 02:00 local and
  // back on 1 November 2026 at 02:00 local.
  const char* jst = "JST-9";
  const char* ny = "EST5EDT,M3.2.0,M11.1.0";
  const std::array<Case, 10> cases{{
      {"23:59 yesterday, 00:01 today", jst, utc(2026, 5, 9, 14, 59), utc(2026, 5, 9, 15, 1), true},
      {"00:00 today, 23:59 today", jst, utc(2026, 5, 9, 15, 0), utc(2026, 5, 10, 14, 59), false},
      {"31 December, 1 January", jst, utc(2026, 12, 31, 3, 0), utc(2026, 12, 31, 15, 0), true},
      {"31 January, 1 February", jst, utc(2026, 1, 31, 3, 0), utc(2026, 1, 31, 15, 30), true},
      {"the same second", jst, utc(2026, 5, 10, 3, 0), utc(2026, 5, 10, 3, 0), false},
      {"a new UTC day is not a new local day", jst, utc(2026, 5, 9, 15, 30), utc(2026, 5, 10, 1, 0),
       false},
      {"stored time in the future", jst, utc(2026, 5, 12, 3, 0), utc(2026, 5, 10, 3, 0), false},
      // 23:30 EST, then 03:30 EDT: three real hours, but the clock went forward into a new day.
      {"across the spring change", ny, utc(2026, 3, 8, 4, 30), utc(2026, 3, 8, 7, 30), true},
      // 00:30 EST, then 23:45 EDT the same day: 23 h 15 min later, still one day.
      {"the short spring day", ny, utc(2026, 3, 8, 5, 30), utc(2026, 3, 9, 3, 45), false},
      // 01:30 EDT, then 01:10 EST forty minutes later: the same local day.
      {"across the autumn change", ny, utc(2026, 11, 1, 5, 30), utc(2026, 11, 1, 6, 10), false},
  }};
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    gamedata::useTimeZone(k.tz);
    exec("DELETE FROM login; INSERT INTO login (login_time) VALUES (" + std::to_string(k.last) +
         ");");
    engine::WallClock::setFake(k.now);
    EXPECT_EQ(c->checkLoginEvents(), k.due);
  }
}

TEST_F(CommonLoginTest, TheDayFollowsTheZoneThePlatformReportsNow) {
  // The last bonus at 23:00 in Tokyo, now 01:00 there: a new day in Tokyo, but 09:00 and 11:00
  // of one day in New York.
  exec("INSERT INTO login (login_time) VALUES (" + std::to_string(utc(2026, 5, 9, 14, 0)) + ");");
  engine::WallClock::setFake(utc(2026, 5, 9, 16, 0));
  Common* c = common();
  ASSERT_TRUE(c->checkLoginEvents());
  gamedata::changeTimeZoneUnderway("EST5");
  EXPECT_FALSE(c->checkLoginEvents()) << "the zone of an earlier call is not kept";
  gamedata::changeTimeZoneUnderway("JST-9");
  EXPECT_TRUE(c->checkLoginEvents());
}

TEST_F(CommonLoginTest, NoBonusGivenYetIsDue) {
  Common* c = common();
  EXPECT_TRUE(c->checkLoginEvents());
  exec("INSERT INTO login (login_time) VALUES (0);");
  EXPECT_TRUE(c->checkLoginEvents()) << "a time of 0 means none";
}

TEST_F(CommonLoginTest, TutorialStateIsTheStoredFlag) {
  Common* c = common();
  EXPECT_FALSE(c->checkTutorialComplete());
  DataControlUD::saveBool("TutorialCompleteFlag", true);
  EXPECT_TRUE(c->checkTutorialComplete());
  DataControlUD::saveInt("TutorialCompleteFlag", 1);
  EXPECT_FALSE(c->checkTutorialComplete()) << "a value of another type is no flag";
}

}  // namespace

// The splash screen: its picture, the 1.0 s wait, the 0.5 s fade through
// black to the screen that is due (the tutorial until it is complete, the login
// bonus on a new local day, in whatever zone the platform reports, else the
// yard), the host's request to start past the tutorial, and the hand-over codes
// it leaves alone.

#include <gtest/gtest.h>

#include <array>
#include <typeinfo>
#include <vector>

#include "Classes/LoginFixture.h"
#include "Common.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "LoginEvent.h"
#include "Main.h"
#include "Splash.h"
#include "Tutorial.h"
#include "app/GameHarness.h"
#include "engine/app/Director.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/TransitionFade.h"

namespace {

class SplashTest : public gametest::LoginTest {
 protected:
  // The scene enters in the first frame; its clocks start there.
  void start() { ASSERT_NE(enter<Splash>(), nullptr); }

  // Frames after the entry until a fade is on display; -1 when none within maxFrames.
  int framesUntilFade(int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      harness->step();
      if (harness->transitionInProgress()) return frame;
    }
    return -1;
  }
};

TEST_F(SplashTest, ShowsThePictureCentred) {
  start();
  Splash* splash = dynamic_cast<Splash*>(content());
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->children().size(), 1u);
  gametest::expectPlaced(splash->children()[0],
                         {"bg_splash.png", kZBackground, {0.5f, 0.5f}, {320, 568}});
  EXPECT_EQ(harness->pixelAtDesign(320, 568), (engine::Color4B{10, 120, 200, 255}));
}

TEST_F(SplashTest, AfterOneSecondItFadesThroughBlackToTheScreenThatIsDue) {
  enum class Due { Tutorial, Yard, LoginBonus };
  struct Case {
    const char* name;
    const char* tz;
    bool tutorialDone;
    long long lastLogin;  // 0: none recorded
    long long now;
    const char* master;
    Due due;
  };
  const char* jst = "JST-9";
  const char* ny = "EST5EDT,M3.2.0,M11.1.0";
  const char* master = gametest::kLoginMaster;
  // 23:59 of 9 May and 00:01 of 10 May, in Tokyo and in New York (summer time there).
  const long long tokyo2359 = gamedata::utc(2026, 5, 9, 14, 59);
  const long long tokyo0001 = gamedata::utc(2026, 5, 9, 15, 1);
  const long long ny2359 = gamedata::utc(2026, 5, 10, 3, 59);
  const long long ny0001 = gamedata::utc(2026, 5, 10, 4, 1);
  const std::array<Case, 10> cases{{
      {"a fresh install", jst, false, 0, tokyo0001, master, Due::Tutorial},
      {"a fresh install on a new day", jst, false, tokyo2359, tokyo0001, master, Due::Tutorial},
      {"a fresh install with no weight to draw by", jst, false, 0, tokyo0001, "h\n", Due::Tutorial},
      {"no bonus given yet", jst, true, 0, tokyo0001, master, Due::LoginBonus},
      {"23:59, then 00:01 of the next day", jst, true, tokyo2359, tokyo0001, master,
       Due::LoginBonus},
      {"00:01, then 23:59 of the same day", jst, true, tokyo0001, tokyo0001 + 86280, master,
       Due::Yard},
      {"23:59, then 00:01 of the next day in New York", ny, true, ny2359, ny0001, master,
       Due::LoginBonus},
      {"the same two moments in Tokyo, 12:59 and 13:01", jst, true, ny2359, ny0001, master,
       Due::Yard},
      {"no weight to draw by", jst, true, 0, tokyo0001, "h\n1,50,0,0\n", Due::Yard},
      {"no weight to draw by on a new day", jst, true, tokyo2359, tokyo0001, "h\n", Due::Yard},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gametest::ScopedTimeZone zone(c.tz);
    writeAsset("csv/login.csv", c.master);
    DataControlUD::saveBool("TutorialCompleteFlag", c.tutorialDone);
    exec("DELETE FROM login;");
    if (c.lastLogin != 0) recordLogin(c.lastLogin);
    const auto before = logins();
    setCoins(120, 4);
    engine::WallClock::setFake(c.now);
    start();

    // 60 frames of 1/60 s are one second; nothing happens before.
    EXPECT_EQ(framesUntilFade(120), 60);
    engine::TransitionFade* fade = harness->transition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 0.5f);
    EXPECT_EQ(fade->color(), engine::Color4B::black());
    ASSERT_NE(fade->incomingScene(), nullptr);
    ASSERT_GE(fade->incomingScene()->children().size(), 2u);
    const engine::Node* next = fade->incomingScene()->children()[1];
    harness->advance(0.5f);
    harness->step();
    EXPECT_FALSE(harness->transitionInProgress());

    if (c.due == Due::Tutorial) {
      EXPECT_EQ(typeid(*next), typeid(Tutorial));
      EXPECT_NE(shown<Tutorial>(), nullptr);
      EXPECT_EQ(logins(), before);
      EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 120}, {2, 4}}));
    } else if (c.due == Due::LoginBonus) {
      EXPECT_EQ(typeid(*next), typeid(LoginEvent));
      EXPECT_NE(shown<LoginEvent>(), nullptr);
      EXPECT_EQ(logins(), (std::vector<std::vector<long long>>{{c.now}}));
      EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 170}, {2, 4}}))
          << "a deterministic draw of the 70-weight row";
    } else {
      EXPECT_EQ(typeid(*next), typeid(Main));
      EXPECT_NE(shown<Main>(), nullptr);
      EXPECT_EQ(logins(), before);
      EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 120}, {2, 4}}));
    }
  }
}

TEST_F(SplashTest, RoutingKeepsThePlacementMode) {
  DataControlUD::saveBool("TutorialCompleteFlag", true);
  recordLogin(engine::WallClock::now());
  Common::getInstance()->placingSpotType = 2;
  start();
  ASSERT_GT(framesUntilFade(120), 0);
  harness->advance(0.6f);
  ASSERT_TRUE(harness->sceneChildIs<Main>(1));
  EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
}

}  // namespace

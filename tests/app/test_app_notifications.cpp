// The local notifications as the host sees them: the library entry takes the
// host's real Java VM, and the recording host activity lists every call the
// game makes, in order. The launch cancels ids 1, 2, 3, then 5, then 4, then
// the cat ids handed over before (at least one per arrival still to come); each
// move to the background hands over the reminders, the invader, the food and
// the cat arrivals of that moment.

#include <gtest/gtest.h>
#include <jni.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Constants.h"
#include "app/GameHarness.h"
#include "app/RecordingHost.h"
#include "engine/app/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Jni.h"
#include "jni/LibraryEntry.h"
#include "support/ProcessPerTest.h"

namespace {

// A VM can be created once per process: run whole, the executable gives each test its own.
[[maybe_unused]] const bool kProcessPerTest = engine::testing::runTestsInOwnProcesses();

using gametest::GameHarnessTest;
using gametest::HarnessSetUp;
using gametest::pushTexts;

const long long kNoon = gamedata::utc(2026, 5, 10, 3, 0);  // 12:00 in JST-9

std::string at(long long offset) {
  return std::to_string(kNoon + offset);
}

// A toy with a visit of a cat arriving `offset` seconds from noon.
std::string toyRow(int id, int animeId, long long offset) {
  return "(" + std::to_string(id) + ", 1, " + std::to_string(id) + ", 1, " +
         std::to_string(animeId) + ", " + at(offset) + ", " + at(offset + 600) + ")";
}

const char* kToyColumns =
    "INSERT INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
    "disappearance_time) VALUES ";

class AppNotificationsTest : public gametest::RecordingHostTest<GameHarnessTest> {
 protected:
  // Launches through the desktop entry; arrange runs on the asset database before the copy.
  void launch(const std::string& arrangeSql = "") {
    libraryInit(jvm_->env());
    ASSERT_NE(engine::Application::instance(), nullptr);
    HarnessSetUp setUp;
    setUp.application = engine::Application::instance();
    setUp.clockStart = kNoon;
    setUp.loadHook = [arrangeSql] {
      if (arrangeSql.empty()) return;
      gamedata::execOn(engine::FileUtils::instance().assetRoot() + "db/tasselfin.db", arrangeSql);
    };
    boot(setUp);
  }
};

std::vector<std::string> cancels(std::initializer_list<int> ids) {
  std::vector<std::string> calls;
  for (int id : ids) calls.push_back("cancelLocalNotification " + std::to_string(id));
  return calls;
}

TEST_F(AppNotificationsTest, FirstLaunchCancelsTheFixedIdsOnly) {
  launch();
  EXPECT_EQ(recorded(), cancels({1, 2, 3, 5, 4}));
}

TEST_F(AppNotificationsTest, LaunchCancelsOneCatIdPerArrivalBeforeTheAwayInvaderLeaves) {
  // The away invader leaves at 19:00; arrivals at 13:00 and 14:00 come before it, one at 11:59
  // is past and one at 20:00 comes after it, and a toy without a visit counts for nothing.
  launch(std::string("INSERT INTO invasion (type, appearance_time, disappearance_time, number, "
                     "kill_count, volume) VALUES (2, ") +
         at(6 * 3600) + ", " + at(7 * 3600) + ", 0, 0, 0);" + kToyColumns + toyRow(1, 1, 3600) +
         ", " + toyRow(2, 2, -60) + ", " + toyRow(3, 3, 8 * 3600) + ", " + toyRow(4, 4, 7200) +
         ", (5, 1, 5, 0, 0, 0, 0);");
  EXPECT_EQ(recorded(), cancels({1, 2, 3, 5, 4, 6, 7}));
}

TEST_F(AppNotificationsTest, RelaunchCancelsEveryCatIdHandedOverEvenAfterAnArrivalPassed) {
  // Food for 10 hours brings the away invader (18:00 to 18:20); cats arrive at 13:00 and 18:10,
  // so the move to the background at noon hands over ids 6 and 7.
  launch();
  exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " + at(10 * 3600) + ");" +
       kToyColumns + toyRow(1, 1, 3600) + ", " + toyRow(2, 2, 22200) + ";");
  harness->enterBackground();
  const std::vector<std::string> handedOver = recorded();
  ASSERT_FALSE(handedOver.empty());
  EXPECT_EQ(handedOver.back(), "setLocalNotification 7 22200 " + pushTexts()[5]);

  // At 14:00 the process starts again: only the 18:10 arrival still qualifies, yet the reminder
  // for 13:00 and the one for 18:10 are both still with the host. The application holds no
  // state, so launching it again over the same files is what a new process does.
  engine::WallClock::setFake(static_cast<std::time_t>(kNoon + 2 * 3600));
  engine::KeyValueStore::instance().reload();
  ASSERT_TRUE(engine::Application::instance()->onLaunch());
  std::vector<std::string> calls = recorded();
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(handedOver.size()));
  EXPECT_EQ(calls, cancels({1, 2, 3, 5, 4, 6, 7}));

  // Once cancelled they are not cancelled again by the launch after.
  const std::size_t atRelaunch = recorded().size();
  engine::KeyValueStore::instance().reload();
  ASSERT_TRUE(engine::Application::instance()->onLaunch());
  calls = recorded();
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(atRelaunch));
  EXPECT_EQ(calls, cancels({1, 2, 3, 5, 4, 6})) << "the 18:10 arrival still qualifies";
}

TEST_F(AppNotificationsTest, LoadHookHandsTheVmToTheEngine) {
  engine::Jni::releaseJavaVM();
  ASSERT_EQ(engine::Jni::javaVM(), nullptr);
  EXPECT_EQ(JNI_OnLoad(jvm_->vm(), nullptr), JNI_VERSION_1_6);
  EXPECT_EQ(engine::Jni::javaVM(), jvm_->vm());
  ASSERT_NE(engine::Application::instance(), nullptr);
  engine::Application::instance()->initContextAttributes();
  EXPECT_EQ(engine::Application::contextAttributes().depth, 24);
}

TEST_F(AppNotificationsTest, DesktopEntryTakesTheVmFromTheHostsEnvironment) {
  engine::Jni::releaseJavaVM();
  launch();
  EXPECT_EQ(engine::Jni::javaVM(), jvm_->vm());
  EXPECT_EQ(recorded(), cancels({1, 2, 3, 5, 4})) << "the host is reached through that VM";
}

struct BackgroundCase {
  const char* name;
  long long foodSeconds;  // 0: no food out
  bool storedInvader;     // an away invader from an earlier move, 18:00 to 18:20
  std::vector<std::string> scheduled;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) {
  *os << c.name;
}

std::string scheduled(int id, long long delay, std::size_t textRow) {
  return "setLocalNotification " + std::to_string(id) + " " + std::to_string(delay) + " " +
         pushTexts()[textRow];
}

const std::vector<std::string>& reminders() {
  static const std::vector<std::string> calls = {scheduled(1, 86400, 0), scheduled(2, 2 * 86400, 1),
                                                 scheduled(3, 3 * 86400, 2)};
  return calls;
}

std::vector<std::string> remindersThen(std::vector<std::string> more) {
  std::vector<std::string> calls = reminders();
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

class BackgroundNotificationsTest : public AppNotificationsTest,
                                    public ::testing::WithParamInterface<BackgroundCase> {};

// Cats arrive at 13:00, 19:00, 18:10 and one arrived at 11:58; the away invader, when the food
// lasts, comes at 18:00 and leaves at 18:20. A food that runs out at 15:00 schedules no new
// invader, but one stored by an earlier move still counts.
TEST_P(BackgroundNotificationsTest, HandsOverWhatTheDatabaseHoldsAtThatMoment) {
  const BackgroundCase& c = GetParam();
  launch();
  const std::size_t atLaunch = recorded().size();
  if (c.foodSeconds > 0) {
    exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " + at(c.foodSeconds) + ");");
  }
  if (c.storedInvader) {
    exec(
        "INSERT INTO invasion (type, appearance_time, disappearance_time, number, kill_count, "
        "volume) VALUES (2, " +
        at(6 * 3600) + ", " + at(6 * 3600 + 1200) + ", 0, 0, 0);");
  }
  exec(std::string(kToyColumns) + toyRow(1, 1, 3600) + ", " + toyRow(2, 2, 7 * 3600) + ", " +
       toyRow(3, 3, 22200) + ", " + toyRow(4, 4, -120) + ";");

  harness->enterBackground();
  std::vector<std::string> calls = recorded();
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(atLaunch));
  EXPECT_EQ(calls, c.scheduled);

  // Coming back cancels nothing.
  const std::size_t atBackground = recorded().size();
  harness->enterForeground();
  harness->step();
  EXPECT_EQ(recorded().size(), atBackground);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackgroundNotificationsTest,
    ::testing::Values(
        BackgroundCase{"NoFood", 0, false, reminders()},
        BackgroundCase{"FoodForTenHours", 10 * 3600, false,
                       remindersThen({scheduled(5, 6 * 3600, 4), scheduled(4, 6 * 3600 + 1200, 3),
                                      scheduled(6, 3600, 5), scheduled(7, 22200, 5)})},
        BackgroundCase{"FoodForSixHours", 6 * 3600, false,
                       remindersThen({scheduled(4, 6 * 3600, 3)})},
        BackgroundCase{"FoodEndsBeforeAStoredInvaderLeaves", 3 * 3600, true,
                       remindersThen({scheduled(5, 6 * 3600, 4), scheduled(4, 3 * 3600, 3),
                                      scheduled(6, 3600, 5), scheduled(7, 22200, 5)})}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

}  // namespace

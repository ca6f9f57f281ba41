// The application object through the engine's own calls: the library entry,
// the surface attributes, the launch (settings, first use of the shared
// state, the splash), the move to the background (loop, sounds, the away
// invader) and the foreground rule (only an exact yard is replaced, at once,
// by a splash). The host calls themselves are checked against a real JVM in
// tests/app.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "Common.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Main.h"
#include "PurchaseCredit.h"
#include "ScreenFactory.h"
#include "Splash.h"
#include "TimeTravel.h"
#include "Tutorial.h"
#include "app/GameHarness.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/services/Audio.h"
#include "engine/services/PurchasePlugin.h"
#include "jni/LibraryEntry.h"
#include "support/StoreSeed.h"
#include "support/TempDir.h"

namespace {

using gametest::GameHarnessTest;
using gametest::HarnessSetUp;

// A yard in all but its exact class: the foreground rule must leave it alone.
class LookalikeYard : public Main {
 public:
  static LookalikeYard* create() { return ScreenFactory<LookalikeYard>::create(); }
  static engine::Scene* createScene() { return ScreenFactory<LookalikeYard>::createScene(); }
};

class GameApplicationTest : public GameHarnessTest {
 protected:
  // The application libraryInit made goes with the engine that calls it.
  void TearDown() override {
    harness.reset();
    delete engine::Application::instance();
  }

  // Runs the library entry as the host's load hook does and launches.
  void launch(std::function<void()> arrange = {}) {
    libraryInit(nullptr);
    HarnessSetUp setUp;
    setUp.application = engine::Application::instance();
    setUp.loadHook = std::move(arrange);
    boot(setUp);
  }

  // The engine's view of the application: the callbacks are all it calls.
  static engine::Application* app() { return engine::Application::instance(); }

  // A scene holding one plain layer: a menu screen as far as the foreground rule can tell.
  static engine::Scene* menuScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    return scene;
  }
};

TEST_F(GameApplicationTest, LibraryEntryLogsOnceAndRegistersTheApplication) {
  std::mutex mutex;
  std::vector<engine::LogRecord> records;
  engine::setLogSink([&](const engine::LogRecord& record) {
    std::lock_guard<std::mutex> lock(mutex);
    records.push_back(record);
  });
  ASSERT_EQ(engine::Application::instance(), nullptr);
  libraryInit(nullptr);
  engine::setLogSink(nullptr);

  EXPECT_NE(engine::Application::instance(), nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].platform);
  EXPECT_EQ(records[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(records[0].tag, "main");
  EXPECT_EQ(records[0].message, "libraryInit");
}

TEST_F(GameApplicationTest, SurfaceAttributes) {
  engine::Application::setContextAttributes({5, 6, 5, 0, 16, 0});
  libraryInit(nullptr);
  engine::Application::instance()->initContextAttributes();
  const engine::ContextAttributes attributes = engine::Application::contextAttributes();
  const std::array<std::pair<int, int>, 6> bits{{{attributes.red, 8},
                                                 {attributes.green, 8},
                                                 {attributes.blue, 8},
                                                 {attributes.alpha, 8},
                                                 {attributes.depth, 24},
                                                 {attributes.stencil, 8}}};
  for (std::size_t i = 0; i < bits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bits[i].first, bits[i].second);
  }
}

TEST_F(GameApplicationTest, FirstLaunchSetsUpTheEngineAndStartsTheSplash) {
  launch();
  engine::Director& director = engine::Director::instance();

  ASSERT_NE(harness->view(), nullptr);
  EXPECT_TRUE(harness->view()->isHeadless()) << "the host's view is kept, no window is made";
  EXPECT_FALSE(director.displayStats());
  EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
  EXPECT_EQ(director.designSize(), engine::Size(640, 1136));
  EXPECT_EQ(engine::FileUtils::instance().searchPaths(), std::vector<std::string>{"ui"});
  // Three areas in the test's master: no asset wider than their background decodes.
  EXPECT_EQ(director.textureCache().pictureLimit().width, 1920);
  EXPECT_EQ(director.textureCache().pictureLimit().height, 1136);
  ASSERT_TRUE(engine::testing::writePng(harness->assets().file("ui/too_wide.png"), 1921, 2,
                                        engine::Color4B::white()));
  EXPECT_EQ(director.textureCache().textureFor("too_wide.png"), nullptr);
  EXPECT_NE(director.textureCache().textureFor("background.png"), nullptr);
  // The store was started, with the screenless listener in place to take what it hands over.
  const auto calls = store.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "start");
  EXPECT_EQ(engine::PurchasePlugin::instance().listener(), &PurchaseCredit::instance());

  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.reload();  // what was flushed, not only what is in memory
  EXPECT_EQ(store.getInt("AppLaunchCount"), 1);
  EXPECT_TRUE(store.getBool("AppLauncFlag"));

  // The shared state was made: the database copied and the balances loaded.
  EXPECT_TRUE(engine::FileUtils::instance().exists(copyPath()));
  EXPECT_EQ(Common::getInstance()->normalCoins, 200);
  EXPECT_EQ(Common::getInstance()->goldenCoins, 0);

  const auto& music = engine::Audio::instance().preloadedMusic();
  EXPECT_NE(std::find(music.begin(), music.end(), "sound/bgm/bgm_main.mp3"), music.end());

  harness->step();
  EXPECT_TRUE(harness->sceneChildIs<Splash>(1));
}

TEST_F(GameApplicationTest, LaterLaunchCountsOnAndKeepsTheStoredDatabase) {
  launch([] {
    engine::KeyValueStore::instance().setInt("AppLaunchCount", 4);
    engine::KeyValueStore::instance().setBool("AppLauncFlag", false);
    engine::KeyValueStore::instance().flush();
    // A working copy from an earlier session, with its own balances.
    const std::string copy = engine::FileUtils::instance().writablePath() + "tasselfin.db";
    const std::string asset = engine::FileUtils::instance().assetRoot() + "db/tasselfin.db";
    engine::FileUtils::instance().writeAtomically(copy,
                                                  engine::FileUtils::instance().readAll(asset));
    gamedata::execOn(copy, "INSERT INTO coin (id, number) VALUES (1, 35), (2, 7);");
  });
  engine::KeyValueStore::instance().reload();
  EXPECT_EQ(engine::KeyValueStore::instance().getInt("AppLaunchCount"), 5);
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("AppLauncFlag"));
  EXPECT_EQ(Common::getInstance()->normalCoins, 35);
  EXPECT_EQ(Common::getInstance()->goldenCoins, 7);
}

TEST_F(GameApplicationTest, ALaunchCountAtItsLargestStaysThere) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  launch([] {
    engine::KeyValueStore::instance().setInt("AppLaunchCount", kLargest);
    engine::KeyValueStore::instance().flush();
  });
  engine::KeyValueStore::instance().reload();
  EXPECT_EQ(engine::KeyValueStore::instance().getInt("AppLaunchCount"), kLargest);
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndTheSounds) {
  launch();
  harness->step();
  engine::Director& director = engine::Director::instance();
  engine::Audio& audio = engine::Audio::instance();
  audio.playMusic("sound/bgm/bgm_main.mp3");

  app()->onEnterBackground();
  EXPECT_FALSE(director.isAnimating());
  EXPECT_EQ(audio.musicState(), engine::Audio::MusicState::Paused);
  EXPECT_TRUE(audio.effectsPaused());
  const auto frames = director.frameCount();
  harness->step();
  EXPECT_EQ(director.frameCount(), frames);

  app()->onEnterForeground();
  EXPECT_TRUE(director.isAnimating());
  EXPECT_EQ(audio.musicState(), engine::Audio::MusicState::Playing);
  EXPECT_FALSE(audio.effectsPaused());
  harness->step();
  EXPECT_GT(director.frameCount(), frames);
}

TEST_F(GameApplicationTest, BackgroundSchedulesTheAwayInvaderOnlyWhenTheFoodLasts) {
  struct Case {
    const char* name;
    long long foodSeconds;  // 0: no food out
    std::vector<std::vector<long long>> rows;
  };
  const long long noon = gamedata::utc(2026, 5, 10, 3, 0);  // 12:00 in JST-9
  const long long six = noon + 6 * 3600;
  launch();
  const std::array<Case, 3> cases{{
      {"no food", 0, {}},
      {"food for 10 hours", 10 * 3600, {{2, six, six + 1200, 0, 0, 0}}},
      {"food for 6 hours only", 6 * 3600, {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM invasion; DELETE FROM food_spot;");
    if (c.foodSeconds > 0) {
      exec("INSERT INTO food_spot (food_id, expiration_time) VALUES (1, " +
           std::to_string(noon + c.foodSeconds) + ");");
    }
    app()->onEnterBackground();
    EXPECT_EQ(query("SELECT type, appearance_time, disappearance_time, number, kill_count, volume "
                    "FROM invasion;"),
              c.rows);
    app()->onEnterForeground();
  }
}

TEST_F(GameApplicationTest, BackgroundDropsAPendingInYardInvader) {
  launch();
  const long long noon = gamedata::utc(2026, 5, 10, 3, 0);
  exec(
      "INSERT INTO invasion (type, appearance_time, disappearance_time, number, kill_count, "
      "volume) VALUES (1, " +
      std::to_string(noon + 600) + ", " + std::to_string(noon + 1800) + ", 0, 0, 0);");
  Common::getInstance()->currentInvasion = {1, 1, 0, 0, 0, 0, 0};
  app()->onEnterBackground();
  EXPECT_TRUE(query("SELECT id FROM invasion;").empty());
  EXPECT_TRUE(Common::getInstance()->currentInvasion.empty());
}

TEST_F(GameApplicationTest, ForegroundReplacesOnlyAnExactYardAtOnce) {
  struct Case {
    const char* name;
    std::function<engine::Scene*()> make;
    bool replaced;
  };
  const std::array<Case, 6> cases{{
      {"the yard", [] { return Main::createScene(); }, true},
      {"the tutorial, at the step it is on", [] { return Tutorial::createScene(); }, false},
      {"a menu screen", [] { return menuScene(); }, false},
      {"a class derived from the yard", [] { return LookalikeYard::createScene(); }, false},
      {"the time travel", [] { return TimeTravel::createScene(); }, false},
      {"a scene with only its camera", [] { return engine::Scene::create(); }, false},
  }};
  launch();
  harness->step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.make());
    const engine::Node* before = content();
    app()->onEnterBackground();
    app()->onEnterForeground();
    harness->step();
    EXPECT_FALSE(harness->transitionInProgress()) << "no fade either way";
    if (c.replaced) {
      EXPECT_TRUE(harness->sceneChildIs<Splash>(1));
    } else {
      EXPECT_EQ(content(), before);
    }
  }
}

TEST_F(GameApplicationTest, ForegroundLeavesAFadeToTheYardRunning) {
  // Past the first run, with the day's bonus taken: the splash fades to the yard.
  launch([] {
    DataControlUD::saveBool("TutorialCompleteFlag", true);
    DataControlSQL::getInstance()->createDB();
    gamedata::execOn(engine::FileUtils::instance().writablePath() + "tasselfin.db",
                     "INSERT INTO login (login_time) VALUES (" +
                         std::to_string(gamedata::utc(2026, 5, 10, 3, 0)) + ");");
  });
  harness->step();
  // The splash's own fade to the yard is under way.
  ASSERT_TRUE(harness->runUntil([this] { return harness->transitionInProgress(); }, 2.0f));
  harness->advance(0.25f);
  const engine::Scene* fade = harness->runningScene();
  app()->onEnterBackground();
  app()->onEnterForeground();
  harness->step();
  EXPECT_EQ(harness->runningScene(), fade);
  harness->advance(0.5f);
  EXPECT_TRUE(harness->sceneChildIs<Main>(1));
}

// What a purchase left with the store in an earlier session: the launch credits it before any
// purchase screen is built; when the database refuses, a return to the foreground tries again.
class GameApplicationStoreTest : public GameApplicationTest {
 protected:
  // Launches over a working copy with balances (35, 7) and a store folder holding an unfinished
  // purchase of the sack (33 golden coins); arrange runs last, inside the load hook.
  void launchWithUnfinishedSack(std::function<void()> arrange = {}) {
    launch([this, arrange] {
      const std::string copy = engine::FileUtils::instance().writablePath() + "tasselfin.db";
      const std::string asset = engine::FileUtils::instance().assetRoot() + "db/tasselfin.db";
      engine::FileUtils::instance().writeAtomically(copy,
                                                    engine::FileUtils::instance().readAll(asset));
      gamedata::execOn(copy, "INSERT INTO coin (id, number) VALUES (1, 35), (2, 7);");
      engine::FileUtils::instance().writeAtomically(
          engine::FileUtils::instance().assetRoot() + "csv/purchase.csv",
          "key,name,description,price_digits,amount_golden\n"
          "2,Sack of Gold,33 golden bonito,360,33\n");
      transaction_ = engine::testing::seedUnfinishedTransaction(
          storeDir_.path(), {"coin2", "tasselfin.coin_2", "360"});
      store.setFolder(storeDir_.path());
      if (arrange) arrange();
    });
    ASSERT_FALSE(transaction_.empty());
    ASSERT_TRUE(store.waitUntilIdle(std::chrono::seconds(10)));
  }

  long long storedGolden() const {
    const auto rows = query("SELECT number FROM coin WHERE id = 2;");
    return rows.empty() ? -1 : rows[0][0];
  }

  engine::testing::TempDir storeDir_;
  std::string transaction_;
};

TEST_F(GameApplicationStoreTest, AnUnfinishedPurchaseIsCreditedAtLaunchWithoutAPurchaseScreen) {
  launchWithUnfinishedSack();
  harness->step();
  EXPECT_TRUE(harness->sceneChildIs<Splash>(1));
  EXPECT_EQ(Common::getInstance()->goldenCoins, 40);
  EXPECT_EQ(storedGolden(), 40);
  EXPECT_TRUE(store.unfinished().empty());
  EXPECT_EQ(store.calls().back(), "finish " + transaction_);
}

TEST_F(GameApplicationStoreTest, ACreditRefusedAtLaunchIsTriedAgainOnReturnToTheForeground) {
  launchWithUnfinishedSack();
  // Another connection holds the write lock when the handed-over credit runs.
  engine::testing::SqliteDb holder = gamedata::openRaw(copyPath());
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(sqlite3_exec(holder.get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  harness->step();
  EXPECT_EQ(Common::getInstance()->goldenCoins, 7);
  EXPECT_EQ(store.unfinished().size(), 1u);

  app()->onEnterBackground();
  holder.reset();
  app()->onEnterForeground();
  ASSERT_TRUE(store.waitUntilIdle(std::chrono::seconds(10)));
  harness->step();
  EXPECT_EQ(Common::getInstance()->goldenCoins, 40);
  EXPECT_EQ(storedGolden(), 40);
  EXPECT_TRUE(store.unfinished().empty());
}

}  // namespace

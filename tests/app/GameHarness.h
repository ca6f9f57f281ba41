#pragma once
// A headless engine with the game's data behind it, for the tests of the
// application, the splash, the time travel and the yard: the harness's asset
// root gets the database asset, small masters and small pictures before any
// game code runs, the time zone is chosen per test, and raw SQLite access
// arranges and reads rows of the working copy. Owned by one test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DataFixture.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PurchasePlugin.h"
#include "engine/services/StandInStore.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace gametest {

// Width of the test's background picture: wider than one area, narrower than two.
constexpr int kBackgroundWidth = 900;

// Texts of master "push", rows 0 to 5.
inline const std::vector<std::string>& pushTexts() {
  static const std::vector<std::string> texts = {"Your cats miss you", "Two days without you",
                                                 "Three days away",    "The food is gone",
                                                 "A stray is coming",  "A cat is on its way"};
  return texts;
}

// Writes everything the game reads at launch and in the first screens under root (the asset
// folder); false when a file could not be written. A schema that does not run fails the test.
inline bool writeGameAssets(const std::string& root) {
  const auto write = [&root](const std::string& relative, const std::string& bytes) {
    const std::string path = root + relative;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!engine::FileUtils::instance().createDirectory(folder)) return false;
    return engine::FileUtils::instance().writeAtomically(path, bytes);
  };
  if (!write("db/.keep", "")) return false;
  gamedata::execOn(root + "db/tasselfin.db", gamedata::schemaText());
  std::string push = "id,text\n";
  for (std::size_t i = 0; i < pushTexts().size(); ++i) {
    push += std::to_string(i + 1) + "," + pushTexts()[i] + "\n";
  }
  using engine::testing::writePng;
  return write("csv/push.csv", push) &&
         write("csv/area.csv",
               "id,name,description,price_normal,price_golden\n"
               "1,Garden,g,0,0\n2,Porch,p,100,0\n3,Roof,r,0,10\n") &&
         writePng(root + "ui/bg_splash.png", 64, 64, {10, 120, 200, 255}) &&
         writePng(root + "ui/background.png", kBackgroundWidth, 1136, {30, 160, 40, 255}) &&
         writePng(root + "ui/white.png", 640, 1136, engine::Color4B::white()) &&
         writePng(root + "ui/bg_ad.png", 640, 100, {200, 50, 50, 255});
}

// Where a screen puts one of its pictures.
struct Placement {
  const char* picture;
  int z;
  engine::Vec2 anchor;
  engine::Vec2 position;
  int tag = engine::Node::kNoTag;
};

// Checks that node is a sprite showing the placement's picture where the placement says.
inline void expectPlaced(const engine::Node* node, const Placement& want) {
  SCOPED_TRACE(want.picture);
  const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pictureName(), want.picture);
  EXPECT_EQ(sprite->localZOrder(), want.z);
  EXPECT_EQ(sprite->anchorPoint(), want.anchor)
      << "anchor " << sprite->anchorPoint().x << ", " << sprite->anchorPoint().y;
  EXPECT_EQ(sprite->position(), want.position)
      << "position " << sprite->position().x << ", " << sprite->position().y;
  EXPECT_EQ(sprite->tag(), want.tag);
}

struct HarnessSetUp {
  // The application the harness drives (onLaunch included); null for none.
  engine::Application* application = nullptr;
  // Runs after the assets are written, as the host's load hook does.
  std::function<void()> loadHook;
  long long clockStart = gamedata::utc(2026, 5, 10, 3, 0);  // 12:00 in JST-9
};

class GameHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamedata::startGameAfresh();
    gamedata::useTimeZone("JST-9");
    // The store answers only when a test says so (completeWaiting, or auto-completion on).
    store.setAutoComplete(false);
    engine::PurchasePlugin::instance().setBackend(&store);
  }
  // The plugin must not keep the store past the test (after every TearDown).
  ~GameHarnessTest() override {
    engine::PurchasePlugin& plugin = engine::PurchasePlugin::instance();
    if (plugin.backend() == &store) plugin.setBackend(nullptr);
  }

  // Boots the headless engine over fresh game assets.
  void boot(HarnessSetUp setUp = {}) {
    engine::testing::HarnessOptions options;
    options.application = setUp.application;
    options.clockStart = setUp.clockStart;
    auto hook = setUp.loadHook;
    options.loadHook = [hook, this] {
      assetsWritten_ = writeGameAssets(engine::FileUtils::instance().assetRoot());
      if (hook) hook();
    };
    harness = std::make_unique<engine::testing::Harness>(options);
    ASSERT_TRUE(assetsWritten_);
    ASSERT_TRUE(harness->booted());
    // Without a launch, the search path it would set.
    if (setUp.application == nullptr) engine::FileUtils::instance().setSearchPaths({"ui"});
  }

  std::string copyPath() const { return harness->writable().file("tasselfin.db"); }

  // Runs statements on the working copy (made first when missing).
  void exec(const std::string& sql) const {
    DataControlSQL::getInstance();
    gamedata::execOn(copyPath(), sql);
  }

  // Every row of a query on the working copy, each value as a 64-bit integer.
  std::vector<std::vector<long long>> query(const std::string& sql) const {
    return gamedata::queryRows(copyPath(), sql);
  }

  // The layer of the running scene (child 1), or null.
  engine::Node* content() const { return harness->sceneChild(1); }

  // Puts the scene on display (in place of the running one, if any) and runs the frame it
  // enters in; a null scene fails the test.
  void show(engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    engine::Director& director = engine::Director::instance();
    if (director.runningScene() == nullptr) {
      director.runWithScene(scene);
    } else {
      director.replaceScene(scene);
    }
    harness->step();
  }

  // A new scene of Screen put on display; its layer, or null when it is not exactly a Screen.
  template <class Screen>
  Screen* enter() {
    show(Screen::createScene());
    return harness->sceneChildIs<Screen>(1) ? static_cast<Screen*>(content()) : nullptr;
  }

  std::unique_ptr<engine::testing::Harness> harness;
  // The purchase plugin's store, in memory unless a test gives it a folder.
  engine::StandInStore store;

 private:
  bool assetsWritten_ = false;
};

}  // namespace gametest

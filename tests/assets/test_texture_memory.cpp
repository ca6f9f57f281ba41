// Texture memory on the shipped pack: the yard, then every menu screen in
// turn with the yard between them, as a player tours the game. Each scene
// replacement lets go of the pictures of the screen that went, so the decoded
// pictures after the tour stay near the yard's own. The figures are printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Book.h"
#include "Classes/DataFixture.h"
#include "Common.h"
#include "Food.h"
#include "Gift.h"
#include "LoginEvent.h"
#include "Main.h"
#include "Purchase.h"
#include "ShopChild.h"
#include "ShopParent.h"
#include "Toy.h"
#include "assets/PackPaths.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

// Counts in units of 1024 * 1024, so 1572864 bytes give 1.5. Only the printed figures use it; the
// check compares raw bytes.
double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

class TextureMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamedata::startGameAfresh();
    gamedata::useTimeZone("UTC");
    engine::testing::HarnessOptions options;
    // The same second as the login row inserted below, so the player's recorded login falls at the
    // start of the clock.
    options.clockStart = 1800000000;
    // The whole pack under the harness's asset folder, before any game code reads it.
    options.loadHook = [this] {
      // With an error code the copy reports a failure instead of throwing out of the hook; the
      // flag carries the result to the assertion in SetUp.
      std::error_code error;
      std::filesystem::copy(assetcheck::packRoot(), engine::FileUtils::instance().assetRoot(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing,
                            error);
      copied_ = !error;
    };
    harness_ = std::make_unique<engine::testing::Harness>(options);
    // The flag starts false, so this also fails when the hook never ran. A fatal failure here
    // keeps the test body from running.
    ASSERT_TRUE(copied_) << "the pack at " << assetcheck::packRoot();
    ASSERT_TRUE(harness_->booted());
    engine::FileUtils::instance().setSearchPaths({"ui"});
    DataControlSQL::getInstance();
    gamedata::execOn(harness_->writable().file("tasselfin.db"),
                     "INSERT INTO area (id, number) VALUES (1, 1), (2, 2);"
                     "INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 1), (3, 1, 3);"
                     "INSERT INTO food_spot (food_id, expiration_time) VALUES (0, 0);"
                     "INSERT INTO coin (id, number) VALUES (1, 999999), (2, 99999);"
                     "INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES "
                     "(1, 1, 1, 20), (2, 1, 2, 1);"
                     "INSERT INTO chara (id, photo_id, treasure_flag) VALUES (1, 0, 1);"
                     "INSERT INTO login (login_time) VALUES (1800000000);");
  }

  void TearDown() override { harness_.reset(); }

  // Puts the scene on display and runs the frames it settles in; the cache's bytes then.
  std::size_t show(engine::Scene* scene) {
    // ASSERT_NE cannot be used in a function that returns a value, so a null scene is recorded as
    // a failure and gives 0 bytes.
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr) return 0;
    engine::Director& director = engine::Director::instance();
    // Only the first scene of a test starts the director; later ones take the place of the scene
    // on display.
    if (director.runningScene() == nullptr) {
      director.runWithScene(scene);
    } else {
      director.replaceScene(scene);
    }
    // The bytes are read after these frames, so pictures loaded or let go during them are counted.
    harness_->advance(0.5f);
    return director.textureCache().decodedBytes();
  }

  std::unique_ptr<engine::testing::Harness> harness_;

 private:
  bool copied_ = false;
};

TEST_F(TextureMemoryTest, AfterATourOfEveryScreenTheYardHoldsLittleMoreThanItsOwn) {
  const std::size_t yard = show(Main::createScene());
  // The yard's figure is the divisor of the ratio and the base of the limit, so zero would make
  // both meaningless.
  ASSERT_GT(yard, 0u);
  struct Screen {
    const char* name;
    std::function<engine::Scene*()> create;
  };
  // The category is set when the returned function runs, not when the tour is listed. Set at
  // listing time, all three shop screens would open with the last value, 3.
  const auto shop = [](int category) {
    return [category] {
      Common::getInstance()->shopCategory = category;
      return ShopChild::createScene();
    };
  };
  const std::vector<Screen> tour = {
      {"food", [] { return Food::createScene(); }},
      {"gifts", [] { return Gift::createScene(); }},
      {"toys", [] { return Toy::createScene(); }},
      {"shop", [] { return ShopParent::createScene(); }},
      {"shop: toys", shop(1)},
      {"shop: areas", shop(2)},
      {"shop: exchange", shop(3)},
      {"gold bonito", [] { return Purchase::createScene(); }},
      {"picture book", [] { return Book::createScene(); }},
      {"login bonus", [] { return LoginEvent::createScene(); }},
  };
  std::printf("texture memory: yard %.1f MB\n", megabytes(yard));
  std::size_t afterTour = yard;
  // A screen is created while the yard is still on display, and only when its turn comes, so the
  // tour never builds its scenes ahead.
  for (const Screen& screen : tour) {
    SCOPED_TRACE(screen.name);
    const std::size_t onScreen = show(screen.create());
    afterTour = show(Main::createScene());
    std::printf("texture memory: %-16s %.1f MB, back in the yard %.1f MB\n", screen.name,
                megabytes(onScreen), megabytes(afterTour));
  }
  std::printf("texture memory: after the tour %.1f MB, %.2f times the yard's\n",
              megabytes(afterTour), static_cast<double>(afterTour) / static_cast<double>(yard));
  // Only the last return to the yard is checked, so pictures that pile up over the tour count
  // together. A yard of 20 MB may end at 30 MB at most.
  EXPECT_LE(static_cast<double>(afterTour), 1.5 * static_cast<double>(yard));
}

}  // namespace

#pragma once
// The tutorial on the headless engine: the yard's harness (frame, popups,
// digits, font, foods, the yard's masters and pictures) with what the
// tutorial's copies draw on top (the shop's titles, category rows and footer,
// the toys' shop pictures, the instruction boards, pointers, triangle and spot
// button), no area owned and nothing stored. Helpers find the stage's nodes and
// walk the steps by tapping their live elements at design coordinates. Owned by
// one test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ShopFixture.h"
#include "Classes/YardFixture.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Tutorial.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace gametest {

inline const std::vector<TestPicture>& tutorialPictures() {
  static const std::vector<TestPicture> pictures = {
      {"tutorial1.png", 600, 480, {250, 250, 230, 255}},
      {"tutorial2.png", 600, 250, {250, 245, 230, 255}},
      {"tutorial3.png", 600, 250, {250, 240, 230, 255}},
      {"tutorial4.png", 600, 480, {250, 235, 230, 255}},
      {"tutorial5.png", 600, 250, {250, 230, 230, 255}},
      {"tutorial6.png", 600, 480, {250, 225, 230, 255}},
      {"tutorial7.png", 600, 480, {250, 220, 230, 255}},
      {"tutorial8.png", 600, 480, {250, 215, 230, 255}},
      {"yajirushi_upper.png", 50, 70, {240, 90, 90, 255}},
      {"yajirushi_lower.png", 50, 70, {240, 80, 80, 255}},
      {"triangle.png", 20, 16, {220, 90, 90, 255}},
      {"btn_space.png", 100, 40, {200, 200, 90, 255}},
      {"ttl_shop_1.png", 400, 60, {160, 90, 60, 255}},
  };
  return pictures;
}

class TutorialTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    bootMenus();
    const std::string root = engine::FileUtils::instance().assetRoot();
    ASSERT_TRUE(writeYardAssets(root));
    ASSERT_TRUE(writeShopAssets(root));
    for (const TestPicture& p : tutorialPictures()) {
      ASSERT_TRUE(engine::testing::writePng(root + "ui/" + p.name, p.width, p.height, p.color));
    }
    for (int i = 1; i <= 4; ++i) {
      ASSERT_TRUE(engine::testing::writePng(
          root + "ui/shop/shop_item_" + std::to_string(i) + ".png", 80, 80, {90, 90, 140, 255}));
    }
    setClock(kStart);
    // The store outlives a test in the process: a fresh install has none of these.
    for (const char* key : {"TutorialCompleteFlag", "SoundOffFlag", kSkipTutorialKey}) {
      DataControlUD::saveBool(key, false);
    }
    effects();
  }

  static constexpr long long kStart = 1800000000;

  Tutorial* tutorial() const { return dynamic_cast<Tutorial*>(content()); }
  engine::Node* stage() const {
    Tutorial* t = tutorial();
    return t == nullptr ? nullptr : t->childByTag(kTagTutorialStage);
  }
  // The stage's pointer (tag 1), or null; the test fails when there are two.
  engine::Sprite* pointer() const {
    engine::Node* s = stage();
    if (s == nullptr) return nullptr;
    int pointers = 0;
    for (engine::Node* child : s->children()) pointers += child->tag() == kTagTutorialPointer;
    EXPECT_LE(pointers, 1);
    return dynamic_cast<engine::Sprite*>(s->childByTag(kTagTutorialPointer));
  }
  // The popup layer (tag 2) on the stage, or null.
  engine::Node* popup() const {
    engine::Node* s = stage();
    return s == nullptr ? nullptr : s->childByTag(kTagPopup);
  }
  // Whether an instruction board (or any stage button) with the picture is on the stage.
  bool shows(const std::string& picture) const {
    return stage() != nullptr && !buttons(stage(), picture).empty();
  }
  engine::Button* onStage(const std::string& picture, std::size_t index = 0) const {
    const auto found =
        stage() == nullptr ? std::vector<engine::Button*>{} : buttons(stage(), picture);
    return index < found.size() ? found[index] : nullptr;
  }

  // The first label of a popup (its message), or empty.
  static std::string message(engine::Node* popup) {
    if (popup == nullptr) return "";
    const auto found = labels(popup);
    return found.empty() ? "" : found[0]->text();
  }

  Tutorial* start() { return enter<Tutorial>(); }

  // Taps the live element of each step from step 1 until step `last` is built (timed steps
  // waited for); the effects record starts empty after.
  void walkTo(int last) {
    if (last >= 2) tap(onStage("btn_footer_2.png"));
    if (last >= 3) tap(onStage("btn_list_shop1.png"));
    if (last >= 4) {
      tap(onStage("btn_buy.png"));
      tap(onStage("btn_yes.png"));
      tap(onStage("btn_close.png"));
    }
    if (last >= 5) tap(onStage("btn_setti.png"));
    if (last >= 6) {
      tap(onStage("btn_space.png"));
      harness->advance(1.05f);
    }
    if (last >= 7) tap(stage()->childByTag(kTagFoodSpotButton));
    if (last >= 8) {
      tap(onStage("btn_setti.png"));
      tap(onStage("btn_yes.png"));
    }
    if (last >= 9) {
      harness->advance(1.05f);
      tap(onStage("tutorial6.png"));
      tap(onStage("tutorial7.png"));
      harness->advance(2.05f);
    }
    effects();
  }
  // From step 9 built: waits for board 8 and taps it.
  void finalTap() {
    harness->advance(2.05f);
    tap(onStage("tutorial8.png"));
  }

  // Rows of the seven tables the last tap writes, each table's rows in its own order.
  std::vector<std::vector<long long>> seededRows() const {
    std::vector<std::vector<long long>> all;
    for (const char* sql :
         {"SELECT * FROM toy;", "SELECT * FROM chara;", "SELECT * FROM favorite;",
          "SELECT * FROM food_spot;", "SELECT * FROM area;", "SELECT * FROM coin;"}) {
      for (const auto& row : query(sql)) all.push_back(row);
    }
    return all;
  }
};

}  // namespace gametest

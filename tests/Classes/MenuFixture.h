#pragma once
// The headless engine with what the menu screens and the yard's overlays
// draw: the game assets of GameHarness plus the frame's and the popups'
// pictures (each a solid colour of a plausible size, so buttons can be hit
// and pixels told apart), digits of differing widths, the label font, and
// the masters "food" and "purchase". Helpers find buttons by picture and tap
// them at their centres, in design units. Owned by one test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/DataFixture.h"
#include "Common.h"
#include "app/GameHarness.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace gametest {

struct TestPicture {
  const char* name;
  int width;
  int height;
  engine::Color4B color;
};

// Width of the test digit d: each digit has its own, so a counter that aligned by widths would
// show it.
inline int digitWidth(int d) {
  return 18 + 2 * d;
}

inline const std::vector<TestPicture>& framePictures() {
  static const std::vector<TestPicture> pictures = {
      {"menu_background.png", 640, 1136, {240, 230, 200, 255}},
      {"header_main.png", 500, 80, {120, 80, 40, 255}},
      {"header_main_kakin.png", 390, 80, {150, 90, 30, 255}},
      {"btn_kakinplus.png", 60, 60, {250, 200, 0, 255}},
      {"ttl_food_setti.png", 400, 60, {90, 60, 160, 255}},
      {"ttl_kakin.png", 400, 60, {160, 60, 90, 255}},
      {"list_shop.png", 620, 150, {255, 250, 240, 255}},
      {"btn_footer_close.png", 200, 90, {60, 60, 200, 255}},
      {"bord1.png", 560, 520, {255, 255, 255, 255}},
      {"btn_yes.png", 160, 70, {40, 180, 40, 255}},
      {"btn_no.png", 160, 70, {200, 40, 40, 255}},
      {"btn_close.png", 160, 70, {40, 40, 200, 255}},
      {"btn_buy.png", 120, 56, {230, 120, 20, 255}},
      {"btn_setti.png", 120, 56, {20, 120, 230, 255}},
      {"food_shoji.png", 40, 30, {100, 100, 100, 255}},
      {"mugen.png", 40, 30, {100, 0, 100, 255}},
      {"icon_buy_nomal.png", 150, 36, {200, 200, 0, 255}},
      {"icon_buy_special.png", 150, 36, {0, 200, 200, 255}},
      {"kakin_en.png", 30, 30, {210, 170, 0, 255}},
      {"btn_food_setti.png", 120, 80, {90, 90, 30, 255}},
  };
  return pictures;
}

// Writes the frame's pictures, digits, food and pack pictures and the label font under root.
inline bool writeMenuAssets(const std::string& root) {
  using engine::testing::writePng;
  for (const TestPicture& p : framePictures()) {
    if (!writePng(root + "ui/" + p.name, p.width, p.height, p.color)) return false;
  }
  for (int d = 0; d <= 9; ++d) {
    const std::string digit = std::to_string(d);
    if (!writePng(root + "ui/number/number" + digit + ".png", digitWidth(d), 36, {0, 0, 0, 255}) ||
        !writePng(root + "ui/number/spnumber" + digit + ".png", digitWidth(d), 36,
                  {200, 160, 0, 255})) {
      return false;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    if (!writePng(root + "ui/food/food" + n + ".png", 200, 160, {180, 40, 40, 255}) ||
        !writePng(root + "ui/kakin" + n + ".png", 100, 100, {220, 180, 0, 255})) {
      return false;
    }
  }
  engine::FileUtils& files = engine::FileUtils::instance();
  const char* font = std::getenv("TASSELFIN_TEST_FONT");
  const std::string fontBytes = files.readAll(
      font != nullptr && *font != '\0' ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return !fontBytes.empty() && files.createDirectory(root + "ui/font") &&
         files.createDirectory(root + "plugin") &&
         files.writeAtomically(root + "ui/font/FOT-YurukaStd-UB.otf", fontBytes) &&
         files.writeAtomically(root + "csv/food.csv",
                               "id,name,description,price_normal,price_golden,units_per_purchase,"
                               "duration_minutes\n"
                               "1,Dried sardines,A handful of small fish,100,0,3,60\n"
                               "2,Tuna can,Rich and oily,0,5,1,120\n"
                               "3,Water bowl,Always there,0,0,1,30\n"
                               "4,Feast,Both prices,50,9,2,90\n") &&
         files.writeAtomically(root + "csv/purchase.csv",
                               "key,name,description,price_digits,amount_golden\n"
                               "1,Pouch of Gold,10 golden bonito,120,10\n"
                               "2,Sack of Gold,33 golden bonito,360,33\n"
                               "3,Crate of Gold,100 golden bonito,600,100\n") &&
         files.writeAtomically(root + "plugin/purchase.cfg",
                               "coin1,tasselfin.coin_1,120\n"
                               "coin2,tasselfin.coin_2,360\n"
                               "coin3,tasselfin.coin_3,600\n");
}

class MenuTest : public GameHarnessTest {
 protected:
  // Boots with the menu assets and a fresh Common over the new database.
  void bootMenus(long long clockStart = gamedata::utc(2026, 5, 10, 3, 0)) {
    HarnessSetUp setUp;
    setUp.clockStart = clockStart;
    setUp.loadHook = [this] {
      menuAssetsWritten_ = writeMenuAssets(engine::FileUtils::instance().assetRoot());
    };
    boot(setUp);
    ASSERT_TRUE(menuAssetsWritten_);
    resetCommon();
  }

  // Common as a fresh start over the working copy finds it.
  static Common* resetCommon() {
    DataControlSQL::getInstance()->createDB();
    Common* common = Common::getInstance();
    common->treasureQueue.clear();
    common->currentInvasion.clear();
    common->initialize();
    return common;
  }

  // Seeds both coin rows and loads them into Common.
  void setCoins(int normal, int golden) {
    exec("DELETE FROM coin; INSERT INTO coin (id, number) VALUES (1, " + std::to_string(normal) +
         "), (2, " + std::to_string(golden) + ");");
    Common::getInstance()->setCoins();
  }

  // The toy's row: number, spot_id, chara_id, anime_id, appearance_time, disappearance_time;
  // empty when the toy has none.
  std::vector<long long> toyRow(int id) const {
    const auto rows = query(
        "SELECT number, spot_id, chara_id, anime_id, appearance_time, disappearance_time "
        "FROM toy WHERE id = " +
        std::to_string(id));
    return rows.empty() ? std::vector<long long>{} : rows[0];
  }

  // Writes a file of the asset pack (a master, say) while the test runs; fails the test when
  // it cannot.
  static void writeAsset(const std::string& relative, const std::string& text) {
    engine::FileUtils& files = engine::FileUtils::instance();
    ASSERT_TRUE(files.writeAtomically(files.assetRoot() + relative, text)) << relative;
  }

  // The effects played since the last call, by base name ("se_kettei").
  static std::vector<std::string> effects() {
    engine::Audio& audio = engine::Audio::instance();
    std::vector<std::string> names;
    for (const std::string& path : audio.effectsPlayed()) {
      const std::size_t slash = path.rfind('/');
      const std::size_t dot = path.rfind('.');
      names.push_back(path.substr(slash + 1, dot - slash - 1));
    }
    audio.clearRecord();
    return names;
  }

  // Every button under root showing the picture, in drawing order.
  static std::vector<engine::Button*> buttons(engine::Node* root, const std::string& picture) {
    std::vector<engine::Button*> found;
    for (engine::Node* node : engine::testing::findNodes(root, [&picture](const engine::Node* n) {
           const auto* b = dynamic_cast<const engine::Button*>(n);
           return b != nullptr && b->normalPicture() == picture;
         })) {
      found.push_back(static_cast<engine::Button*>(node));
    }
    return found;
  }
  engine::Button* button(const std::string& picture, std::size_t index = 0) const {
    const auto found = buttons(harness->runningScene(), picture);
    return index < found.size() ? found[index] : nullptr;
  }

  // Every sprite directly under parent showing a picture whose name starts with prefix.
  static std::vector<engine::Sprite*> sprites(engine::Node* parent, const std::string& prefix) {
    std::vector<engine::Sprite*> found;
    if (parent == nullptr) return found;
    for (engine::Node* child : parent->children()) {
      auto* s = dynamic_cast<engine::Sprite*>(child);
      if (s != nullptr && s->pictureName().rfind(prefix, 0) == 0) found.push_back(s);
    }
    return found;
  }

  // Every label directly under parent, in drawing order.
  static std::vector<engine::Label*> labels(engine::Node* parent) {
    std::vector<engine::Label*> found;
    for (engine::Node* child : parent->children()) {
      if (auto* l = dynamic_cast<engine::Label*>(child)) found.push_back(l);
    }
    return found;
  }

  // The digits a counter shows, read from its sprites' picture names, leftmost first.
  static std::string digitsShown(const std::vector<engine::Sprite*>& digits) {
    std::vector<engine::Sprite*> ordered = digits;
    std::sort(ordered.begin(), ordered.end(), [](engine::Sprite* a, engine::Sprite* b) {
      return a->position().x < b->position().x;
    });
    std::string text;
    for (engine::Sprite* s : ordered) {
      const std::string& name = s->pictureName();
      const std::size_t dot = name.rfind('.');
      if (dot != std::string::npos && dot > 0) text += name[dot - 1];
    }
    return text;
  }

  // Taps the centre of the node; a null node fails the test.
  void tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness->tapNode(node);
  }

  // The scene a replacement installed in the last frames, once it is on display.
  template <class Screen>
  Screen* shown() const {
    return harness->sceneChildIs<Screen>(1) ? static_cast<Screen*>(content()) : nullptr;
  }

 private:
  bool menuAssetsWritten_ = false;
};

}  // namespace gametest

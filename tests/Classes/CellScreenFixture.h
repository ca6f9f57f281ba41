#pragma once
// The menu screens' harness with what the toy and gift screens draw on top
// of the frame: their titles and footer buttons, the cell picture, the toys'
// and cats' pictures and the masters "toy", "chara" and "anime". Helpers read
// a two-cell row's cells and the popups on the screen. Owned by one test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/MenuFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "support/Images.h"

namespace gametest {

inline const std::vector<TestPicture>& cellScreenPictures() {
  static const std::vector<TestPicture> pictures = {
      {"ttl_orei.png", 400, 60, {60, 160, 90, 255}},
      {"ttl_shop_1.png", 400, 60, {160, 90, 60, 255}},
      {"btn_footer_get.png", 200, 90, {230, 90, 160, 255}},
      {"btn_footer_2.png", 120, 120, {90, 200, 200, 255}},
      {"btn_kataduke.png", 120, 56, {230, 200, 20, 255}},
      {"list_zukan.png", 280, 280, {250, 240, 220, 255}},
  };
  return pictures;
}

// Toys 1 to 5 with spot types 1, 2, 3, 1, 3; cats 1 to 3; patterns 1 to 3 of toys 1, 1 and 3.
inline bool writeCellScreenAssets(const std::string& root) {
  using engine::testing::writePng;
  for (const TestPicture& p : cellScreenPictures()) {
    if (!writePng(root + "ui/" + p.name, p.width, p.height, p.color)) return false;
  }
  for (int i = 1; i <= 5; ++i) {
    if (!writePng(root + "ui/shop/shop_item_" + std::to_string(i) + ".png", 80, 80,
                  {static_cast<std::uint8_t>(40 * i), 90, 140, 255}) ||
        !writePng(root + "ui/anime/chara" + std::to_string(i) + "_eat1.png", 150, 120,
                  {120, static_cast<std::uint8_t>(40 * i), 60, 255})) {
      return false;
    }
  }
  engine::FileUtils& files = engine::FileUtils::instance();
  return files.writeAtomically(root + "csv/toy.csv",
                               "id,name,description,price_normal,price_golden,arrival_min_seconds,"
                               "arrival_max_seconds,spot_type\n"
                               "1,Cardboard Box,d,100,0,10,30,1\n"
                               "2,Feather Wand,d,150,0,0,60,2\n"
                               "3,Yarn Ball,d,0,5,30,30,3\n"
                               "4,Cosy Cushion,d,300,10,60,180,1\n"
                               "5,Wicker Bed,d,800,0,60,240,3\n") &&
         files.writeAtomically(root + "csv/chara.csv",
                               "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,"
                               "souvenir_id,gift_coin_rate\n"
                               "1,Mochi,p,a,b,10,1,12\n"
                               "2,Ginger,p,a,b,40,2,16\n"
                               "3,Pepper,p,a,b,60,3,18\n") &&
         files.writeAtomically(root + "csv/anime.csv",
                               "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,"
                               "stay_max_minutes\n"
                               "1,1,1,0,10,10,20\n"
                               "2,1,2,0,10,10,20\n"
                               "3,3,3,0,10,10,20\n");
}

class CellScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bootMenus();
    ASSERT_TRUE(writeCellScreenAssets(engine::FileUtils::instance().assetRoot()));
    effects();  // the record starts with the screen under test
  }

  engine::Layer* screenLayer() const { return dynamic_cast<engine::Layer*>(content()); }

  // The screen's item list, or null.
  engine::ListView* list() const {
    engine::Node* found = engine::testing::findNode(content(), [](const engine::Node* n) {
      return dynamic_cast<const engine::ListView*>(n) != nullptr;
    });
    return static_cast<engine::ListView*>(found);
  }
  engine::Layout* row(std::size_t index) const {
    engine::ListView* view = list();
    return view == nullptr ? nullptr : dynamic_cast<engine::Layout*>(view->itemAt(index));
  }

  // The cell backgrounds of a row, left to right.
  static std::vector<engine::Sprite*> cells(engine::Layout* row) {
    return sprites(row, "list_zukan.png");
  }

  // The popups (colour layers at z 1244) on the screen layer, in drawing order.
  std::vector<engine::ColorLayer*> popups() const {
    std::vector<engine::ColorLayer*> found;
    if (content() == nullptr) return found;
    for (engine::Node* child : content()->children()) {
      if (auto* layer = dynamic_cast<engine::ColorLayer*>(child)) found.push_back(layer);
    }
    return found;
  }
  // The message of a popup, or empty.
  static std::string message(engine::Node* popup) {
    if (popup == nullptr) return "";
    const auto found = labels(popup);
    return found.empty() ? "" : found[0]->text();
  }

  long long count(const std::string& table) const {
    const auto rows = query("SELECT COUNT(*) FROM " + table + ";");
    return rows.empty() ? -1 : rows[0][0];
  }
};

}  // namespace gametest

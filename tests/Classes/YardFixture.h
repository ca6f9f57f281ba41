#pragma once
// The yard on the headless engine over a real database copy: the menu
// screens' harness (frame and popup pictures, digits, font, foods) plus the
// masters and pictures that the yard reads (toys, spots, visit patterns, cats,
// header and footer buttons, badges), the fake wall clock set to readable
// times, and helpers that arrange `toy` and `food_spot` rows and find what the
// yard drew. Owned by one test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/MenuFixture.h"
#include "GameTypes.h"
#include "Main.h"
#include "app/GameHarness.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/ScrollView.h"
#include "support/Images.h"

namespace gametest {

// Toy 1 on spot 1 (arrivals 60 to 120 s), toy 2 on spot 2 (arrivals 0 to 0 s), toy 3 on spot 3
// (60 to 120 s); spots 1 and 4 stand at the same height. Pattern 7 is toy 3's only one.
inline constexpr const char* kToyMaster =
    "id,name,description,price_normal,price_golden,arrival_min_seconds,arrival_max_seconds,"
    "spot_type\n"
    "1,Box,d,100,0,60,120,1\n"
    "2,Wand,d,150,0,0,0,2\n"
    "3,Yarn,d,0,5,60,120,3\n"
    "4,Cushion,d,300,10,60,180,1\n";
inline constexpr const char* kSpotMaster =
    "id,area_id,x,y_from_top,spot_type\n"
    "1,1,150,840,1\n"
    "2,1,540,880,2\n"
    "3,1,250,620,3\n"
    "4,2,900,840,1\n";
inline constexpr const char* kAnimeMaster =
    "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
    "1,1,1,0,3,5,10\n"
    "2,1,2,0,1,5,10\n"
    "3,2,1,0,10,5,10\n"
    "4,2,2,2,10,5,10\n"
    "5,4,3,0,10,5,10\n"
    "6,4,1,3,10,5,10\n"
    "7,3,3,0,10,5,10\n";
inline constexpr const char* kCharaMaster =
    "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,souvenir_id,gift_coin_rate\n"
    "1,Tama,p,a,b,600,1,12\n"
    "2,Kuro,p,a,b,600,2,16\n"
    "3,Mike,p,a,b,600,3,18\n";
// The menus' food master holds food 3 as the unlimited one (both prices 0).
inline constexpr int kUnlimitedFood = 3;
inline constexpr float kFoodX = 380;
inline constexpr float kFoodYFromTop = 780;

class YardFixture : public MenuTest {
 protected:
  // Boots the engine with the menus' and the yard's masters and pictures, the clock at `now`;
  // area 1 is owned.
  void bootYard(long long now = 1000) {
    bootMenus();
    ASSERT_TRUE(writeYardAssets(engine::FileUtils::instance().assetRoot()));
    setClock(now);
    exec("INSERT INTO area (id, number) VALUES (1, 1);");
  }

  // Written after boot: nothing reads them before the first yard is built.
  static bool writeYardAssets(const std::string& root) {
    bool written = true;
    const auto write = [&root, &written](const std::string& relative, const std::string& bytes) {
      written = engine::FileUtils::instance().writeAtomically(root + relative, bytes) && written;
    };
    write("csv/toy.csv", kToyMaster);
    write("csv/toy_spot.csv", kSpotMaster);
    write("csv/anime.csv", kAnimeMaster);
    write("csv/chara.csv", kCharaMaster);
    write("csv/food_spot.csv", "x,y_from_top\n380,780\n");
    const auto picture = [&root, &written](const std::string& name, int w, int h,
                                           engine::Color4B color) {
      written = engine::testing::writePng(root + "ui/" + name, w, h, color) && written;
    };
    for (int id = 1; id <= 4; ++id) {
      const std::string n = std::to_string(id);
      picture("anime/chara" + n + "_eat1.png", 80, 60, {240, 140, 40, 255});
      picture("toy/toy_" + n + ".png", 60, 40, {90, 60, 200, 255});
      picture("btn_footer_" + n + ".png", 150, 110,
              {40, static_cast<std::uint8_t>(40 * id), 120, 255});
    }
    picture("btn_food_setti.png", 130, 74, {200, 200, 200, 255});
    picture("btn_food_setti_plus.png", 48, 48, {20, 200, 20, 255});
    picture("btn_camera_off.png", 64, 64, {20, 120, 220, 255});
    picture("btn_camera_on.png", 64, 64, {10, 60, 110, 255});
    picture("btn_sound_on.png", 64, 64, {20, 220, 120, 255});
    picture("btn_sound_off.png", 64, 64, {10, 110, 60, 255});
    picture("btn_footer_back.png", 260, 86, {100, 160, 220, 255});
    picture("btn_footer_closemini.png", 260, 86, {200, 180, 160, 255});
    picture("btn_footer_3_tsuti.png", 44, 44, {230, 60, 60, 255});
    picture("btn_footer_2keta.png", 89, 44, {230, 60, 60, 255});
    picture("number/number10over.png", 44, 30, {0, 0, 0, 255});
    picture("btn_space.png", 100, 60, {250, 250, 120, 255});
    picture("bg_huntsuccess1.png", 600, 700, {250, 220, 120, 255});
    picture("ttl_spget.png", 400, 60, {200, 80, 160, 255});
    for (int id = 1; id <= 3; ++id) {
      picture("spitem/spitem_" + std::to_string(id) + ".png", 100, 100, {60, 200, 200, 255});
    }
    return written;
  }

  void setClock(long long now) { engine::WallClock::setFake(static_cast<std::time_t>(now)); }

  void writeMaster(const std::string& name, const std::string& text) const {
    engine::FileUtils::instance().writeAtomically(
        engine::FileUtils::instance().assetRoot() + "csv/" + name + ".csv", text);
  }

  void setFoodSpot(int foodId, long long expiry) const {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (" +
         std::to_string(foodId) + ", " + std::to_string(expiry) + ");");
  }

  // A placed toy with its visit (cat 0, pattern 0 and times 0 for none).
  void placeToy(int toyId, int spotId, int charaId = 0, int animeId = 0, long long arrival = 0,
                long long leave = 0) const {
    exec(
        "INSERT OR REPLACE INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
        "disappearance_time) VALUES (" +
        std::to_string(toyId) + ", 1, " + std::to_string(spotId) + ", " + std::to_string(charaId) +
        ", " + std::to_string(animeId) + ", " + std::to_string(arrival) + ", " +
        std::to_string(leave) + ");");
  }

  // A cat already met, with its total stay.
  void meetChara(int charaId, long long stay = 0) const {
    exec("INSERT OR REPLACE INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (" +
         std::to_string(charaId) + ", 0, 0, " + std::to_string(stay) + ");");
  }

  // chara_id, anime_id, appearance_time, disappearance_time of the toy's row; empty when none.
  std::vector<long long> visitOf(int toyId) const {
    const auto rows = query(
        "SELECT chara_id, anime_id, appearance_time, disappearance_time FROM toy WHERE id = " +
        std::to_string(toyId) + ";");
    return rows.empty() ? std::vector<long long>{} : rows[0];
  }

  long long stayOf(int charaId) const {
    const auto rows =
        query("SELECT stay_time FROM chara WHERE id = " + std::to_string(charaId) + ";");
    return rows.empty() ? -1 : rows[0][0];
  }

  long long giftsOf(int charaId) const {
    return query("SELECT COUNT(*) FROM gift WHERE chara_id = " + std::to_string(charaId) +
                 ";")[0][0];
  }

  Main* enterYard() { return enter<Main>(); }

  // The popups and blocking layers on the yard layer (its colour layers), in drawing order.
  static std::vector<engine::ColorLayer*> overlays(Main* yard) {
    std::vector<engine::ColorLayer*> found;
    if (yard == nullptr) return found;
    for (engine::Node* child : yard->children()) {
      if (auto* layer = dynamic_cast<engine::ColorLayer*>(child)) found.push_back(layer);
    }
    return found;
  }

  static engine::ScrollView* scrollView(Main* yard) {
    return yard == nullptr ? nullptr
                           : dynamic_cast<engine::ScrollView*>(yard->childByTag(kTagScrollView));
  }
  // A node of the yard's container by tag, or null.
  static engine::Node* inYard(Main* yard, int tag) {
    engine::ScrollView* view = scrollView(yard);
    return view == nullptr ? nullptr : view->childByTag(tag);
  }
};

}  // namespace gametest

/*
 * Builds the list of pictures to look for from two sources: a hand-kept list of fixed names, and
 * numbered families filled from the masters. names() starts from fixedNames(), then adds
 * catPoses() for each cat row and the souvenir, toy, food, area and coin pack pictures. The
 * masters come through Common::getCSV, so the asset root has to be set before names() is called.
 * Nothing here opens a picture.
 */
#include "PictureInventory.h"

#include <set>

#include "Common.h"
#include "Masters.h"

namespace assetcheck {

std::vector<std::string> PictureInventory::fixedNames() {
  std::vector<std::string> n = {
      // splash, time travel, ad frame, yard
      "bg_splash.png", "white.png", "bg_ad.png", "background.png", "header_main.png",
      "btn_kakinplus.png", "btn_camera_off.png", "btn_camera_on.png", "btn_sound_on.png",
      "btn_sound_off.png", "btn_footer_back.png", "btn_footer_closemini.png",
      "btn_footer_3_tsuti.png", "btn_footer_2keta.png", "number/number10over.png",
      "btn_food_setti.png", "btn_food_setti_plus.png", "btn_space.png",
      // popups, souvenir, camera, invader
      "bord1.png", "btn_yes.png", "btn_no.png", "btn_close.png", "ttl_spget.png",
      "btn_capture_off.png", "btn_capture_on.png", "btn_footer_close.png", "satsuei.png",
      "camera_mono.png", "camera_all.png", "bord_photo_big.png", "btn_tweet.png",
      "effect_shougeki.png",
      // menu frame and screens
      "menu_background.png", "list_shop.png", "list_zukan.png", "ttl_food_setti.png",
      "ttl_orei.png", "ttl_shop.png", "ttl_kakin.png", "ttl_zukan.png", "food_shoji.png",
      "mugen.png", "icon_buy_nomal.png", "icon_buy_special.png", "btn_buy.png", "btn_setti.png",
      "btn_kataduke.png", "btn_change.png", "btn_footer_get.png", "loginbord.png", "recommend.png",
      "shop/shop_change_nomal.png", "shop/shop_change_sp.png", "header_main_kakin.png",
      "kakin_en.png",
      // picture book and album
      "list_zukan_noimage.png", "bord_photo2.png", "name_zukan.png", "bord_zukan.png",
      "btn_album.png", "bord_zukan_hatena.png", "bord_photo.png", "icon_photomain.png",
      "btn_photomain.png", "btn_delete.png", "bord2.png",
      // tutorial
      "yajirushi_upper.png", "yajirushi_lower.png", "triangle.png"};
  for (int i = 1; i <= 8; ++i) n.push_back("tutorial" + std::to_string(i) + ".png");
  for (int i = 1; i <= 4; ++i) n.push_back("btn_footer_" + std::to_string(i) + ".png");
  for (int i = 1; i <= 3; ++i) n.push_back("btn_list_shop" + std::to_string(i) + ".png");
  for (int i = 1; i <= 3; ++i) n.push_back("ttl_shop_" + std::to_string(i) + ".png");
  for (int i = 1; i <= 2; ++i) n.push_back("bg_huntsuccess" + std::to_string(i) + ".png");
  for (const char* pose : {"move1", "move2", "eat1", "eat2"})
    n.push_back(std::string("invader/") + pose + ".png");
  // Both digit fonts need all ten digits, which gives 20 names; number10over.png has no partner
  // and stands in the list above.
  for (int d = 0; d <= 9; ++d) {
    n.push_back("number/number" + std::to_string(d) + ".png");
    n.push_back("number/spnumber" + std::to_string(d) + ".png");
  }
  return n;
}

std::vector<std::string> PictureInventory::catPoses(int cat) {
  const std::string c = "anime/chara" + std::to_string(cat) + "_";
  return {c + "eat1.png", c + "eat2.png", c + "sleep.png", c + "move1.png", c + "move2.png"};
}

std::vector<std::string> PictureInventory::names() {
  std::vector<std::string> n = fixedNames();
  const CsvTable chara = Common::getCSV("chara");
  // A set, because cats may share a souvenir: two rows with souvenir 1 give one spitem_1.png.
  std::set<std::string> souvenirs;
  for (std::size_t r = 0; r < chara.size(); ++r) {
    // Cats are numbered by row position from 1, not by their id field, so two rows give chara1_
    // and chara2_, ten poses in all.
    for (const std::string& pose : catPoses(static_cast<int>(r) + 1)) n.push_back(pose);
    // The souvenir picture is named with the field as written.
    if (chara[r].size() > masters::Chara::kSouvenirId)
      souvenirs.insert(chara[r][masters::Chara::kSouvenirId]);
  }
  for (const std::string& s : souvenirs) n.push_back("spitem/spitem_" + s + ".png");
  // Only the row count matters from here to the areas. The pictures fit the ids as long as those
  // run 1, 2, 3 without a gap; a skipped id would not show in this list.
  const std::size_t toys = Common::getCSV("toy").size();
  for (std::size_t i = 1; i <= toys; ++i) {
    n.push_back("toy/toy_" + std::to_string(i) + ".png");
    n.push_back("shop/shop_item_" + std::to_string(i) + ".png");
  }
  const std::size_t foods = Common::getCSV("food").size();
  for (std::size_t i = 1; i <= foods; ++i) n.push_back("food/food" + std::to_string(i) + ".png");
  const std::size_t areas = Common::getCSV("area").size();
  for (std::size_t i = 1; i <= areas; ++i)
    n.push_back("shop/shop_area_" + std::to_string(i) + ".png");
  // Coin packs are named by their key field, not by position, so keys need not be consecutive. A
  // master with no data rows adds no name.
  for (const auto& row : Common::getCSV("purchase"))
    if (!row.empty()) n.push_back("kakin" + row[masters::Purchase::kKey] + ".png");
  return n;
}

}  // namespace assetcheck

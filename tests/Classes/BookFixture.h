#pragma once
// The picture book's test fixture: the menu screens' headless engine and
// assets plus the book's own pictures (at the shipped pack's sizes), the
// masters of cats, toys and souvenirs, photo rows with real PNG files in the
// writable folder, and the taps that open the card and the album at design
// coordinates. Owned by one test.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Book.h"
#include "Classes/MenuFixture.h"
#include "GameTypes.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace booktest {

using engine::Color4B;

inline constexpr float kW = 640;
inline constexpr float kH = 1136;
// Rows of the list: the list's top edge is at 0.83 H, rows are 0.27 H high, 10 apart.
inline constexpr float kListTop = kH * 0.83f;
inline constexpr float kRowHeight = kH * 0.27f;
inline constexpr float kRow0Y = kListTop - kRowHeight / 2;
inline constexpr float kRow1Y = kListTop - kRowHeight - 10 - kRowHeight / 2;
// The album's cells: centre (0.25 W or 0.75 W, 0.84 H - 220 r).
inline constexpr float kAlbumTop = kH * 0.84f;
// Photo files are the size of the camera's viewfinder picture.
inline constexpr int kPhotoW = 240;
inline constexpr int kPhotoH = 180;

inline const Color4B kPhotoRed{220, 30, 30, 255};
inline const Color4B kPhotoBlue{30, 30, 220, 255};
inline const Color4B kNoImageGrey{120, 120, 120, 255};
inline const Color4B kCellCream{250, 240, 200, 255};

struct Picture {
  const char* name;
  int width;
  int height;
  Color4B color;
};

// The book's pictures at the sizes of the shipped pack. The photo frames are see-through in the
// middle in the pack; here they are wholly so, which lets a pixel show the photo under them.
inline const std::array<Picture, 29> kPictures{{
    {"menu_background.png", 640, 1136, {240, 230, 210, 255}},
    {"header_main.png", 480, 74, {90, 60, 40, 255}},
    {"btn_kakinplus.png", 56, 56, {255, 200, 0, 255}},
    {"ttl_zukan.png", 360, 92, {200, 90, 60, 255}},
    {"btn_footer_close.png", 300, 86, {60, 60, 60, 255}},
    {"list_zukan.png", 300, 290, kCellCream},
    {"list_zukan_noimage.png", 240, 180, kNoImageGrey},
    {"bord_photo2.png", 252, 192, {0, 0, 0, 0}},
    {"name_zukan.png", 250, 44, {180, 140, 90, 255}},
    {"bord_zukan.png", 600, 800, {255, 250, 240, 255}},
    {"btn_album.png", 200, 80, {80, 160, 80, 255}},
    {"btn_close.png", 240, 80, {160, 80, 80, 255}},
    {"bord_zukan_hatena.png", 110, 110, {200, 200, 200, 255}},
    {"spitem/spitem_2.png", 110, 110, {250, 180, 0, 255}},
    {"bord_photo.png", 268, 204, {0, 0, 0, 0}},
    {"icon_photomain.png", 110, 36, {255, 0, 128, 255}},
    {"bord1.png", 560, 350, {255, 255, 255, 255}},
    {"bord_photo_big.png", 400, 300, {0, 0, 0, 0}},
    {"btn_photomain.png", 170, 70, {0, 128, 255, 255}},
    {"btn_tweet.png", 170, 70, {0, 200, 255, 255}},
    {"btn_delete.png", 170, 70, {255, 60, 60, 255}},
    {"bord2.png", 560, 300, {255, 255, 255, 255}},
    {"btn_yes.png", 220, 80, {0, 180, 0, 255}},
    {"btn_no.png", 220, 80, {180, 0, 0, 255}},
    {"number/number0.png", 24, 36, {0, 0, 0, 255}},
    {"number/number2.png", 24, 36, {0, 0, 0, 255}},
    {"number/spnumber0.png", 24, 36, {200, 150, 0, 255}},
    {"number/spnumber5.png", 24, 36, {200, 150, 0, 255}},
    {"bg_ad.png", 640, 90, {200, 50, 50, 255}},
}};

inline const char* kCatColumns =
    "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,souvenir_id,gift_coin_rate\n";

class BookTest : public gametest::MenuTest {
 protected:
  // Boots over the book's pictures and masters of `cats` cats (Cat1 ... CatN).
  void bootBook(int cats = 3) {
    bootMenus();
    for (const Picture& p : kPictures) {
      ASSERT_TRUE(engine::testing::writePng(asset("ui/") + p.name, p.width, p.height, p.color))
          << p.name;
    }
    // The card's second font: the same face as the frame's test font serves.
    engine::FileUtils& files = engine::FileUtils::instance();
    ASSERT_TRUE(files.writeAtomically(asset("ui/font/FOT-KurokaneStd-EB.otf"),
                                      files.readAll(asset("ui/font/FOT-YurukaStd-UB.otf"))));
    writeCats(cats);
    writeMaster("toy",
                "id,name,description,price_normal,price_golden,arrival_min_seconds,"
                "arrival_max_seconds,spot_type\n"
                "1,Box,d,0,0,0,0,1\n2,Wand,d,0,0,0,0,1\n3,Ball,d,0,0,0,0,1\n"
                "4,Yarn,d,0,0,0,0,1\n5,Tunnel,d,0,0,0,0,1\n");
    writeMaster("souvenir",
                "id,name,description\n1,Acorn,A shiny acorn.\n2,Ribbon,A red ribbon.\n");
    engine::Audio::instance().clearRecord();
  }

  static std::string asset(const std::string& relative) {
    return engine::FileUtils::instance().assetRoot() + relative;
  }

  static void writeMaster(const std::string& name, const std::string& text) {
    ASSERT_TRUE(engine::FileUtils::instance().createDirectory(asset("csv")));
    ASSERT_TRUE(engine::FileUtils::instance().writeAtomically(asset("csv/" + name + ".csv"), text));
  }

  // Cat i is "Cat<i>" with a souvenir after 120 minutes of stay; cat 2's souvenir is number 2.
  static void writeCats(int count) {
    std::string text = kCatColumns;
    for (int id = 1; id <= count; ++id) {
      const std::string n = std::to_string(id);
      text +=
          n + ",Cat" + n + ",Profile of " + n + ",Attr" + n + "a,Attr" + n + "b,120," + n + ",5\n";
    }
    writeMaster("chara", text);
  }

  void meet(int id, int photoId = 0, int treasure = 0, int stay = 0) const {
    exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (" +
         std::to_string(id) + ", " + std::to_string(photoId) + ", " + std::to_string(treasure) +
         ", " + std::to_string(stay) + ");");
  }

  std::string photoFile(int id) const {
    return harness->writable().file("screenshot_chara_" + std::to_string(id) + ".png");
  }

  // A photo row of the cat and its file (unless withFile is false).
  void takePhoto(int id, int charaId, Color4B color = kPhotoRed, bool withFile = true) const {
    exec("INSERT INTO photo (id, chara_id) VALUES (" + std::to_string(id) + ", " +
         std::to_string(charaId) + ");");
    if (withFile) {
      ASSERT_TRUE(engine::testing::writePng(photoFile(id), kPhotoW, kPhotoH, color));
    }
  }

  long long mainPhoto(int charaId) const {
    const auto rows = query("SELECT photo_id FROM chara WHERE id = " + std::to_string(charaId));
    return rows.empty() ? -1 : rows[0][0];
  }

  std::vector<long long> photoIds() const {
    std::vector<long long> ids;
    for (const auto& row : query("SELECT id FROM photo ORDER BY id")) ids.push_back(row[0]);
    return ids;
  }

  Book* openBook() { return enter<Book>(); }

  static engine::ListView* listOf(engine::Node* book) {
    return dynamic_cast<engine::ListView*>(engine::testing::findNode(
        book, [](const engine::Node* n) { return dynamic_cast<const engine::ListView*>(n); }));
  }

  // The book layer's popups (its children at z 1244), in the order they were added.
  static std::vector<engine::Node*> popups(engine::Node* book) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : book->children()) {
      if (child->localZOrder() == kZPopupLayer) found.push_back(child);
    }
    return found;
  }

  // The single popup on display; null (and a failure) when there is not exactly one.
  static engine::Node* onlyPopup(engine::Node* book) {
    const std::vector<engine::Node*> found = popups(book);
    EXPECT_EQ(found.size(), 1u);
    return found.size() == 1 ? found[0] : nullptr;
  }

  template <class T>
  static std::vector<T*> all(engine::Node* root) {
    std::vector<T*> typed;
    for (engine::Node* n : engine::testing::findNodes(
             root, [](const engine::Node* node) { return dynamic_cast<const T*>(node); })) {
      typed.push_back(static_cast<T*>(n));
    }
    return typed;
  }

  // Every label text of the subtree, in drawing order.
  static std::vector<std::string> texts(engine::Node* root) {
    std::vector<std::string> found;
    for (engine::Label* label : all<engine::Label>(root)) found.push_back(label->text());
    return found;
  }

  // The label of the subtree whose text is exactly text; null when none.
  static engine::Label* labelWithText(engine::Node* root, const std::string& text) {
    for (engine::Label* label : all<engine::Label>(root)) {
      if (label->text() == text) return label;
    }
    return nullptr;
  }

  static engine::Button* onlyButton(engine::Node* root, const std::string& picture) {
    const std::vector<engine::Button*> found = buttons(root, picture);
    EXPECT_EQ(found.size(), 1u) << picture;
    return found.empty() ? nullptr : found[0];
  }

  static std::vector<engine::Sprite*> spritesIn(engine::Node* root, const std::string& picture) {
    std::vector<engine::Sprite*> found;
    for (engine::Sprite* sprite : all<engine::Sprite>(root)) {
      if (sprite->pictureName() == picture) found.push_back(sprite);
    }
    return found;
  }

  static std::vector<std::string> effects() {
    std::vector<std::string> names;
    for (const std::string& path : engine::Audio::instance().effectsPlayed()) {
      const std::size_t slash = path.rfind('/');
      const std::size_t dot = path.rfind('.');
      names.push_back(path.substr(slash + 1, dot - slash - 1));
    }
    return names;
  }

  // The album cell centre n (0 to 7).
  static engine::Vec2 albumCell(int n) {
    return {n % 2 == 0 ? kW * 0.25f : kW * 0.75f, kAlbumTop - 220.0f * static_cast<float>(n / 2)};
  }

  // Opens the book, the card of the cat in the first list cell, and its album.
  Book* openAlbumOfFirstCat() {
    Book* book = openBook();
    if (book == nullptr) return nullptr;
    harness->tap(kW * 0.25f, kRow0Y);
    harness->tap(kW * 0.795f, kH * 0.8f);
    return book;
  }
};

}  // namespace booktest

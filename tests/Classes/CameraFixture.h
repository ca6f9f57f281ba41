#pragma once
// The yard's camera on the headless engine over a real database: the yard's
// fixture plus the camera's pictures, a background with a pattern (each pixel
// tells where it is, and one band is half see-through) so that a photo can be
// matched pixel by pixel with the yard it was taken of, two cats present
// (cat 1 at the box on spot 1, cat 3 at the yarn on spot 3) and one still to
// come (cat 2 at the wand), and helpers that find the camera's nodes, popups
// and photo files. Owned by one test.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "GameTypes.h"
#include "Main.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlHandle.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace cameratest {

using engine::Color4B;

inline constexpr float kW = 640;
inline constexpr float kH = 1136;
inline constexpr long long kNow = 1000;

// The viewfinder picture's size, as in the shipped pack.
inline constexpr int kFinderW = 240;
inline constexpr int kFinderH = 180;
// Cat 1 stands at (150, 296 + 10) on spot 1; its scope button and viewfinder at (150, 326).
inline constexpr float kCat1X = 150;
inline constexpr float kCat1ScopeY = 296 + 30;
// Cat 3, taller than the scope button, stands at (250, 516 + 10) on spot 3; its scope button at
// (250, 576), and its head (y 620 to 646) stays out from under it.
inline constexpr float kCat3X = 250;
inline constexpr float kCat3ScopeY = 516 + 60;
inline constexpr float kCat3HeadY = 635;
// Pattern ids of the visits.
inline constexpr int kAnime1 = 1;
inline constexpr int kAnime3 = 7;
inline constexpr int kAnime2 = 4;

inline const Color4B kCat1Colour{240, 140, 40, 255};
inline const Color4B kCat3Colour{200, 60, 160, 255};
inline const Color4B kToyColour{90, 60, 200, 255};
inline const Color4B kShutterColour{250, 0, 250, 255};
inline const Color4B kCloseColour{60, 60, 200, 255};
inline const Color4B kAdColour{200, 50, 50, 255};

inline constexpr int kBackgroundW = 900;
// Columns of the background drawn at half opacity.
inline constexpr int kHalfBandFrom = 30;
inline constexpr int kHalfBandTo = 50;

// The background's pixel at column x, row y from the top.
inline Color4B backgroundAt(int x, int y) {
  const bool half = x >= kHalfBandFrom && x < kHalfBandTo;
  return {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), 100,
          static_cast<std::uint8_t>(half ? 128 : 255)};
}

inline bool writePatternPng(const std::string& path, int width, int height) {
  engine::SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      const Color4B c = backgroundAt(x, y);
      std::uint8_t* p = row + 4 * x;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

class CameraTest : public gametest::YardFixture {
 protected:
  // The yard's boot with the camera's pictures, food out, the three visits, the clock at kNow.
  void bootCamera() {
    bootYard(kNow);
    const std::string ui = engine::FileUtils::instance().assetRoot() + "ui/";
    using engine::testing::writePng;
    ASSERT_TRUE(writePatternPng(ui + "background.png", kBackgroundW, 1136));
    ASSERT_TRUE(writePng(ui + "anime/chara3_eat1.png", 80, 120, kCat3Colour));
    ASSERT_TRUE(writePng(ui + "btn_capture_off.png", 78, 64, {250, 100, 0, 255}));
    ASSERT_TRUE(writePng(ui + "btn_capture_on.png", 78, 64, {125, 50, 0, 255}));
    ASSERT_TRUE(writePng(ui + "satsuei.png", 84, 84, {255, 255, 0, 255}));
    // See-through, so that the yard under the viewfinder and the photo in its frame show.
    ASSERT_TRUE(writePng(ui + "camera_mono.png", kFinderW, kFinderH, {0, 0, 0, 0}));
    ASSERT_TRUE(writePng(ui + "bord_photo_big.png", 400, 300, {0, 0, 0, 0}));
    ASSERT_TRUE(writePng(ui + "camera_all.png", 600, 900, kShutterColour));
    ASSERT_TRUE(writePng(ui + "btn_tweet.png", 170, 70, {0, 200, 255, 255}));
    setFoodSpot(1, kNow + 3600);
    placeToy(1, 1, 1, kAnime1, kNow - 60, kNow + 600);
    placeToy(3, 3, 3, kAnime3, kNow - 60, kNow + 600);
    placeToy(2, 2, 2, kAnime2, kNow + 300, kNow + 900);
  }

  // The yard on display, without the idle animations, which would move the cats between a
  // look at the yard and the photo of it.
  Main* enterCameraYard() {
    Main* yard = enterYard();
    if (yard != nullptr) yard->unschedule("updateChara");
    effects();
    return yard;
  }

  engine::Button* headerCamera(Main* yard) const {
    const auto found = buttons(yard->childByTag(kTagHeader), "btn_camera_off.png");
    return found.empty() ? nullptr : found[0];
  }

  // The camera overlays of the yard: see-through colour layers without a touch guard.
  static std::vector<engine::ColorLayer*> overlays(Main* yard) {
    std::vector<engine::ColorLayer*> found;
    for (engine::Node* child : yard->children()) {
      auto* layer = dynamic_cast<engine::ColorLayer*>(child);
      if (layer != nullptr && layer->opacity() == 0 && layer->touchListeners().empty()) {
        found.push_back(layer);
      }
    }
    return found;
  }
  // The dim layers of the yard's popups.
  static std::vector<engine::ColorLayer*> popups(Main* yard) {
    std::vector<engine::ColorLayer*> found;
    for (engine::Node* child : yard->children()) {
      auto* layer = dynamic_cast<engine::ColorLayer*>(child);
      if (layer != nullptr && layer->opacity() == 128) found.push_back(layer);
    }
    return found;
  }
  // The blocking layers: see-through with a touch guard.
  static std::size_t blockingLayers(Main* yard) {
    std::size_t n = 0;
    for (engine::Node* child : yard->children()) {
      auto* layer = dynamic_cast<engine::ColorLayer*>(child);
      if (layer != nullptr && layer->opacity() == 0 && !layer->touchListeners().empty()) ++n;
    }
    return n;
  }
  static std::string messageOf(engine::Node* popup) {
    for (engine::Label* label : labels(popup)) return label->text();
    return "";
  }
  // The picture a popup shows in its frame (the sprite that is not the board or the frame).
  static engine::Sprite* popupPicture(engine::Node* popup) {
    for (engine::Node* child : popup->children()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite != nullptr && sprite->pictureName() != "bord1.png" &&
          sprite->pictureName() != "bord_photo_big.png") {
        return sprite;
      }
    }
    return nullptr;
  }

  static std::string photoFile(int id) {
    return engine::FileUtils::instance().writablePath() + "screenshot_chara_" + std::to_string(id) +
           ".png";
  }
  static std::string yardPictureFile() {
    return engine::FileUtils::instance().writablePath() + "screenshot.png";
  }
  static bool exists(const std::string& path) { return engine::FileUtils::instance().exists(path); }

  // Photo rows as (id, chara_id), by id.
  std::vector<std::vector<long long>> photoRows() const {
    return query("SELECT id, chara_id FROM photo ORDER BY id");
  }
  long long mainPhoto(int charaId) const {
    const auto rows = query("SELECT photo_id FROM chara WHERE id = " + std::to_string(charaId));
    return rows.empty() ? -1 : rows[0][0];
  }
  void storePhotos(int charaId, const std::vector<int>& ids) const {
    for (int id : ids) {
      exec("INSERT INTO photo (id, chara_id) VALUES (" + std::to_string(id) + ", " +
           std::to_string(charaId) + ");");
    }
  }

  // Taps the header's camera button, then cat 1's scope button: the viewfinder on cat 1.
  void aimAtCat1(Main* yard) {
    tap(headerCamera(yard));
    tap(inYard(yard, kTagScopeBase + kAnime1));
  }
  // Taps the viewfinder on the cat and runs the frame in which the photo is saved.
  void shoot(Main* yard, int animeId) {
    tap(inYard(yard, kTagViewfinderBase + animeId));
    harness->step();
  }
  // Taps the button of the topmost popup showing the picture.
  void tapInPopup(Main* yard, const std::string& picture) {
    const auto open = popups(yard);
    ASSERT_FALSE(open.empty());
    const auto found = buttons(open.back(), picture);
    ASSERT_FALSE(found.empty()) << picture;
    tap(found[0]);
  }
};

}  // namespace cameratest

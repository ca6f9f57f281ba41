// The yard's one-cat camera on the headless engine and a real database:
// the header button and the cat tap that open it, the scope buttons over the
// cats present only, the single viewfinder, the photo rendered from cat, toy
// and background (read back and matched with the yard's pixels), its id,
// keep and decline, the main photo, the eighth-photo limit, and the shots
// refused when the photo id cannot be known.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/CameraFixture.h"
#include "engine/platform/FileUtils.h"
#include "support/FileSizeLimit.h"
#include "support/Images.h"

namespace {

using namespace cameratest;
using engine::testing::pngPixel;
using engine::testing::pngSize;

// Cat 1's viewfinder rectangle: its lower-left corner in the yard.
constexpr float kFinderLeft = kCat1X - kFinderW / 2.0f;
constexpr float kFinderBottom = kCat1ScopeY - kFinderH / 2.0f;

// The yard's design point under a photo pixel (x, y from the top) of cat 1's viewfinder.
engine::Vec2 yardPointOfPhoto(int x, int y) {
  return {kFinderLeft + static_cast<float>(x) + 0.5f,
          kFinderBottom + static_cast<float>(kFinderH - y) - 0.5f};
}

void expectColour(Color4B got, Color4B want) {
  EXPECT_EQ(got, want) << "got " << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                       << int(got.a);
}

class MainCameraCatTest : public CameraTest {
 protected:
  static void expectModeButton(engine::Node* overlay, const char* picture, float x, bool current) {
    SCOPED_TRACE(picture);
    const auto found = buttons(overlay, picture);
    ASSERT_EQ(found.size(), 1u);
    engine::Button* button = found[0];
    EXPECT_EQ(button->position(), engine::Vec2(kW * x, kH * 0.965f));
    EXPECT_EQ(button->localZOrder(), kZCameraButtons);
    EXPECT_EQ(button->isHighlighted(), current);
    EXPECT_EQ(button->isEnabled(), !current);
  }
};

TEST_F(MainCameraCatTest, HeaderButtonOpensScopeButtonsOverTheCatsPresentOnly) {
  bootCamera();
  exec("INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 5);");
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  tap(headerCamera(yard));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});

  for (int tag : std::array<int, 4>{kTagHeader, kTagFooterFirst, kTagFooterLast, kTagGiftBadge}) {
    EXPECT_EQ(yard->childByTag(tag), nullptr) << tag;
  }
  EXPECT_NE(yard->childByTag(kTagAdFrame), nullptr) << "the ad frame stays";
  const auto overlay = overlays(yard);
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0]->localZOrder(), kZPopupLayer);
  EXPECT_EQ(overlay[0]->contentSize(), engine::Size(kW, kH));
  expectModeButton(overlay[0], "btn_camera_off.png", 0.06f, true);
  expectModeButton(overlay[0], "btn_capture_off.png", 0.17f, false);
  const auto close = buttons(overlay[0], "btn_footer_close.png");
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0]->position(), engine::Vec2(kW * 0.5f, kH * 0.12f));

  struct Scope {
    int animeId;
    float x;
    float y;
  };
  for (const Scope& s :
       {Scope{kAnime1, kCat1X, kCat1ScopeY}, Scope{kAnime3, kCat3X, kCat3ScopeY}}) {
    SCOPED_TRACE(s.animeId);
    auto* scope = dynamic_cast<engine::Button*>(inYard(yard, kTagScopeBase + s.animeId));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->normalPicture(), "satsuei.png");
    EXPECT_EQ(scope->position(), engine::Vec2(s.x, s.y));
    EXPECT_EQ(scope->localZOrder(), kZPopupContent);
  }
  EXPECT_EQ(inYard(yard, kTagScopeBase + kAnime2), nullptr) << "cat 2 has not arrived";
  EXPECT_EQ(inYard(yard, kTagViewfinderBase + kAnime1), nullptr);

  // The cats stay touchable under the overlay; the close button is the way out.
  EXPECT_EQ(harness->whoWouldClaimNode(kCat3X, kCat3HeadY), inYard(yard, kTagCharaBase + kAnime3));
  tap(close[0]);
  harness->step();
  Main* fresh = shown<Main>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, yard);
  EXPECT_NE(fresh->childByTag(kTagHeader), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
}

TEST_F(MainCameraCatTest, AScopeTapPutsTheOneViewfinderOnItsCat) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  engine::Node* scope1 = inYard(yard, kTagScopeBase + kAnime1);
  auto* finder1 = dynamic_cast<engine::Button*>(inYard(yard, kTagViewfinderBase + kAnime1));
  ASSERT_NE(finder1, nullptr);
  EXPECT_EQ(finder1->normalPicture(), "camera_mono.png");
  EXPECT_EQ(finder1->position(), scope1->position());
  EXPECT_EQ(finder1->localZOrder(), kZPopupContent);
  EXPECT_FALSE(scope1->isVisible());

  tap(inYard(yard, kTagScopeBase + kAnime3));
  EXPECT_TRUE(scope1->isVisible());
  EXPECT_EQ(inYard(yard, kTagViewfinderBase + kAnime1), nullptr);
  ASSERT_NE(inYard(yard, kTagViewfinderBase + kAnime3), nullptr);
  EXPECT_FALSE(inYard(yard, kTagScopeBase + kAnime3)->isVisible());
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_kettei", "se_kettei"}));
}

TEST_F(MainCameraCatTest, ACatTapOpensTheCameraOnThatCatAndAgainOnAnother) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  tap(inYard(yard, kTagCharaBase + kAnime1));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_nakigoe"});
  EXPECT_EQ(yard->childByTag(kTagHeader), nullptr);
  ASSERT_EQ(overlays(yard).size(), 1u);
  EXPECT_NE(inYard(yard, kTagViewfinderBase + kAnime1), nullptr);
  EXPECT_FALSE(inYard(yard, kTagScopeBase + kAnime1)->isVisible());

  // Another cat tapped in the open camera: one overlay, one viewfinder, now on that cat.
  ASSERT_EQ(harness->whoWouldClaimNode(kCat3X, kCat3HeadY), inYard(yard, kTagCharaBase + kAnime3));
  harness->tap(kCat3X, kCat3HeadY);
  EXPECT_EQ(overlays(yard).size(), 1u);
  EXPECT_EQ(inYard(yard, kTagViewfinderBase + kAnime1), nullptr);
  EXPECT_NE(inYard(yard, kTagViewfinderBase + kAnime3), nullptr);
  std::size_t scopes = 0;
  for (engine::Node* child : scrollView(yard)->innerContainer()->children()) {
    if (child->tag() == kTagScopeBase + kAnime1 || child->tag() == kTagScopeBase + kAnime3) {
      ++scopes;
    }
  }
  EXPECT_EQ(scopes, 2u);
}

TEST_F(MainCameraCatTest, ACatWhoseVisitChangedUnderItsTapLeavesTheCameraOpenWithoutViewfinder) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  harness->touchBegan(0, kCat1X, 340);
  harness->step();
  // The visit goes while the finger is down; the food stays out.
  exec(
      "UPDATE toy SET chara_id = 0, anime_id = 0, appearance_time = 0, disappearance_time = 0 "
      "WHERE id = 1;");
  harness->touchEnded(0, kCat1X, 340);
  harness->step();
  ASSERT_EQ(overlays(yard).size(), 1u) << "the camera is open";
  EXPECT_EQ(inYard(yard, kTagScopeBase + kAnime1), nullptr);
  EXPECT_EQ(inYard(yard, kTagViewfinderBase + kAnime1), nullptr);
  EXPECT_NE(inYard(yard, kTagScopeBase + kAnime3), nullptr);
  tap(buttons(overlays(yard)[0], "btn_footer_close.png").at(0));
  harness->step();
  EXPECT_NE(shown<Main>(), nullptr);
}

TEST_F(MainCameraCatTest, ThePhotoIsTheYardUnderTheViewfinderWithTheToyAtItsFoot) {
  bootCamera();
  storePhotos(2, {1, 2, 5});
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  // The yard as it is drawn, before the camera covers anything.
  const std::array<std::array<int, 2>, 4> bare{{{30, 5}, {200, 20}, {239, 179}, {60, 100}}};
  std::vector<Color4B> yardPixels;
  for (const auto& p : bare) {
    const engine::Vec2 at = yardPointOfPhoto(p[0], p[1]);
    yardPixels.push_back(harness->pixelAtDesign(at.x, at.y));
  }
  const engine::Vec2 catAbove = yardPointOfPhoto(120, 55);
  const Color4B catInYard = harness->pixelAtDesign(catAbove.x, catAbove.y);
  expectColour(catInYard, kCat1Colour);

  aimAtCat1(yard);
  engine::Node* cat = inYard(yard, kTagCharaBase + kAnime1);
  engine::Node* toy = inYard(yard, kTagToyBase + 1);
  const engine::Vec2 catAt = cat->position();
  const engine::Vec2 toyAt = toy->position();
  effects();
  shoot(yard, kAnime1);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_camera"});

  const std::string file = photoFile(6);
  ASSERT_TRUE(exists(file)) << "photos 1, 2 and 5 are stored: the next id is 6";
  EXPECT_FALSE(exists(photoFile(3)));
  EXPECT_EQ(pngSize(file), engine::Size(kFinderW, kFinderH));
  for (std::size_t i = 0; i < bare.size(); ++i) {
    SCOPED_TRACE(i);
    const int x = bare[i][0];
    const int y = bare[i][1];
    expectColour(pngPixel(file, x, y), yardPixels[i]);
    expectColour(pngPixel(file, x, y),
                 backgroundAt(static_cast<int>(kFinderLeft) + x,
                              static_cast<int>(kH - kFinderBottom - kFinderH) + y));
  }
  expectColour(pngPixel(file, 120, 55), catInYard);
  // Where the toy stood over the cat in the yard the photo shows the cat: the toy stands at the
  // middle of the photo's bottom edge.
  expectColour(pngPixel(file, 120, 95), kCat1Colour);
  expectColour(pngPixel(file, 120, 170), kToyColour);
  // Straight alpha: the half see-through band keeps its colour and its alpha (the blend rounds
  // by one); over black, or premultiplied, its colour would be halved.
  const Color4B half = pngPixel(file, 10, 20);
  const Color4B band = backgroundAt(static_cast<int>(kFinderLeft) + 10,
                                    static_cast<int>(kH - kFinderBottom - kFinderH) + 20);
  EXPECT_NEAR(half.r, band.r, 1);
  EXPECT_NEAR(half.g, band.g, 1);
  EXPECT_NEAR(half.b, band.b, 1);
  EXPECT_NEAR(half.a, band.a, 1);

  EXPECT_TRUE(cat->isVisible());
  EXPECT_TRUE(toy->isVisible());
  EXPECT_EQ(cat->position(), catAt);
  EXPECT_EQ(toy->position(), toyAt);
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(messageOf(open[0]), "Do you want to save this photo to the album?");
  engine::Sprite* shown = popupPicture(open[0]);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pictureName(), file);
  EXPECT_EQ(shown->position(), engine::Vec2(kW * 0.5f, kH * 0.725f));
  EXPECT_FLOAT_EQ(shown->scale(), 0.95f * 300 / kFinderH);
  EXPECT_NE(inYard(yard, kTagViewfinderBase + kAnime1), nullptr) << "the viewfinder stays";
}

TEST_F(MainCameraCatTest, KeepingMakesTheFirstPhotoTheMainOneAndOpensTheResult) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  shoot(yard, kAnime1);
  ASSERT_TRUE(exists(photoFile(1))) << "no photo at all: the number is 1";
  effects();
  tapInPopup(yard, "btn_yes.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(photoRows(), (std::vector<std::vector<long long>>{{1, 1}}));
  EXPECT_EQ(mainPhoto(1), 1);
  auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u) << "the question made way for the result";
  EXPECT_EQ(messageOf(open[0]),
            "You saved this picture.\nYou can get \"Golden dried bonito\" x 1 when you share the "
            "picture on Twitter.");
  ASSERT_NE(popupPicture(open[0]), nullptr);
  EXPECT_EQ(popupPicture(open[0])->pictureName(), photoFile(1));
  tapInPopup(yard, "btn_close.png");
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});

  // The same cat again at once: the second kept photo leaves the main one as it was.
  shoot(yard, kAnime1);
  tapInPopup(yard, "btn_yes.png");
  EXPECT_EQ(photoRows(), (std::vector<std::vector<long long>>{{1, 1}, {2, 1}}));
  EXPECT_EQ(mainPhoto(1), 1);
}

TEST_F(MainCameraCatTest, ADeclinedPhotoIsReplacedByTheNextShotOfAnyCat) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  shoot(yard, kAnime1);
  tapInPopup(yard, "btn_no.png");
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_TRUE(photoRows().empty());
  EXPECT_EQ(mainPhoto(1), 0);
  ASSERT_TRUE(exists(photoFile(1))) << "left unreferenced";
  expectColour(pngPixel(photoFile(1), 120, 80), kCat1Colour);

  tap(inYard(yard, kTagScopeBase + kAnime3));
  shoot(yard, kAnime3);
  expectColour(pngPixel(photoFile(1), 120, 80), kCat3Colour);
  // The question shows the new picture, not the one the texture cache held under that name.
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  const engine::Sprite* shown = popupPicture(open[0]);
  ASSERT_NE(shown, nullptr);
  const Color4B onScreen = harness->pixelAtDesign(kW * 0.5f, kH * 0.725f + 30);
  expectColour(onScreen, kCat3Colour);
  tapInPopup(yard, "btn_yes.png");
  EXPECT_EQ(photoRows(), (std::vector<std::vector<long long>>{{1, 3}}));
  EXPECT_EQ(mainPhoto(3), 1);
}

TEST_F(MainCameraCatTest, ACatWithSevenPhotosCanBeShotOnceMore) {
  bootCamera();
  storePhotos(1, {1, 2, 3, 4, 5, 6, 7});
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  shoot(yard, kAnime1);
  EXPECT_TRUE(exists(photoFile(8)));
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(messageOf(open[0]), "Do you want to save this photo to the album?");
}

TEST_F(MainCameraCatTest, ACatWithEightPhotosGetsTheFullAlbumAndNoFile) {
  bootCamera();
  storePhotos(1, {1, 2, 3, 4, 5, 6, 7, 8});
  // Another cat's photos do not count against this one's album.
  storePhotos(3, {9, 10});
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  effects();
  shoot(yard, kAnime1);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_camera"});
  EXPECT_FALSE(exists(photoFile(11)));
  const auto open = popups(yard);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(messageOf(open[0]), "The album is full.\nAt first, you need to delete photos.");
  EXPECT_EQ(popupPicture(open[0]), nullptr);
  tapInPopup(yard, "btn_close.png");
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});

  tap(inYard(yard, kTagScopeBase + kAnime3));
  shoot(yard, kAnime3);
  EXPECT_TRUE(exists(photoFile(11))) << "cat 3 has room";
}

TEST_F(MainCameraCatTest, AShotIsRefusedWhenThePhotoIdsCannotBeRead) {
  bootCamera();
  storePhotos(2, {1});
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  ASSERT_TRUE(engine::testing::writePng(photoFile(1), kFinderW, kFinderH, kCat3Colour));
  aimAtCat1(yard);
  // The photo table cannot be read: its largest id is unknown, and a guess of 1 would write
  // over photo 1 before the player said anything.
  exec("ALTER TABLE photo RENAME TO photo_away;");
  shoot(yard, kAnime1);
  expectColour(pngPixel(photoFile(1), 120, 80), kCat3Colour);
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_TRUE(inYard(yard, kTagCharaBase + kAnime1)->isVisible());

  // Once the table answers again the shot goes through under the next id.
  exec("ALTER TABLE photo_away RENAME TO photo;");
  shoot(yard, kAnime1);
  EXPECT_TRUE(exists(photoFile(2)));
  EXPECT_EQ(popups(yard).size(), 1u);
}

TEST_F(MainCameraCatTest, APhotoThatCannotBeWrittenBringsTheCatBackAndAsksNothing) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  // A folder where the photo's file would go.
  ASSERT_TRUE(engine::FileUtils::instance().createDirectory(photoFile(1)));
  aimAtCat1(yard);
  engine::Node* cat = inYard(yard, kTagCharaBase + kAnime1);
  engine::Node* toy = inYard(yard, kTagToyBase + 1);
  const engine::Vec2 catAt = cat->position();
  const engine::Vec2 toyAt = toy->position();
  shoot(yard, kAnime1);
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_TRUE(cat->isVisible());
  EXPECT_TRUE(toy->isVisible());
  EXPECT_EQ(cat->position(), catAt);
  EXPECT_EQ(toy->position(), toyAt);
  EXPECT_TRUE(photoRows().empty());
}

TEST_F(MainCameraCatTest, APhotoCutShortByAFullDiskIsNeitherOfferedNorKept) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  {
    // Less room than the smallest picture file takes.
    engine::testing::FileSizeLimit full(64);
    ASSERT_TRUE(full.active());
    shoot(yard, kAnime1);
  }
  EXPECT_FALSE(exists(photoFile(1))) << "no empty or cut file under the photo's name";
  EXPECT_FALSE(exists(photoFile(1) + ".tmp"));
  EXPECT_TRUE(popups(yard).empty()) << "no question about a photo that is not there";
  EXPECT_TRUE(photoRows().empty());
  EXPECT_TRUE(inYard(yard, kTagCharaBase + kAnime1)->isVisible());

  // With room again the same shot is offered and kept under the same number.
  shoot(yard, kAnime1);
  ASSERT_TRUE(exists(photoFile(1)));
  tapInPopup(yard, "btn_yes.png");
  EXPECT_EQ(photoRows(), (std::vector<std::vector<long long>>{{1, 1}}));
  EXPECT_EQ(mainPhoto(1), 1);
}

TEST_F(MainCameraCatTest, TheKeptRowAndTheMainPhotoAreStoredTogetherOrNotAtAll) {
  bootCamera();
  Main* yard = enterCameraYard();
  ASSERT_NE(yard, nullptr);
  aimAtCat1(yard);
  shoot(yard, kAnime1);
  // The main photo's write is refused after the row's insert went through.
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'no'); END;");
  tapInPopup(yard, "btn_yes.png");
  EXPECT_TRUE(photoRows().empty()) << "the row went with the refused main photo";
  EXPECT_EQ(mainPhoto(1), 0);
  EXPECT_EQ(popups(yard).size(), 1u) << "the question stays for another try";

  exec("DROP TRIGGER refuse;");
  tapInPopup(yard, "btn_yes.png");
  EXPECT_EQ(photoRows(), (std::vector<std::vector<long long>>{{1, 1}}));
  EXPECT_EQ(mainPhoto(1), 1);
}

}  // namespace

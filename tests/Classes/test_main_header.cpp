// The yard's header, footer, gift badge and ad frame on the headless engine
// and a real database: places and pictures in both modes, the balances, the
// badge for each count of gifts, the sound switch, and the buttons that act
// (coin-plus, placement cancel, the footer's screens) against those that only
// stand there yet.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "Book.h"
#include "Classes/SoundSwitch.h"
#include "Classes/YardFixture.h"
#include "DataControlUD.h"
#include "Gift.h"
#include "Purchase.h"
#include "ShopParent.h"
#include "Toy.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"

namespace {

using gametest::YardFixture;

constexpr float kW = 640;
constexpr float kH = 1136;
// The test header plate's size.
constexpr float kHeaderW = 500;
// Children of the plate are placed in fractions of its size, not of the screen. A factor above 1,
// as for the camera and sound buttons, puts them to the right of the plate.
constexpr float kHeaderH = 80;

class MainHeaderTest : public YardFixture {
 protected:
  engine::Node* header(Main* yard) const { return yard->childByTag(kTagHeader); }

  static engine::Button* buttonIn(engine::Node* parent, const std::string& picture) {
    const auto found = buttons(parent, picture);
    return found.empty() ? nullptr : found[0];
  }

  // A node that is null or no button fails the cast check and leaves this helper at once; the
  // calling test goes on with its next line. Places are compared with a tolerance since they are
  // products of float fractions.
  static void expectButton(engine::Node* node, const char* picture, engine::Vec2 at, int z,
                           int tag = engine::Node::kNoTag) {
    SCOPED_TRACE(picture);
    auto* button = dynamic_cast<engine::Button*>(node);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalPicture(), picture);
    EXPECT_EQ(button->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_NEAR(button->position().x, at.x, 1e-3);
    EXPECT_NEAR(button->position().y, at.y, 1e-3);
    EXPECT_EQ(button->localZOrder(), z);
    EXPECT_EQ(button->tag(), tag);
  }

  // Clears the table first, so the count is exactly n. The rows may be alike because the badge
  // depends on their number alone.
  void addGifts(int n) {
    exec("DELETE FROM gift;");
    for (int i = 0; i < n; ++i) {
      exec("INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 5);");
    }
  }

  static std::size_t played(const std::string& effect) {
    const auto& all = engine::Audio::instance().effectsPlayed();
    return static_cast<std::size_t>(
        std::count(all.begin(), all.end(), "sound/se/" + effect + ".mp3"));
  }
};

TEST_F(MainHeaderTest, NormalModeHeaderFooterAndAdFrame) {
  bootYard();
  setCoins(0, 1234);
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);

  gametest::expectPlaced(
      header(yard),
      {"header_main.png", kZHeader, {0.5f, 0.5f}, {0.39f * kW, 0.965f * kH}, kTagHeader});
  engine::Node* plate = header(yard);
  expectButton(buttonIn(plate, "btn_kakinplus.png"), "btn_kakinplus.png",
               {0.86f * kHeaderW, 0.5f * kHeaderH}, kZButtons);
  engine::Button* camera = buttonIn(plate, "btn_camera_off.png");
  expectButton(camera, "btn_camera_off.png", {1.085f * kHeaderW, 0.5f * kHeaderH}, kZButtons);
  EXPECT_EQ(camera->pressedPicture(), "btn_camera_on.png");
  engine::Button* sound = buttonIn(plate, "btn_sound_on.png");
  expectButton(sound, "btn_sound_on.png", {1.23f * kHeaderW, 0.5f * kHeaderH}, kZButtons);
  EXPECT_EQ(sound->pressedPicture(), "btn_sound_off.png");
  EXPECT_TRUE(sound->isBright());

  // Normal coins 0: one digit ending at 0.34 w. Golden 1234: four, the 4 ending at 0.7 w.
  const auto normal = sprites(plate, "number/number");
  ASSERT_EQ(normal.size(), 1u);
  gametest::expectPlaced(
      normal[0],
      {"number/number0.png", kZCoinDigits, {1, 0.5f}, {0.34f * kHeaderW, 0.5f * kHeaderH}});
  const auto golden = sprites(plate, "number/spnumber");
  EXPECT_EQ(digitsShown(golden), "1234");
  for (engine::Sprite* digit : golden) {
    // The character before ".png" is the digit. In 1234 each digit also tells its place: the 4 is
    // last, at 0 pitches, and the 1 is 3 pitches to the left, so its x is 0.7 * 500 - 3 * 28 =
    // 266.
    const std::string& name = digit->pictureName();
    const int place = 4 - (name[name.size() - 5] - '0');  // 4 at 0 pitches, 1 at 3
    EXPECT_NEAR(digit->position().x, 0.7f * kHeaderW - 28.0f * static_cast<float>(place), 1e-3)
        << name;
    EXPECT_EQ(digit->localZOrder(), kZCoinDigits);
  }

  const std::array<float, 4> footerX{0.125f, 0.375f, 0.625f, 0.875f};
  for (int i = 0; i < 4; ++i) {
    const std::string picture = "btn_footer_" + std::to_string(i + 1) + ".png";
    expectButton(yard->childByTag(kTagFooterFirst + i), picture.c_str(),
                 {footerX[static_cast<std::size_t>(i)] * kW, 0.14f * kH}, kZButtons,
                 kTagFooterFirst + i);
  }
  EXPECT_EQ(buttonIn(yard, "btn_footer_back.png"), nullptr);
  EXPECT_EQ(buttonIn(yard, "btn_footer_closemini.png"), nullptr);
  gametest::expectPlaced(yard->childByTag(kTagAdFrame),
                         {"bg_ad.png", kZAdFrame, {0.5f, 0}, {0.5f * kW, 0}, kTagAdFrame});

  harness->step();
  EXPECT_EQ(content(), yard);
}

TEST_F(MainHeaderTest, FooterButtonsOpenTheToyScreenTheShopThePictureBookAndTheGiftScreen) {
  bootYard();
  // footer counts from 1, as in the picture names, so the tag below is reduced by 1. The types are
  // held by reference because a type_info cannot be copied.
  const struct {
    int footer;
    const std::type_info& screen;
  } cases[] = {{1, typeid(Toy)}, {2, typeid(ShopParent)}, {3, typeid(Book)}, {4, typeid(Gift)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.name());
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    // Empties the record so that the check after the tap sees that tap's sounds alone.
    effects();
    tap(yard->childByTag(kTagFooterFirst + c.footer - 1));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
    ASSERT_NE(content(), nullptr);
    // typeid on the dereferenced pointer gives the class of the object itself, so a base class or
    // a sibling screen would not pass.
    EXPECT_EQ(typeid(*content()), c.screen);
  }
}

TEST_F(MainHeaderTest, PlacementModeKeepsCoinsAndCoinPlusAndShowsBackAndCancel) {
  bootYard();
  setCoins(50, 3);
  // Seven gifts wait, so a missing badge can only come from the mode.
  addGifts(7);
  // The yard takes its mode from this value while it is built, so it is set before entering; 0
  // means the normal mode.
  Common::getInstance()->placingSpotType = 2;
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);

  engine::Node* plate = header(yard);
  ASSERT_NE(plate, nullptr);
  EXPECT_NE(buttonIn(plate, "btn_kakinplus.png"), nullptr);
  EXPECT_EQ(buttonIn(plate, "btn_camera_off.png"), nullptr);
  EXPECT_EQ(buttonIn(plate, "btn_sound_on.png"), nullptr);
  EXPECT_EQ(digitsShown(sprites(plate, "number/number")), "50");
  EXPECT_EQ(digitsShown(sprites(plate, "number/spnumber")), "3");

  for (int tag = kTagFooterFirst; tag <= kTagFooterLast; ++tag) {
    EXPECT_EQ(yard->childByTag(tag), nullptr) << tag;
  }
  EXPECT_EQ(yard->childByTag(kTagGiftBadge), nullptr) << "no badge, though gifts wait";
  expectButton(buttonIn(yard, "btn_footer_back.png"), "btn_footer_back.png",
               {0.25f * kW, 0.12f * kH}, kZButtons);
  expectButton(buttonIn(yard, "btn_footer_closemini.png"), "btn_footer_closemini.png",
               {0.75f * kW, 0.12f * kH}, kZButtons);
  EXPECT_NE(yard->childByTag(kTagAdFrame), nullptr);

  // Cancel ends the placement and opens a yard in its normal mode.
  tap(buttonIn(yard, "btn_footer_closemini.png"));
  EXPECT_EQ(played("se_cancel"), 1u);
  // Left at 2, the value would open the next yard in placement mode again.
  EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
  Main* normal = shown<Main>();
  ASSERT_NE(normal, nullptr);
  EXPECT_NE(normal, yard);
  EXPECT_NE(normal->childByTag(kTagFooterFirst), nullptr);
  // The gifts were there all along; the same seven now get their badge.
  EXPECT_NE(normal->childByTag(kTagGiftBadge), nullptr);
}

// The tap is made in placement mode, so it also shows that coin-plus acts there. The referer has
// to be stored for the purchase screen to know which screen it was opened from.
TEST_F(MainHeaderTest, CoinPlusOpensThePurchaseScreenToReturnToTheYard) {
  bootYard();
  Common::getInstance()->placingSpotType = 1;
  Main* yard = enterYard();
  tap(buttonIn(header(yard), "btn_kakinplus.png"));
  EXPECT_EQ(played("se_kettei"), 1u);
  EXPECT_EQ(Common::getInstance()->purchaseReferer, kPurchaseFromYard);
  EXPECT_NE(shown<Purchase>(), nullptr);
}

TEST_F(MainHeaderTest, GiftBadgeForEachCountOfGifts) {
  struct Case {
    int gifts;
    const char* badge;  // nullptr: none
    float x;
    std::vector<std::pair<const char*, float>> content;  // picture, x as a fraction of w
  };
  // 7 takes the small badge with one centred digit, 42 the one for two digits, and 100 and 150
  // share one picture. For 42 on an 89 wide badge the 2 sits at 0.63 * 89 = 56.07 and the 4 one
  // pitch of 28 to its left, at 28.07.
  const std::array<Case, 5> cases{{
      {0, nullptr, 0, {}},
      {7, "btn_footer_3_tsuti.png", 0.955f, {{"number/number7.png", 0.5f}}},
      {42,
       "btn_footer_2keta.png",
       0.92f,
       {{"number/number4.png", 0.63f - 28.0f / 89}, {"number/number2.png", 0.63f}}},
      {100, "btn_footer_3_tsuti.png", 0.955f, {{"number/number10over.png", 0.5f}}},
      {150, "btn_footer_3_tsuti.png", 0.955f, {{"number/number10over.png", 0.5f}}},
  }};
  bootYard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gifts);
    addGifts(c.gifts);
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    engine::Node* badge = yard->childByTag(kTagGiftBadge);
    if (c.badge == nullptr) {
      EXPECT_EQ(badge, nullptr);
      continue;
    }
    gametest::expectPlaced(badge,
                           {c.badge, kZBadge, {0.5f, 0.5f}, {c.x * kW, 0.17f * kH}, kTagGiftBadge});
    const engine::Size size = badge->contentSize();
    ASSERT_EQ(badge->children().size(), c.content.size());
    for (std::size_t i = 0; i < c.content.size(); ++i) {
      engine::Node* digit = badge->children()[i];
      // The digit's own position is passed in, so this call leaves the place unchecked and covers
      // the picture, depth and anchor; the two lines below check the place with a tolerance.
      gametest::expectPlaced(digit, {c.content[i].first, kZBadge, {0.5f, 0.5f}, digit->position()});
      EXPECT_NEAR(digit->position().x, c.content[i].second * size.width, 1e-3);
      EXPECT_NEAR(digit->position().y, 0.5f * size.height, 1e-3);
    }
  }
}

TEST_F(MainHeaderTest, SoundSwitchTappedTwiceReturnsToItsFirstState) {
  bootYard();
  Main* yard = enterYard();
  engine::Button* sound = buttonIn(header(yard), "btn_sound_on.png");
  ASSERT_NE(sound, nullptr);
  // The helper is handed the way to tap, which belongs to this fixture. It ends with the sound in
  // its first state, which is why a single tap afterwards turns the sound off.
  gametest::expectSoundSwitchRoundTrip(sound, [this](engine::Button* b) { tap(b); });

  // A yard built with the sound off shows the switch greyed.
  tap(sound);
  ASSERT_TRUE(DataControlUD::loadBool("SoundOffFlag"));
  // The new yard has to take the state from the stored flag, since the tapped button belongs to
  // the yard before.
  yard = enterYard();
  EXPECT_FALSE(buttonIn(header(yard), "btn_sound_on.png")->isBright());
}

}  // namespace

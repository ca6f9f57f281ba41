// The yard's food spot on the headless engine and a real database: what it
// shows in each state, the clearing of an expired food with the credit of the
// visits that began before the food's end, and the clearing that fails.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "Food.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/services/Audio.h"
#include "engine/ui/Button.h"

namespace {

using gametest::YardFixture;

// Screen height of the test. Positions count upwards from the bottom edge, while the yard's
// masters give distances from the top, so a master's y is subtracted from this.
constexpr float kH = 1136;
const engine::Vec2 kFoodPlace(gametest::kFoodX, kH - gametest::kFoodYFromTop);

class MainFoodSpotTest : public YardFixture {
 protected:
  // Counts over the whole list of recorded effects, so callers compare running totals or the
  // difference made by one tap.
  static std::size_t played(const std::string& effect) {
    const auto& all = engine::Audio::instance().effectsPlayed();
    return static_cast<std::size_t>(
        std::count(all.begin(), all.end(), "sound/se/" + effect + ".mp3"));
  }

  static engine::Button* buttonIn(engine::Node* parent, const std::string& picture) {
    const auto found = buttons(parent, picture);
    return found.empty() ? nullptr : found[0];
  }

  // The popups on the yard layer: its colour layers.
  static std::vector<engine::ColorLayer*> popups(Main* yard) {
    // The popup is told apart by its type, since it carries no tag. Only direct children of the
    // yard are looked at.
    std::vector<engine::ColorLayer*> found;
    for (engine::Node* child : yard->children()) {
      if (auto* layer = dynamic_cast<engine::ColorLayer*>(child)) found.push_back(layer);
    }
    return found;
  }
};

// The row in food_spot decides what is shown: a food with an expiry ahead of the clock gives the
// food, an expiry of 0 the set-food button, and a missing row neither. Each state is written
// before a new yard is built from it.
TEST_F(MainFoodSpotTest, FoodOutShowsTheFoodAndEmptyShowsTheSetFoodButton) {
  bootYard(1000);
  // One second of food is left at clock 1000, so it still counts as out. The opposite edge, expiry
  // equal to now, is a case of the next test.
  setFoodSpot(2, 1001);
  Main* yard = enterYard();
  auto* food = dynamic_cast<engine::Button*>(inYard(yard, kTagFood));
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->normalPicture(), "food/food2.png");
  EXPECT_EQ(food->pressedPicture(), "food/food2.png");
  EXPECT_EQ(food->scale(), 0.5f);
  EXPECT_EQ(food->anchorPoint(), engine::Vec2(0.5f, 0));
  EXPECT_EQ(food->position(), kFoodPlace);
  EXPECT_EQ(food->localZOrder(), kZButtons);
  EXPECT_EQ(inYard(yard, kTagFoodSpotButton), nullptr);

  struct Case {
    const char* name;
    int foodId;
    long long expiry;
  };
  const std::array<Case, 2> empties{{{"no food", 0, 0}, {"a food without expiry", 2, 0}}};
  for (const Case& c : empties) {
    SCOPED_TRACE(c.name);
    setFoodSpot(c.foodId, c.expiry);
    yard = enterYard();
    EXPECT_EQ(inYard(yard, kTagFood), nullptr);
    auto* button = dynamic_cast<engine::Button*>(inYard(yard, kTagFoodSpotButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalPicture(), "btn_food_setti.png");
    EXPECT_EQ(button->anchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(button->position(), kFoodPlace);
    EXPECT_EQ(button->localZOrder(), kZButtons);
    ASSERT_EQ(button->children().size(), 1u);
    engine::Node* plus = button->children()[0];
    gametest::expectPlaced(plus, {"btn_food_setti_plus.png", kZBadge, {0.5f, 0.5f}, {65, 55.5f}});
    EXPECT_EQ(plus->numberOfRunningActions(), 1u) << "the plus sign pulses";
  }

  exec("DELETE FROM food_spot;");
  yard = enterYard();
  EXPECT_EQ(inYard(yard, kTagFood), nullptr);
  EXPECT_EQ(inYard(yard, kTagFoodSpotButton), nullptr) << "no row: nothing at the spot";
}

// An expired food is settled while the yard is built. The stay credited is min(leave, expiry) -
// arrival, for a visit whose arrival is set and not after the expiry of 300. The stored times
// count, not the moment of the build.
TEST_F(MainFoodSpotTest, AnExpiredFoodIsClearedAndCreditsEveryVisitBegunBeforeItsEnd) {
  struct Case {
    const char* name;
    long long build;
    long long arrival;
    long long leave;
    // 0 and -1 are different results: a visit that began in the very second of the expiry gains no
    // stay but still leaves a gift, while -1 stands for a visit that gets neither.
    long long credited;  // -1: no stay and no gift
  };
  // With the expiry at 300, a visit from 100 to 500 is cut to 300 - 100 = 200, and one from 100 to
  // 200 keeps its own end and gives 100. An arrival at 300 gives 0, one at 350 or 450 is not
  // credited, and an arrival of 0 marks no usable visit, so a stay of 300 must not appear for it.
  const std::array<Case, 7> cases{{
      {"in progress at the build", 400, 100, 500, 200},
      {"arrived after the expiry", 400, 350, 500, -1},
      {"ended before the expiry while the player was away", 400, 100, 200, 100},
      {"still to come", 400, 450, 600, -1},
      {"arrived at the expiry", 400, 300, 500, 0},
      {"expiry equal to now counts as expired", 300, 100, 500, 200},
      {"a half-written visit without arrival", 400, 0, 500, -1},
  }};
  bootYard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks below compare exact totals, so gifts from the case before would spoil the count.
    exec("DELETE FROM gift;");
    setClock(c.build);
    setFoodSpot(2, 300);
    meetChara(1);
    placeToy(1, 1, 1, 1, c.arrival, c.leave);
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(query("SELECT food_id, expiration_time FROM food_spot;"),
              (std::vector<std::vector<long long>>{{0, 0}}));
    EXPECT_EQ(visitOf(1), (std::vector<long long>{0, 0, 0, 0})) << "no food: no new visit";
    EXPECT_EQ(stayOf(1), c.credited < 0 ? 0 : c.credited);
    EXPECT_EQ(giftsOf(1), c.credited < 0 ? 0 : 1);
    EXPECT_EQ(inYard(yard, kTagFood), nullptr);
    EXPECT_NE(inYard(yard, kTagFoodSpotButton), nullptr);
    EXPECT_EQ(inYard(yard, kTagCharaBase + 1), nullptr);
    EXPECT_TRUE(yard->charaAppearanceTimes.empty());
  }
}

// One settlement has to cover the whole yard. Toy 1 is cut at the expiry (300 - 100), toy 2 ends
// by itself (200 - 100), and toy 3 was reached at 350, after the food's end, so it earns nothing
// yet is cleared like the others.
TEST_F(MainFoodSpotTest, EveryToyOfTheYardIsSettledAtTheExpiry) {
  bootYard(400);
  setFoodSpot(2, 300);
  meetChara(1);
  meetChara(2);
  meetChara(3);
  placeToy(1, 1, 1, 1, 100, 500);
  placeToy(2, 2, 2, 3, 100, 200);
  placeToy(3, 3, 3, 7, 350, 500);
  ASSERT_NE(enterYard(), nullptr);
  EXPECT_EQ(stayOf(1), 200);
  EXPECT_EQ(stayOf(2), 100);
  EXPECT_EQ(stayOf(3), 0);
  EXPECT_EQ(query("SELECT chara_id, anime_id FROM gift ORDER BY chara_id;"),
            (std::vector<std::vector<long long>>{{1, 1}, {2, 3}}));
  EXPECT_EQ(query("SELECT COUNT(*) FROM toy WHERE anime_id > 0;")[0][0], 0);
}

// The food's row, the visits and their credits change together or not at all. Triggers that abort
// single writes stand for a failing database, and the last part shows that the data kept is enough
// for a full settlement later.
TEST_F(MainFoodSpotTest, FailedClearingsLeaveTheVisitsForALaterBuild) {
  bootYard(400);
  setFoodSpot(2, 300);
  meetChara(1);
  placeToy(1, 1, 1, 1, 100, 200);

  // The food cannot be cleared: nothing at the spot, the visit is not ended here.
  exec(
      "CREATE TRIGGER keep_food BEFORE UPDATE ON food_spot BEGIN SELECT RAISE(ABORT, 'k'); END;"
      "CREATE TRIGGER keep_visits BEFORE UPDATE ON toy BEGIN SELECT RAISE(ABORT, 'k'); END;");
  Main* yard = enterYard();
  EXPECT_EQ(inYard(yard, kTagFood), nullptr);
  EXPECT_EQ(inYard(yard, kTagFoodSpotButton), nullptr);
  EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 100, 200}));
  EXPECT_EQ(giftsOf(1), 0);

  // The visit cannot be ended, or its credit cannot be stored: the food is not cleared either,
  // since the stays are counted up to the food's end, which only this settlement knows.
  struct Refusal {
    const char* name;
    const char* trigger;
  };
  // The first case names no new trigger because keep_visits is still in force from above. The
  // second drops it, so that the visit could be cleared and only the gift's insert is refused.
  const std::array<Refusal, 2> refusals{{
      {"the visit's clearing", ""},
      {"the visit's gift",
       "CREATE TRIGGER keep_gifts BEFORE INSERT ON gift BEGIN SELECT RAISE(ABORT, 'k'); END;"},
  }};
  exec("DROP TRIGGER keep_food;");
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    if (*refusal.trigger != '\0') {
      exec("DROP TRIGGER IF EXISTS keep_visits;");
      exec(refusal.trigger);
    }
    yard = enterYard();
    EXPECT_EQ(inYard(yard, kTagFoodSpotButton), nullptr);
    EXPECT_EQ(query("SELECT food_id, expiration_time FROM food_spot;"),
              (std::vector<std::vector<long long>>{{2, 300}}));
    EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 100, 200}));
    // The stay must be undone too: in the second case only the gift was refused, and a stay left
    // behind would be counted again by the later settlement.
    EXPECT_EQ(stayOf(1), 0);
    EXPECT_EQ(giftsOf(1), 0);
  }

  // Settled whole once it can be, once only.
  exec("DROP TRIGGER keep_gifts;");
  // The second entry meets an already settled spot. Were the visit credited again, the stay would
  // read 200 and the gifts 2.
  ASSERT_NE(enterYard(), nullptr);
  ASSERT_NE(enterYard(), nullptr);
  EXPECT_EQ(query("SELECT food_id, expiration_time FROM food_spot;"),
            (std::vector<std::vector<long long>>{{0, 0}}));
  EXPECT_EQ(visitOf(1), (std::vector<long long>{0, 0, 0, 0}));
  EXPECT_EQ(stayOf(1), 100);
  EXPECT_EQ(giftsOf(1), 1);
}

// The unlimited food still has 4000 s to run, so the missing question comes from its id and not
// from an expired spot.
TEST_F(MainFoodSpotTest, TheEmptySpotAndAnUnlimitedFoodOpenTheFoodScreen) {
  struct Case {
    const char* name;
    int foodId;
    long long expiry;
    int tag;
  };
  const std::array<Case, 2> cases{{
      {"set-food button", 0, 0, kTagFoodSpotButton},
      {"unlimited food: no question", gametest::kUnlimitedFood, 5000, kTagFood},
  }};
  bootYard(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setFoodSpot(c.foodId, c.expiry);
    Main* yard = enterYard();
    // Effects add up over the cases, so only the difference belongs to this tap.
    const std::size_t before = played("se_kettei");
    tap(inYard(yard, c.tag));
    EXPECT_EQ(played("se_kettei"), before + 1);
    EXPECT_NE(shown<Food>(), nullptr);
  }
}

TEST_F(MainFoodSpotTest, TappingASoldFoodAsksBeforeThePutAway) {
  bootYard(1000);
  setFoodSpot(2, 5000);
  placeToy(1, 1, 1, 1, 900, 2000);
  Main* yard = enterYard();
  tap(inYard(yard, kTagFood));
  EXPECT_EQ(played("se_kettei"), 1u);
  ASSERT_EQ(popups(yard).size(), 1u);
  engine::ColorLayer* popup = popups(yard)[0];
  EXPECT_EQ(popup->localZOrder(), kZPopupLayer);
  EXPECT_EQ(popup->tag(), engine::Node::kNoTag);
  EXPECT_EQ(popup->opacity(), 128);
  EXPECT_EQ(popup->contentSize(), engine::Size(640, kH));

  gametest::expectPlaced(sprites(popup, "bord1")[0],
                         {"bord1.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.5f * kH}});
  engine::Sprite* picture = sprites(popup, "food/")[0];
  gametest::expectPlaced(picture, {"food/food2.png", kZPopupContent, {0.5f, 0}, {320, 0.55f * kH}});
  EXPECT_EQ(picture->scale(), 0.5f);
  ASSERT_EQ(labels(popup).size(), 1u);
  engine::Label* message = labels(popup)[0];
  EXPECT_EQ(message->text(),
            "Do you want to put this lucky cat away and place new one? (The first lucky cat will "
            "be disappeared once putting away)");
  EXPECT_EQ(message->fontSize(), 20);
  EXPECT_EQ(message->fontFile(), "font/FOT-YurukaStd-UB.otf");
  EXPECT_EQ(message->maxLineWidth(), 480);
  EXPECT_EQ(message->lineHeight(), 40);
  EXPECT_EQ(message->anchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(message->position(), engine::Vec2(320, 0.53f * kH));
  engine::Button* yes = buttonIn(popup, "btn_yes.png");
  engine::Button* no = buttonIn(popup, "btn_no.png");
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_NEAR(yes->position().x, 0.3f * 640, 1e-3);
  EXPECT_NEAR(yes->position().y, 0.37f * kH, 1e-3);
  EXPECT_NEAR(no->position().x, 0.7f * 640, 1e-3);
  EXPECT_EQ(no->position().y, yes->position().y);

  // Nothing under the popup answers: not the coin-plus button, not the food, not a footer.
  tap(buttons(yard->childByTag(kTagHeader), "btn_kakinplus.png")[0]);
  // The food is anchored at its bottom centre, so 5 units above its place lies on the picture
  // itself.
  harness->tap(kFoodPlace.x, kFoodPlace.y + 5);
  tap(yard->childByTag(kTagFooterFirst));
  EXPECT_EQ(content(), yard);
  EXPECT_EQ(popups(yard).size(), 1u);
  EXPECT_EQ(played("se_kettei"), 1u);

  // No leaves the food and the visits as they were.
  tap(no);
  EXPECT_EQ(played("se_cancel"), 1u);
  EXPECT_TRUE(popups(yard).empty());
  EXPECT_NE(inYard(yard, kTagFood), nullptr);
  EXPECT_EQ(visitOf(1), (std::vector<long long>{1, 1, 900, 2000}));
  EXPECT_EQ(query("SELECT food_id, expiration_time FROM food_spot;"),
            (std::vector<std::vector<long long>>{{2, 5000}}));

  // Yes leads to the food screen, where the food is changed.
  tap(inYard(yard, kTagFood));
  // The popup is looked up again because No removed the first one, which the earlier pointers
  // belonged to.
  tap(buttonIn(popups(yard)[0], "btn_yes.png"));
  // Two openings of the popup and one Yes.
  EXPECT_EQ(played("se_kettei"), 3u);
  EXPECT_NE(shown<Food>(), nullptr);
}

}  // namespace

// The food screen: its rows read from master "food" and table `food`, the
// funds check, buying with its writes and result popup, the placing
// confirmation, the placement with its fresh expiry and the sending away of
// cats that do not accept a new food, and the failed writes that must leave
// stock, coins and spot as they were (statements made to fail by triggers).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/MenuFixture.h"
#include "Common.h"
#include "Food.h"
#include "GameTypes.h"
#include "Main.h"
#include "Purchase.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

using gametest::MenuTest;
using Rows = std::vector<std::vector<long long>>;

constexpr float kW = 640;
constexpr float kH = 1136;

// Seeds the state that the screen reads, drives it through taps, and checks the result by querying
// the tables directly rather than asking the screen. The seeding helpers write what an earlier
// session would have left, so most tests call them before enterFood().
class FoodTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bootMenus();
    // Read once and kept: tests compare stored times with this value to the second, so they hold
    // only while the clock the screen reads still shows the same second.
    now = engine::WallClock::now();
    setCoins(1000, 20);
    // Three cats whose ids the visits below refer to. Both CSV files are written before a test
    // enters the screen.
    writeAsset("csv/chara.csv",
               "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,souvenir_id,"
               "gift_coin_rate\n"
               "1,Tama,p,a,b,600,1,5\n2,Kuro,p,a,b,600,2,7\n3,Mike,p,a,b,600,3,4\n");
    // The food_filter column decides who stays when another food is put out: 0 accepts any food,
    // otherwise each digit is the id of an accepted food. So 12 means foods 1 and 2, not a food
    // numbered twelve. Changing a filter here changes the outcome of the placement tests.
    writeAsset("csv/anime.csv",
               "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
               "1,1,1,0,10,10,20\n"
               "2,2,2,12,10,10,20\n"
               "3,3,3,1,10,10,20\n"
               "4,4,1,3,10,10,20\n");
  }

  // EXPECT does not stop the test, so a null screen is still returned and callers that go on to
  // use it assert on it themselves.
  Food* enterFood() {
    Food* screen = enter<Food>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }

  // A dynamic_cast of null gives null, so a screen without a list yields null here and row()
  // passes that on instead of dereferencing it.
  engine::ListView* list() const {
    return dynamic_cast<engine::ListView*>(engine::testing::findNode(
        content(),
        [](const engine::Node* n) { return dynamic_cast<const engine::ListView*>(n) != nullptr; }));
  }
  // Rows follow the order of the master data: index 0 is food 1 and index 3 is food 4. Tests
  // therefore carry a zero-based row next to the one-based food id.
  engine::Layout* row(std::size_t index) const {
    engine::ListView* l = list();
    return l == nullptr ? nullptr : dynamic_cast<engine::Layout*>(l->itemAt(index));
  }
  // The row's button with the picture; null when it has none.
  engine::Button* rowButton(std::size_t index, const std::string& picture) const {
    engine::Layout* r = row(index);
    if (r == nullptr) return nullptr;
    const auto found = buttons(r, picture);
    return found.empty() ? nullptr : found[0];
  }

  // The popup on display (tag 2) and its message; empty when none.
  engine::Node* popup() const {
    return content() == nullptr ? nullptr : content()->childByTag(kTagPopup);
  }
  // Relies on the message being the first label found in the popup; a label added ahead of it
  // would be returned instead.
  std::string popupMessage() const {
    engine::Node* p = popup();
    if (p == nullptr) return {};
    const auto texts = labels(p);
    return texts.empty() ? std::string() : texts[0]->text();
  }

  // Taps the button with the picture inside the popup on display.
  void tapInPopup(const std::string& picture) {
    // A failed ASSERT returns from this helper only. The calling test runs on, so its later
    // expectations may fail as well after a missing popup or button.
    ASSERT_NE(popup(), nullptr);
    const auto found = buttons(popup(), picture);
    ASSERT_EQ(found.size(), 1u) << picture;
    tap(found[0]);
  }

  // Sorted by id so that whole tables can be compared with a literal. In coinRows, id 1 is the
  // normal balance and id 2 the golden one.
  Rows foodRows() const { return query("SELECT id, number FROM food ORDER BY id;"); }
  Rows coinRows() const { return query("SELECT id, number FROM coin ORDER BY id;"); }
  Rows spotRows() const { return query("SELECT food_id, expiration_time FROM food_spot;"); }
  Rows visits() const {
    return query(
        "SELECT spot_id, chara_id, anime_id, appearance_time, disappearance_time FROM toy ORDER "
        "BY spot_id;");
  }

  // Clears the table first, so there is exactly one spot row however often a test seeds it. Food
  // id 0 with expiry 0 stands for a spot with nothing put out.
  void seedSpot(int foodId, long long expiry) {
    exec("DELETE FROM food_spot; INSERT INTO food_spot (food_id, expiration_time) VALUES (" +
         std::to_string(foodId) + ", " + std::to_string(expiry) + ");");
  }
  // Replaces the row of a food that already has one. It is still an INSERT, so a trigger that
  // refuses inserts on food must be created after this call.
  void seedStock(int foodId, int number) {
    exec("INSERT OR REPLACE INTO food (id, number) VALUES (" + std::to_string(foodId) + ", " +
         std::to_string(number) + ");");
  }
  // A placed toy (id = spot) with a visit from a to d.
  void seedVisit(int spot, int chara, int anime, long long a, long long d) {
    exec(
        "INSERT INTO toy (id, number, spot_id, chara_id, anime_id, appearance_time, "
        "disappearance_time) VALUES (" +
        std::to_string(spot) + ", 1, " + std::to_string(spot) + ", " + std::to_string(chara) +
        ", " + std::to_string(anime) + ", " + std::to_string(a) + ", " + std::to_string(d) + ");");
  }

  long long now = 0;
};

TEST_F(FoodTest, HeaderAndOneRowPerFood) {
  seedStock(1, 12);
  Food* screen = enterFood();
  ASSERT_NE(screen, nullptr);
  const auto titles = sprites(screen, "ttl_");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0]->pictureName(), "ttl_food_setti.png");
  ASSERT_NE(list(), nullptr);
  ASSERT_EQ(list()->itemCount(), 4u);

  engine::Layout* first = row(0);
  ASSERT_NE(first, nullptr);
  const float w = first->contentSize().width;
  const float h = first->contentSize().height;
  // The row spans the design width and 14% of its height: 640 by 159.04. The positions below are
  // fractions of this size, not of the screen.
  EXPECT_EQ(first->contentSize(), engine::Size(kW, 0.14f * kH));
  const auto& parts = first->children();
  gametest::expectPlaced(parts[0], {"food/food1.png", 1240, {0.5f, 0.5f}, {0.15f * w, 0.5f * h}});
  EXPECT_EQ(parts[0]->scale(), 0.5f);
  const auto texts = labels(first);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text(), "Dried sardines");
  EXPECT_EQ(texts[0]->fontSize(), 20);
  EXPECT_EQ(texts[0]->anchorPoint(), engine::Vec2(0, 0.5f));
  EXPECT_EQ(texts[0]->position(), engine::Vec2(0.27f * w, 0.7f * h));
  EXPECT_EQ(texts[1]->text(), "A handful of small fish");
  EXPECT_EQ(texts[1]->fontSize(), 18);
  EXPECT_EQ(texts[1]->maxLineWidth(), 300);
  EXPECT_EQ(texts[1]->lineHeight(), 20);
  EXPECT_EQ(texts[1]->anchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(texts[1]->position(), engine::Vec2(0.27f * w, 0.57f * h));
  EXPECT_EQ(labels(row(1))[1]->maxLineWidth(), 170) << "every later row wraps narrower";

  const auto marks = sprites(first, "food_shoji.png");
  ASSERT_EQ(marks.size(), 1u);
  gametest::expectPlaced(marks[0], {"food_shoji.png", 1240, {0.5f, 0.5f}, {0.08f * w, 0.18f * h}});
  const auto stock = sprites(first, "number/number");
  // Stock "12" and price "100", both black digits.
  ASSERT_EQ(stock.size(), 5u);
  std::vector<engine::Sprite*> stockDigits;
  std::vector<engine::Sprite*> priceDigits;
  // Stock and price use the same digit pictures, so only their height tells them apart: below the
  // middle of the row is stock, above it is price.
  for (engine::Sprite* s : stock)
    (s->position().y < 0.5f * h ? stockDigits : priceDigits).push_back(s);
  EXPECT_EQ(digitsShown(stockDigits), "12");
  // The right edge of the first digit sprite is the fixed one. It lies at 0.27 of the width,
  // 172.8, where the two labels begin, so a longer stock number must not push into the text.
  EXPECT_FLOAT_EQ(stockDigits[0]->boundingBox().maxX(), 0.27f * w);
  EXPECT_EQ(digitsShown(priceDigits), "100");
  EXPECT_FLOAT_EQ(priceDigits[0]->boundingBox().maxX(), 0.965f * w);
  const auto icons = sprites(first, "icon_buy_");
  ASSERT_EQ(icons.size(), 1u);
  gametest::expectPlaced(icons[0],
                         {"icon_buy_nomal.png", 1240, {1, 0.5f}, {0.965f * w, 0.78f * h}});
  EXPECT_LT(icons[0]->arrivalIndex(), priceDigits[0]->arrivalIndex()) << "digits over the icon";

  engine::Button* buy = rowButton(0, "btn_buy.png");
  engine::Button* place = rowButton(0, "btn_setti.png");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(buy->anchorPoint(), engine::Vec2(1, 0.5f));
  // Both buttons are anchored at their right edge. The placing button ends at 0.965 of the width,
  // 617.6, and the buying button ends 128 further left, at 489.6.
  EXPECT_FLOAT_EQ(buy->position().x, 0.965f * w - (120 + 8));
  EXPECT_FLOAT_EQ(buy->position().y, 0.31f * h);
  EXPECT_EQ(buy->localZOrder(), 1241);
  EXPECT_EQ(place->anchorPoint(), engine::Vec2(1, 0.5f));
  EXPECT_EQ(place->position(), engine::Vec2(0.965f * w, 0.31f * h));
  EXPECT_EQ(place->localZOrder(), 1241);
}

TEST_F(FoodTest, PriceStockAndButtonsFollowTheKindOfFood) {
  // An empty icon stands for a food without a price; its digits are then expected to be empty too,
  // and the loop over the pattern has nothing to check.
  struct Case {
    const char* name;
    std::size_t row;
    const char* icon;    // empty: no price
    const char* digits;  // the price's digits and their pattern
    const char* pattern;
    bool endless;
    bool buyButton;
  };
  const std::array<Case, 4> cases{{
      {"normal coins", 0, "icon_buy_nomal.png", "100", "number/number", false, true},
      {"golden coins", 1, "icon_buy_special.png", "5", "number/spnumber", false, true},
      {"unlimited", 2, "", "", "", true, false},
      {"both prices: the normal one only", 3, "icon_buy_nomal.png", "50", "number/number", false,
       true},
  }};
  seedStock(3, 9);  // ignored for an unlimited food
  ASSERT_NE(enterFood(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Layout* r = row(c.row);
    ASSERT_NE(r, nullptr);
    const float h = r->contentSize().height;
    const auto icons = sprites(r, "icon_buy_");
    ASSERT_EQ(icons.size(), std::string(c.icon).empty() ? 0u : 1u);
    if (!icons.empty()) {
      EXPECT_EQ(icons[0]->pictureName(), c.icon);
    }
    std::vector<engine::Sprite*> price;
    std::vector<engine::Sprite*> stock;
    for (engine::Sprite* s : sprites(r, "number/"))
      (s->position().y > 0.5f * h ? price : stock).push_back(s);
    EXPECT_EQ(digitsShown(price), c.digits);
    // rfind with start 0 can match only at the beginning, so this is a prefix test. It tells the
    // normal digits, "number/number", from the golden ones, "number/spnumber".
    for (engine::Sprite* s : price) EXPECT_EQ(s->pictureName().rfind(c.pattern, 0), 0u);
    EXPECT_EQ(sprites(r, "mugen.png").size(), c.endless ? 1u : 0u);
    // Foods 1, 2 and 4 have no stock row at all and must show "0". Food 3 was given 9 above and
    // must still show no digits, only the endless mark.
    EXPECT_EQ(digitsShown(stock), c.endless ? "" : "0");
    EXPECT_EQ(rowButton(c.row, "btn_buy.png") != nullptr, c.buyButton);
    EXPECT_NE(rowButton(c.row, "btn_setti.png"), nullptr);
  }
}

TEST_F(FoodTest, BuyingWithJustEnoughInsertsThenAddsTheUnits) {
  setCoins(200, 20);
  ASSERT_NE(enterFood(), nullptr);
  // effects() hands over the sounds played since its last call and forgets them. This bare call
  // throws away what entering the screen may have played, so the next one sees the tap alone.
  effects();
  tap(rowButton(0, "btn_buy.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(popupMessage(),
            "Do you want to buy【Dried sardines】with \"Normal dried bonito\" x 100?");
  // Above the row's buttons, which sit at 1241.
  EXPECT_EQ(popup()->localZOrder(), 1244);
  const auto pictures = sprites(popup(), "food/food1.png");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->scale(), 0.5f);
  tapInPopup("btn_yes.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kounyu"});
  // One purchase is one pack, not one unit: food 1 costs 100 and brings 3. The balance goes from
  // 200 to 100 both in the table and in the shared state, and the two must stay equal.
  EXPECT_EQ(foodRows(), (Rows{{1, 3}}));
  EXPECT_EQ(coinRows(), (Rows{{1, 100}, {2, 20}}));
  EXPECT_EQ(Common::getInstance()->normalCoins, 100);
  EXPECT_EQ(popupMessage(), "You purchased【Dried sardines】.");
  // The header keeps the balance of the build until the close rebuilds the screen.
  EXPECT_EQ(digitsShown(sprites(content(), "number/number")), "200");

  tapInPopup("btn_close.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  ASSERT_NE(shown<Food>(), nullptr);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(digitsShown(sprites(content(), "number/number")), "100");

  // A balance equal to the price is enough; the second purchase adds to the stock.
  tap(rowButton(0, "btn_buy.png"));
  tapInPopup("btn_yes.png");
  // 3 units in stock plus a pack of 3 makes 6, and the remaining 100 coins pay for it exactly,
  // leaving 0. A funds check that demanded more than the price would fail here.
  EXPECT_EQ(foodRows(), (Rows{{1, 6}}));
  EXPECT_EQ(Common::getInstance()->normalCoins, 0);
  EXPECT_EQ(coinRows(), (Rows{{1, 0}, {2, 20}}));
}

TEST_F(FoodTest, ShortageShowsAtOnceAndWritesNothing) {
  struct Case {
    const char* name;
    int normal;
    int golden;
    std::size_t row;
    const char* message;
  };
  // Each balance is one coin below its price. The last case has 1000 golden coins to spare, yet 49
  // normal coins against a price of 50 is still a shortage: a food with both prices never falls
  // back on the golden one.
  const std::array<Case, 3> cases{{
      {"99 for 100 normal", 99, 20, 0, "Normal dried bonito is running short."},
      {"4 for 5 golden", 1000, 4, 1, "Golden dried bonito is running short."},
      {"both prices: only normal coins count", 49, 1000, 3,
       "Normal dried bonito is running short."},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCoins(c.normal, c.golden);
    ASSERT_NE(enterFood(), nullptr);
    tap(rowButton(c.row, "btn_buy.png"));
    EXPECT_EQ(popupMessage(), c.message);
    EXPECT_TRUE(buttons(popup(), "btn_yes.png").empty()) << "no confirmation";
    // Not a row with 0 units: the shortage must not create a stock row at all.
    EXPECT_TRUE(foodRows().empty());
    EXPECT_EQ(coinRows(), (Rows{{1, c.normal}, {2, c.golden}}));
    tapInPopup("btn_close.png");
    EXPECT_NE(shown<Food>(), nullptr);
  }
}

TEST_F(FoodTest, BuyingChargesTheCurrencyThatCounts) {
  struct Case {
    const char* name;
    std::size_t row;
    int foodId;
    const char* question;
    Rows stock;
    Rows coins;
  };
  // Food 2 costs 5 golden coins, 20 - 5 = 15, and brings 1 unit. Food 4 costs 50 normal coins,
  // 1000 - 50 = 950, and brings 2. In both cases the other currency must come out unchanged.
  const std::array<Case, 2> cases{{
      {"golden coins",
       1,
       2,
       "Do you want to buy【Tuna can】with \"Golden dried bonito\" x 5?",
       {{2, 1}},
       {{1, 1000}, {2, 15}}},
      {"both prices",
       3,
       4,
       "Do you want to buy【Feast】with \"Normal dried bonito\" x 50?",
       {{4, 2}},
       {{1, 950}, {2, 20}}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The database outlives a pass of the loop, so stock and balances are set again for every
    // case.
    exec("DELETE FROM food;");
    setCoins(1000, 20);
    ASSERT_NE(enterFood(), nullptr);
    tap(rowButton(c.row, "btn_buy.png"));
    EXPECT_EQ(popupMessage(), c.question);
    tapInPopup("btn_yes.png");
    EXPECT_EQ(foodRows(), c.stock);
    EXPECT_EQ(coinRows(), c.coins);
  }
}

TEST_F(FoodTest, FailedStockWriteTakesNoCoinsAndReportsNoPurchase) {
  struct Case {
    const char* name;
    bool existingRow;
  };
  const std::array<Case, 2> cases{
      {{"first purchase: the insert fails", false}, {"later purchase: the update fails", true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The triggers of the previous case have to go before anything is seeded: no_insert would
    // refuse the seedStock below, and a second CREATE TRIGGER of the same name is an error.
    exec("DELETE FROM food; DROP TRIGGER IF EXISTS no_insert; DROP TRIGGER IF EXISTS no_update;");
    if (c.existingRow) seedStock(1, 4);
    // Both triggers are present in both cases, so the stock cannot be stored by either statement.
    // The existing row only decides which of the two is tried.
    exec(
        "CREATE TRIGGER no_insert BEFORE INSERT ON food BEGIN SELECT RAISE(ABORT, 'full'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON food BEGIN SELECT RAISE(ABORT, 'full'); END;");
    setCoins(1000, 20);
    Food* screen = enterFood();
    ASSERT_NE(screen, nullptr);
    tap(rowButton(0, "btn_buy.png"));
    tapInPopup("btn_yes.png");
    EXPECT_EQ(foodRows(), c.existingRow ? (Rows{{1, 4}}) : Rows{});
    EXPECT_EQ(coinRows(), (Rows{{1, 1000}, {2, 20}}));
    EXPECT_EQ(Common::getInstance()->normalCoins, 1000);
    EXPECT_EQ(popup(), nullptr) << "no \"You purchased\" for a purchase that was not stored";
    // The same pointer as before the tap: the screen was neither left nor rebuilt.
    EXPECT_EQ(content(), screen);
  }
}

// Here the stock write succeeds and the charge after it fails, the reverse of the test above.
// RAISE(ABORT) undoes only the statement that hit the trigger, so the stock written before it
// disappears only if the purchase rolls both writes back together.
TEST_F(FoodTest, APurchaseWhosePriceIsRefusedStoresNoStockAndTheSameYesLaterStoresBoth) {
  struct Case {
    const char* name;
    bool existingRow;
    Rows bought;
  };
  // The stock expected after the retry: a pack of 3 on top of nothing is 3, and on top of 4 is 7.
  // A unit left over from the refused attempt would show up as 6 or 10.
  const std::array<Case, 2> cases{{{"first purchase: inserted, then refused", false, {{1, 3}}},
                                   {"later purchase: updated, then refused", true, {{1, 7}}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM food;");
    if (c.existingRow) seedStock(1, 4);
    const Rows stock = foodRows();
    setCoins(1000, 20);
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON coin BEGIN SELECT RAISE(ABORT, 'full'); END;");
    Food* screen = enterFood();
    ASSERT_NE(screen, nullptr);
    tap(rowButton(0, "btn_buy.png"));
    tapInPopup("btn_yes.png");
    EXPECT_EQ(foodRows(), stock) << "no unit without its price";
    EXPECT_EQ(coinRows(), (Rows{{1, 1000}, {2, 20}}));
    EXPECT_EQ(Common::getInstance()->normalCoins, 1000);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(content(), screen);

    // Needed for the retry, and also for the next case, which creates a trigger of the same name.
    // The refused purchase closed its popup, so the retry starts again from the row's button.
    exec("DROP TRIGGER refuse;");
    tap(rowButton(0, "btn_buy.png"));
    tapInPopup("btn_yes.png");
    EXPECT_EQ(foodRows(), c.bought);
    EXPECT_EQ(coinRows(), (Rows{{1, 900}, {2, 20}}));
    EXPECT_EQ(Common::getInstance()->normalCoins, 900);
    EXPECT_EQ(popupMessage(), "You purchased【Dried sardines】.");
  }
}

TEST_F(FoodTest, PlacingAFoodOfStockZeroAsksToBuyItFirst) {
  // Food 1 gets no stock row here; a missing row counts as stock zero.
  seedSpot(0, 0);
  ASSERT_NE(enterFood(), nullptr);
  effects();
  tap(rowButton(0, "btn_setti.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(popupMessage(), "To put the lucky cat, you need to buy it first.");
  tapInPopup("btn_close.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_NE(shown<Food>(), nullptr);
  EXPECT_EQ(spotRows(), (Rows{{0, 0}}));
}

TEST_F(FoodTest, NoLeavesTheSpotAndTheStockAsTheyWere) {
  seedSpot(0, 0);
  seedStock(1, 3);
  Food* screen = enterFood();
  tap(rowButton(0, "btn_setti.png"));
  EXPECT_EQ(popupMessage(), "Do you want to place this lucky cat?");
  effects();
  tapInPopup("btn_no.png");
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(content(), screen);
  EXPECT_EQ(spotRows(), (Rows{{0, 0}}));
  EXPECT_EQ(foodRows(), (Rows{{1, 3}}));
}

TEST_F(FoodTest, PlacingPutsTheFoodOutTakesAUnitAndOpensTheYard) {
  struct Case {
    const char* name;
    std::size_t row;
    int foodId;
    long long minutes;
    Rows stockBefore;
    Rows stockAfter;
  };
  // Minutes become seconds in the stored expiry: 60 gives now + 3600 and 30 gives now + 1800. For
  // the unlimited food the table is empty before and after, so placing it must not create a row
  // either.
  const std::array<Case, 2> cases{{
      {"a bought food", 0, 1, 60, {{1, 3}}, {{1, 2}}},
      {"an unlimited food never touches the stock", 2, 3, 30, {}, {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM food;");
    for (const auto& r : c.stockBefore) seedStock(static_cast<int>(r[0]), static_cast<int>(r[1]));
    seedSpot(0, 0);
    // Any value other than 0 would do: it lets the check below see that placing resets it.
    Common::getInstance()->placingSpotType = 2;
    ASSERT_NE(enterFood(), nullptr);
    tap(rowButton(c.row, "btn_setti.png"));
    effects();
    tapInPopup("btn_yes.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"se_setti"});
    EXPECT_EQ(spotRows(), (Rows{{c.foodId, now + c.minutes * 60}}));
    EXPECT_EQ(foodRows(), c.stockAfter);
    EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
    EXPECT_NE(shown<Main>(), nullptr);
  }
}

// Filters are looked at only when the food changes. The cat on spot 4 accepts food 3 alone, yet
// its visit survives because food 1 replaces food 1.
TEST_F(FoodTest, PlacingTheSameFoodAgainRestartsItsTimeAndKeepsEveryVisit) {
  seedSpot(1, now + 100);
  seedStock(1, 2);
  seedVisit(3, 3, 3, now - 600, now + 600);  // filter "1"
  seedVisit(4, 1, 4, now + 60, now + 900);   // filter "3"
  const Rows before = visits();
  ASSERT_NE(enterFood(), nullptr);
  tap(rowButton(0, "btn_setti.png"));
  tapInPopup("btn_yes.png");
  // A full hour from now, 3600, and not 3700 with the 100 seconds that were left.
  EXPECT_EQ(spotRows(), (Rows{{1, now + 3600}})) << "the time left is not added to";
  EXPECT_EQ(foodRows(), (Rows{{1, 1}}));
  EXPECT_EQ(visits(), before);
  EXPECT_EQ(query("SELECT COUNT(*) FROM gift;"), (Rows{{0}}));
}

TEST_F(FoodTest, ANewFoodSendsAwayTheCatsWhoseFilterRejectsIt) {
  seedSpot(1, now + 100);
  seedStock(2, 1);
  // The cat's record starts at 100 rather than 0, so the check at the end shows that stays are
  // added to the total and do not replace it.
  exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (3, 0, 0, 100);");
  seedVisit(1, 1, 1, now - 300, now + 300);  // "0": any food, stays
  seedVisit(2, 2, 2, now - 300, now + 300);  // "12" holds "2": stays
  seedVisit(3, 3, 3, now - 600, now + 600);  // "1": in progress, credited 600 s
  seedVisit(4, 1, 4, now + 60, now + 900);   // "3": still to come, dropped
  seedVisit(5, 3, 3, now - 900, now - 1);    // over: the yard that opens settles it, 899 s
  seedVisit(6, 3, 3, now - 1200, now);       // leaves this very second: in progress
  ASSERT_NE(enterFood(), nullptr);
  tap(rowButton(1, "btn_setti.png"));
  tapInPopup("btn_yes.png");
  ASSERT_NE(shown<Main>(), nullptr);

  EXPECT_EQ(spotRows(), (Rows{{2, now + 7200}}));
  EXPECT_EQ(foodRows(), (Rows{{2, 0}}));
  // A cat that leaves has its columns set to 0 while the toy keeps its row and its spot.
  EXPECT_EQ(visits(), (Rows{{1, 1, 1, now - 300, now + 300},
                            {2, 2, 2, now - 300, now + 300},
                            {3, 0, 0, 0, 0},
                            {4, 0, 0, 0, 0},
                            {5, 0, 0, 0, 0},
                            {6, 0, 0, 0, 0}}));
  // Spot 3 counts from its arrival to now, 600, not to its planned end, and spot 6 counts 1200.
  // Spot 5 had ended a second earlier and counts its whole stay, 899. With the 100 already
  // recorded the total is 2799.
  EXPECT_EQ(query("SELECT stay_time FROM chara WHERE id = 3;"), (Rows{{100 + 600 + 1200 + 899}}));
  // One gift for each visit that had begun, on spots 3, 5 and 6. The one on spot 4 had not started
  // and leaves nothing.
  EXPECT_EQ(query("SELECT chara_id, anime_id FROM gift ORDER BY id;"),
            (Rows{{3, 3}, {3, 3}, {3, 3}}));
}

// The other half of the filter "12": the test above matches its second digit, this one its first.
// The cat with filter "3" shows that the change of food does send others away.
TEST_F(FoodTest, FilterTwelveKeepsACatForFoodOne) {
  seedSpot(2, now + 100);
  seedStock(1, 1);
  seedVisit(2, 2, 2, now - 300, now + 300);  // "12"
  seedVisit(4, 1, 4, now - 300, now + 300);  // "3"
  ASSERT_NE(enterFood(), nullptr);
  tap(rowButton(0, "btn_setti.png"));
  tapInPopup("btn_yes.png");
  EXPECT_EQ(visits(), (Rows{{2, 2, 2, now - 300, now + 300}, {4, 0, 0, 0, 0}}));
}

TEST_F(FoodTest, APlacementThatCannotBeStoredPlacesNothing) {
  struct Case {
    const char* name;
    bool spotRow;
    const char* trigger;
  };
  // The three ways to fail differ in how far the placement gets: no row to update, the spot's
  // write refused, and the stock's write refused after the spot was already written. The last
  // needs the spot put back.
  const std::array<Case, 3> cases{{
      {"no food spot row", false, ""},
      {"the spot's update fails", true,
       "CREATE TRIGGER stuck BEFORE UPDATE ON food_spot BEGIN SELECT RAISE(ABORT, 'x'); END;"},
      {"the stock's update fails", true,
       "CREATE TRIGGER stuck BEFORE UPDATE ON food BEGIN SELECT RAISE(ABORT, 'x'); END;"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The trigger goes first because its name is used again. The deletes and inserts that follow
    // would pass it anyway, since it fires on updates only.
    exec("DROP TRIGGER IF EXISTS stuck; DELETE FROM food_spot; DELETE FROM toy; DELETE FROM food;");
    if (c.spotRow) seedSpot(1, now + 100);
    seedStock(2, 3);
    seedVisit(3, 3, 3, now - 600, now + 600);  // "1" rejects food 2
    exec(c.trigger);
    const Rows spot = spotRows();
    const Rows before = visits();
    Food* screen = enterFood();
    ASSERT_NE(screen, nullptr);
    tap(rowButton(1, "btn_setti.png"));
    tapInPopup("btn_yes.png");
    EXPECT_EQ(content(), screen) << "no yard";
    EXPECT_NE(popup(), nullptr) << "the question stays and can be answered again";
    EXPECT_EQ(spotRows(), spot);
    EXPECT_EQ(foodRows(), (Rows{{2, 3}})) << "no unit taken";
    // The visit has a filter that rejects the new food, so it would have been cleared if the cats
    // were sent away in spite of the failed placement.
    EXPECT_EQ(visits(), before);
    EXPECT_EQ(query("SELECT COUNT(*) FROM gift;"), (Rows{{0}}));
  }
}

// The placement touches the database and the shared record in memory. A rollback restores only the
// tables, so currentInvasion has to be kept in step separately; both are checked after the refusal
// and again after the retry.
TEST_F(FoodTest, APlacementRefusedAfterItsFirstWriteKeepsTheInvaderThatLeftAndItsRecord) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  // The invader's row is deleted first; the spot, then the stock, come after it.
  const std::array<Case, 2> cases{{{"the spot refused", "BEFORE UPDATE ON food_spot"},
                                   {"the stock refused", "BEFORE UPDATE ON food"}}};
  Common* common = Common::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM invasion; DELETE FROM toy;");
    seedSpot(1, now + 100);
    seedStock(2, 3);
    seedVisit(3, 3, 3, now - 600, now + 600);  // "1" rejects food 2
    exec("INSERT INTO invasion VALUES (1, 1, " + std::to_string(now - 900) + ", " +
         std::to_string(now - 60) + ", 2, 0, 30);");
    const Rows invaders = query("SELECT * FROM invasion;");
    const Rows before = visits();
    Food* screen = enterFood();
    ASSERT_NE(screen, nullptr);
    // The same seven values as the row inserted above, in column order. The invader's time ended
    // 60 seconds ago, which is why the placement removes it.
    const std::vector<int> record{1, 1, static_cast<int>(now - 900), static_cast<int>(now - 60), 2,
                                  0, 30};
    common->currentInvasion = record;
    exec(std::string("CREATE TRIGGER refuse ") + c.refusal +
         " BEGIN SELECT RAISE(ABORT, 'x'); END;");
    tap(rowButton(1, "btn_setti.png"));
    tapInPopup("btn_yes.png");
    EXPECT_EQ(content(), screen) << "no yard";
    EXPECT_NE(popup(), nullptr);
    EXPECT_EQ(query("SELECT * FROM invasion;"), invaders);
    EXPECT_EQ(common->currentInvasion, record) << "the record follows the table";
    EXPECT_EQ(spotRows(), (Rows{{1, now + 100}}));
    EXPECT_EQ(foodRows(), (Rows{{2, 3}}));
    EXPECT_EQ(visits(), before);

    exec("DROP TRIGGER refuse;");
    // Unlike a refused purchase, a refused placement leaves its question open, so Yes can be
    // tapped again without going back to the row.
    tapInPopup("btn_yes.png");
    ASSERT_NE(shown<Main>(), nullptr);
    // The yard that opens may schedule an invader of its own; the one that left is gone.
    EXPECT_EQ(query("SELECT COUNT(*) FROM invasion WHERE disappearance_time < " +
                    std::to_string(now) + ";"),
              (Rows{{0}}));
    EXPECT_NE(common->currentInvasion, record);
    EXPECT_EQ(foodRows(), (Rows{{2, 2}}));
  }
}

// Two scopes of failure: the clear, the stay and the gift of one cat succeed or fail together, but
// their failure does not undo the placement around them. The cat thus remains beside a food its
// filter rejects.
TEST_F(FoodTest, ACatWhoseSendingAwayCannotBeCreditedStaysAndTheFoodIsPlaced) {
  seedSpot(1, now + 100);
  seedStock(2, 1);
  exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (3, 0, 0, 100);");
  seedVisit(3, 3, 3, now - 600, now + 600);  // "1" rejects food 2
  // The cat's clear is stored, its stay too, then its gift is refused.
  exec("CREATE TRIGGER refuse BEFORE INSERT ON gift BEGIN SELECT RAISE(ABORT, 'x'); END;");
  ASSERT_NE(enterFood(), nullptr);
  tap(rowButton(1, "btn_setti.png"));
  tapInPopup("btn_yes.png");
  ASSERT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(spotRows(), (Rows{{2, now + 7200}}));
  EXPECT_EQ(foodRows(), (Rows{{2, 0}}));
  EXPECT_EQ(visits(), (Rows{{3, 3, 3, now - 600, now + 600}})) << "neither sent away nor paid";
  // Still 100: the 600 seconds added before the gift was refused are taken back.
  EXPECT_EQ(query("SELECT stay_time FROM chara WHERE id = 3;"), (Rows{{100}}));
  EXPECT_EQ(query("SELECT COUNT(*) FROM gift;"), (Rows{{0}}));
}

// The code left in purchaseReferer names the screen the purchase was opened from, and closing the
// purchase screen is expected to lead back there.
TEST_F(FoodTest, CoinPlusHandsOverTheFoodCode) {
  ASSERT_NE(enterFood(), nullptr);
  tap(button("btn_kakinplus.png"));
  EXPECT_EQ(Common::getInstance()->purchaseReferer, kPurchaseFromFood);
  ASSERT_NE(shown<Purchase>(), nullptr);
  tap(button("btn_footer_close.png"));
  EXPECT_NE(shown<Food>(), nullptr);
}

}  // namespace

// The shop's item list on the real database and masters, driven by touches at design
// coordinates: the rows of each category with their prices and "Purchased" marks, the buy
// question with its balance check for each currency and the area order, purchases that are
// stored or not, the exchange both ways, the put-away and placing of owned toys, and the ways
// out.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/ShopFixture.h"
#include "Common.h"
#include "GameTypes.h"
#include "Main.h"
#include "Masters.h"
#include "Purchase.h"
#include "ShopChild.h"
#include "ShopParent.h"
#include "engine/platform/WallClock.h"

namespace {

using gametest::ShopTest;

// The design size in points. Expected positions and heights are fractions of it: a row is 0.14 *
// 1136 = 159.04 high, and the back button stands at x 0.25 * 640 = 160.
constexpr float kW = 640;
constexpr float kH = 1136;

// Runs each test on empty toy, area and gift tables, so a test inserts just the ownership it
// needs. The item list takes its category from Common, which is why open() is the way in for a
// chosen category.
class ShopChildTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // A fatal assertion in the base SetUp ends just that function, not this one, so the failure
    // has to be looked for before the database is used.
    if (HasFatalFailure()) return;
    // The category list that the back button opens fetches its icons from the test's server.
    serveIcons();
    // With these tables empty nothing is owned or placed, and the rows come from the masters
    // alone. The coin rows stay, because storedBalances() expects one for each currency; tests set
    // them with setCoins().
    exec("DELETE FROM toy; DELETE FROM area; DELETE FROM gift;");
  }

  // A new item list of the category on display.
  ShopChild* open(int category) {
    // Set before the screen is entered: enter() takes no category, so the new list can learn it
    // only from here.
    Common::getInstance()->shopCategory = category;
    ShopChild* screen = enter<ShopChild>();
    // Reading the effects also empties the record. Dropping what has sounded so far lets a test
    // compare the exact sounds of its own taps.
    effects();
    return screen;
  }

  // The row's button with the picture, or null.
  static engine::Button* rowButton(engine::Layout* row, const std::string& picture) {
    // The first match is enough, as the listing test checks that a row holds at most one of the
    // four action buttons. Null is how tests see that a button is absent.
    const auto found = buttons(row, picture);
    return found.empty() ? nullptr : found[0];
  }

  // Digits shown directly in the row in the pattern's pictures ("number/number").
  static std::string rowPrice(engine::Layout* row, const std::string& prefix) {
    // The row adds its digit sprites with the last digit first, yet the result reads in normal
    // order, such as "150".
    return digitsShown(sprites(row, prefix));
  }

  // The balances held in memory, normal coins first and golden second. Tests compare them with
  // storedBalances() so that a deal which changes just one of the two places is noticed.
  std::vector<long long> balances() const {
    const Common* common = Common::getInstance();
    return {common->normalCoins, common->goldenCoins};
  }
  // The same two numbers from the database, in the same order: the coin row with id 1 holds normal
  // coins and the one with id 2 golden coins.
  std::vector<long long> storedBalances() const {
    const auto rows = query("SELECT number FROM coin ORDER BY id");
    std::vector<long long> values;
    for (const auto& r : rows) values.push_back(r[0]);
    return values;
  }
};

// Together the inserted rows give the three states of a toy: owned and standing on a spot, owned
// and put away, and not owned. Toys 4 and 5 have no row at all and must be for sale just like toy
// 2, whose number is 0.
TEST_F(ShopChildTest, EachCategoryListsItsPricedItemsWithPricesOrPurchasedMarks) {
  // Toy 1 stands on a spot, toy 3 is put away, toy 2 has a row with number 0 (not owned).
  exec(
      "INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 4), (2, 0, 0), (3, 1, 0);"
      "INSERT INTO area (id, number) VALUES (1, 1);");
  // What one list row must show. Empty strings stand for parts that must be missing, and the
  // checks below branch on them.
  struct Row {
    const char* picture;
    float scale;
    const char* name;
    const char* description;
    // Empty: owned, with "Purchased".
    const char* priceIcon;
    const char* digits;
    // Tells the currencies apart: normal prices use "number/number" pictures and golden ones
    // "number/spnumber". Neither is a prefix of the other, so digits of the wrong currency are not
    // found.
    const char* digitPattern;
    // Empty: no button.
    const char* button;
  };
  struct Category {
    int category;
    const char* title;
    std::vector<Row> rows;
  };
  // The rows stand in display order, which the loop relies on when it pairs entry i with row(i).
  const std::array<Category, 3> kCategories{{
      {kShopToys,
       "ttl_shop_1.png",
       {
           {"shop/shop_item_1.png", 1.8f, "Cardboard Box", "d", "", "", "", "btn_kataduke.png"},
           {"shop/shop_item_2.png", 1.8f, "Feather Wand", "d", "icon_buy_nomal.png", "150",
            "number/number", "btn_buy.png"},
           {"shop/shop_item_3.png", 1.8f, "Yarn Ball", "d", "", "", "", "btn_setti.png"},
           // Priced in both currencies: shown in normal coins only.
           {"shop/shop_item_4.png", 1.8f, "Cosy Cushion", "d", "icon_buy_nomal.png", "300",
            "number/number", "btn_buy.png"},
           {"shop/shop_item_5.png", 1.8f, "Wicker Bed", "d", "icon_buy_nomal.png", "800",
            "number/number", "btn_buy.png"},
       }},
      {kShopAreas,
       "ttl_shop_2.png",
       {
           {"shop/shop_area_1.png", 1, "Front Garden", "A sunny lawn", "", "", "", ""},
           {"shop/shop_area_2.png", 1, "Flower Patio", "Pots and tiles", "icon_buy_nomal.png",
            "1000", "number/number", "btn_buy.png"},
           {"shop/shop_area_3.png", 1, "Moonlit Pond", "Fireflies", "icon_buy_special.png", "20",
            "number/spnumber", "btn_buy.png"},
           // Area 4 has no price and no row.
       }},
      {kShopExchange,
       "ttl_shop_3.png",
       {
           {"shop/shop_change_nomal.png", 1, "Golden to Normal", "One for a hundred",
            "icon_buy_special.png", "1", "number/spnumber", "btn_change.png"},
           {"shop/shop_change_sp.png", 1, "Normal to Golden", "Three hundred for one",
            "icon_buy_nomal.png", "300", "number/number", "btn_change.png"},
       }},
  }};
  for (const Category& c : kCategories) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(open(c.category), nullptr);
    EXPECT_EQ(sprites(content(), c.title).size(), 1u);
    ASSERT_NE(list(), nullptr);
    // Fatal on purpose: with a row missing or added, the index would pair expectations with the
    // wrong rows or run past the list.
    ASSERT_EQ(list()->itemCount(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const Row& want = c.rows[i];
      SCOPED_TRACE(want.name);
      engine::Layout* r = row(i);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->backgroundImage(), "list_shop.png");
      const float w = r->contentSize().width;
      const float h = r->contentSize().height;
      EXPECT_FLOAT_EQ(h, 0.14f * kH);

      const auto picture = sprites(r, want.picture);
      ASSERT_EQ(picture.size(), 1u);
      // Toy pictures are enlarged to 1.8, while area and exchange pictures keep their own size.
      EXPECT_EQ(picture[0]->scale(), want.scale);
      gametest::expectPlaced(picture[0],
                             {want.picture, kZListRowContent, {0.5f, 0.5f}, {0.15f * w, 0.5f * h}});

      const auto texts = labels(r);
      // Labels come in the order they were added: name, description, then the "Purchased" mark if
      // there is one. The first two are indexed below, so fewer must stop the test here.
      ASSERT_GE(texts.size(), 2u);
      EXPECT_EQ(texts[0]->text(), want.name);
      EXPECT_EQ(texts[0]->fontSize(), 18);
      EXPECT_EQ(texts[0]->textColor(), engine::Color4B::black());
      EXPECT_EQ(texts[0]->maxLineWidth(), 280);
      EXPECT_EQ(texts[0]->lineHeight(), 16);
      EXPECT_EQ(texts[0]->anchorPoint(), engine::Vec2(0.0f, 0.5f));
      EXPECT_EQ(texts[0]->position(), engine::Vec2(0.28f * w, 0.79f * h));
      EXPECT_EQ(texts[1]->text(), want.description);
      EXPECT_EQ(texts[1]->maxLineWidth(), 300);
      EXPECT_EQ(texts[1]->lineHeight(), 24);
      EXPECT_EQ(texts[1]->anchorPoint(), engine::Vec2(0.0f, 1.0f));
      EXPECT_EQ(texts[1]->position(), engine::Vec2(0.28f * w, 0.55f * h));

      // Ownership is read from the expectation, not from the database: a row without a price icon
      // is an owned one. Exchange rows have an icon and so count as not owned.
      const bool owned = std::string(want.priceIcon).empty();
      if (owned) {
        ASSERT_EQ(texts.size(), 3u);
        engine::Label* mark = texts[2];
        EXPECT_EQ(mark->text(), "Purchased");
        EXPECT_EQ(mark->fontSize(), 24);
        EXPECT_EQ(mark->textColor(), engine::Color4B::white());
        EXPECT_TRUE(mark->hasOutline());
        EXPECT_EQ(mark->outlineColor(), engine::Color4B::black());
        EXPECT_EQ(mark->outlineWidth(), 2);
        EXPECT_EQ(mark->anchorPoint(), engine::Vec2(0.0f, 0.5f));
        EXPECT_EQ(mark->position(), engine::Vec2(0.035f * w, 0.11f * h));
        // An owned row must have no trace of a price in either currency, so both searches use the
        // part of the picture name that the currencies share.
        EXPECT_TRUE(sprites(r, "icon_buy").empty());
        EXPECT_TRUE(sprites(r, "number/").empty());
      } else {
        EXPECT_EQ(texts.size(), 2u);
        const auto icon = sprites(r, want.priceIcon);
        ASSERT_EQ(icon.size(), 1u);
        gametest::expectPlaced(
            icon[0], {want.priceIcon, kZListRowContent, {1.0f, 0.5f}, {0.965f * w, 0.78f * h}});
        EXPECT_EQ(rowPrice(r, want.digitPattern), want.digits);
        const auto digits = sprites(r, want.digitPattern);
        ASSERT_FALSE(digits.empty());
        // Prices are aligned to the right. The last digit keeps its place at 0.965 of the width
        // however long the number is, and the others follow to its left.
        EXPECT_FLOAT_EQ(digits[0]->position().x, 0.965f * w) << "the last digit first";
        EXPECT_FLOAT_EQ(digits[0]->position().y, 0.78f * h);
      }

      // Counts all four kinds of action button together, so a row that shows, say, both buy and
      // place fails even though the wanted one is present.
      std::size_t rowButtons = 0;
      for (const char* picture :
           {"btn_buy.png", "btn_change.png", "btn_setti.png", "btn_kataduke.png"}) {
        rowButtons += buttons(r, picture).size();
      }
      if (std::string(want.button).empty()) {
        EXPECT_EQ(rowButtons, 0u);
        // An owned area has nothing left to do in the shop, so there is no button to look at and
        // the next row follows.
        continue;
      }
      EXPECT_EQ(rowButtons, 1u);
      engine::Button* b = rowButton(r, want.button);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->pressedPicture(), want.button);
      EXPECT_EQ(b->anchorPoint(), engine::Vec2(1.0f, 0.5f));
      EXPECT_EQ(b->position(), engine::Vec2(0.965f * w, 0.31f * h));
      EXPECT_EQ(b->localZOrder(), kZButtons);
    }
    // The footer: back, then close.
    engine::Button* back = button("btn_footer_back.png");
    engine::Button* close = button("btn_footer_closemini.png");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(back->position(), engine::Vec2(0.25f * kW, 0.12f * kH));
    EXPECT_EQ(close->position(), engine::Vec2(0.75f * kW, 0.12f * kH));
    EXPECT_EQ(back->localZOrder(), kZButtons);
    EXPECT_EQ(close->localZOrder(), kZButtons);
    // The drawing order is the same for both buttons, so the order in which they were added is
    // compared separately.
    EXPECT_LT(back->arrivalIndex(), close->arrivalIndex());
    // The footer must use the small close picture; the other one is the close button of the
    // Purchase screen.
    EXPECT_EQ(button("btn_footer_close.png"), nullptr);
  }
}

// Each price is tried at its exact amount and one coin below, which pins the comparison to
// "balance >= price". The other currency is often plentiful, to show that it does not help.
TEST_F(ShopChildTest, TheBuyQuestionComesOnlyWhenTheBalanceCoversThePrice) {
  struct Case {
    const char* name;
    int toyId;
    int normal;
    int golden;
    const char* message;  // the popup that opens
  };
  // Toy 4 has a price in both currencies and is judged by normal coins alone: at a price of 300,
  // 299 normal coins are refused even with 100 golden ones, and 300 with no golden coins are
  // enough.
  const std::array<Case, 6> kCases{{
      {"normal, one short", 1, 99, 1000, "Normal dried bonito is running short."},
      {"normal, exactly enough", 1, 100, 0,
       "Do you want to buy【Cardboard Box】with \"Normal dried bonito\" x 100?"},
      {"golden, one short", 3, 1000, 4, "Golden dried bonito is running short."},
      {"golden, exactly enough", 3, 0, 5,
       "Do you want to buy【Yarn Ball】with \"Golden dried bonito\" x 5?"},
      {"both prices, golden would do", 4, 299, 100, "Normal dried bonito is running short."},
      {"both prices, normal is enough", 4, 300, 0,
       "Do you want to buy【Cosy Cushion】with \"Normal dried bonito\" x 300?"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setCoins(c.normal, c.golden);
    ASSERT_NE(open(kShopToys), nullptr);
    // Toys are listed by id from 1 without gaps, so toy 3 is in row 2.
    const std::size_t index = static_cast<std::size_t>(c.toyId - 1);
    tap(rowButton(row(index), "btn_buy.png"));
    ASSERT_EQ(popups().size(), 1u);
    engine::ColorLayer* popup = popups()[0];
    EXPECT_EQ(popup->tag(), kTagPopup);
    EXPECT_EQ(popup->localZOrder(), kZPopupLayer);
    EXPECT_EQ(message(popup), c.message);
    const auto picture = sprites(popup, "shop/shop_item_" + std::to_string(c.toyId) + ".png");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0]->scale(), 1.8f);
    // True when the message starts with "Do you". The expected text itself thus decides the
    // buttons: a question offers yes, and a notice of missing coins offers just close.
    const bool asks = std::string(c.message).rfind("Do you", 0) == 0;
    EXPECT_EQ(buttons(popup, "btn_yes.png").size(), asks ? 1u : 0u);
    EXPECT_EQ(buttons(popup, "btn_close.png").size(), asks ? 0u : 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
    EXPECT_EQ(count("toy"), 0) << "nothing written before yes";
    // Opening the question must not reserve or take coins; payment belongs to the yes button.
    EXPECT_EQ(balances(), (std::vector<long long>{c.normal, c.golden}));
  }
}

// Follows a purchase from the buy button through yes and the result popup to the rebuilt list,
// checking memory and database at the point where the coins are taken.
TEST_F(ShopChildTest, ABoughtToyIsStoredPutAwayAndPaidForInItsCurrency) {
  struct Case {
    const char* name;
    int toyId;
    std::vector<long long> after;  // normal, golden
  };
  // The start is 100 normal and 5 golden coins, the exact prices of toy 1 and toy 3. Buying one
  // must bring its own currency to 0 and leave the other alone, giving 0 and 5 or 100 and 5 - 5 =
  // 0.
  const std::array<Case, 2> kCases{{
      {"normal coins", 1, {0, 5}},
      {"golden coins", 3, {100, 0}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM toy;");
    setCoins(100, 5);
    ShopChild* screen = open(kShopToys);
    ASSERT_NE(screen, nullptr);
    const std::size_t index = static_cast<std::size_t>(c.toyId - 1);
    tap(rowButton(row(index), "btn_buy.png"));
    tap(button("btn_yes.png"));
    // toyRow() gives the columns after the id. The leading 1 is the number owned and the 0 after
    // it the spot, so a new toy is owned but stands nowhere, with no visit under way.
    EXPECT_EQ(toyRow(c.toyId), (std::vector<long long>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(balances(), c.after);
    EXPECT_EQ(storedBalances(), c.after);
    ASSERT_EQ(popups().size(), 1u) << "the question gave way to the result";
    EXPECT_EQ(popups()[0]->tag(), kTagPopup);
    const auto names = Common::getCSV("toy");
    // Master rows count from 0 in id order, so the index of the list row also finds the toy's
    // name.
    EXPECT_EQ(message(popups()[0]), "You purchased【" + names[index][masters::Toy::kName] + "】.");
    // The first sound belongs to the buy button and the second to the completed purchase. A
    // purchase has a sound of its own, unlike an exchange.
    EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_kounyu"}));

    // The result's close rebuilds the list, which shows the toy bought and ready to place.
    tap(button("btn_close.png"));
    ASSERT_NE(shown<ShopChild>(), nullptr);
    // A different object shows that the list was built anew instead of being kept. The old pointer
    // serves just for this comparison and must not be read through.
    EXPECT_NE(shown<ShopChild>(), screen);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
    EXPECT_TRUE(popups().empty());
    EXPECT_NE(rowButton(row(index), "btn_setti.png"), nullptr);
    EXPECT_EQ(labels(row(index)).back()->text(), "Purchased");
  }
}

TEST_F(ShopChildTest, AnAreaFollowsTheOneBeforeItAndTheFirstNeedsNone) {
  // Enough for all three areas, so coins cannot be the reason for a refusal and only the order of
  // areas is tested.
  setCoins(5000, 50);
  ASSERT_NE(open(kShopAreas), nullptr);
  // Area 3 while area 2 is not owned: told so, nothing asked or written.
  tap(rowButton(row(2), "btn_buy.png"));
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(message(popups()[0]),
            "At first, you need to purchase Flower Patio to purchase Moonlit Pond.");
  EXPECT_EQ(sprites(popups()[0], "shop/shop_area_3.png").size(), 1u);
  EXPECT_TRUE(button("btn_yes.png") == nullptr);
  tap(button("btn_close.png"));
  EXPECT_EQ(count("area"), 0);

  // Area 1 has none before it: it is offered and bought.
  ASSERT_NE(shown<ShopChild>(), nullptr);
  tap(rowButton(row(0), "btn_buy.png"));
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(message(popups()[0]),
            "Do you want to buy【Front Garden】with \"Normal dried bonito\" x 500?");
  // The popup shows the picture at the same scale as the row does, which is 1 for areas and 1.8
  // for toys.
  EXPECT_EQ(sprites(popups()[0], "shop/shop_area_1.png")[0]->scale(), 1.0f);
  tap(button("btn_yes.png"));
  EXPECT_EQ(message(popups()[0]), "You purchased【Front Garden】.");
  tap(button("btn_close.png"));

  // Then area 2, then area 3 in golden coins.
  tap(rowButton(row(1), "btn_buy.png"));
  // Closing the result matters here: it rebuilds the list, and the rebuilt list is the one that
  // knows area 2 is owned and lets area 3 be asked for.
  tap(button("btn_yes.png"));
  tap(button("btn_close.png"));
  tap(rowButton(row(2), "btn_buy.png"));
  EXPECT_EQ(message(popups()[0]),
            "Do you want to buy【Moonlit Pond】with \"Golden dried bonito\" x 20?");
  tap(button("btn_yes.png"));
  tap(button("btn_close.png"));
  EXPECT_EQ(query("SELECT id, number FROM area ORDER BY id"),
            (std::vector<std::vector<long long>>{{1, 1}, {2, 1}, {3, 1}}));
  // Areas 1 and 2 cost 500 and 1000 normal coins and area 3 costs 20 golden ones: 5000 - 1500 =
  // 3500 and 50 - 20 = 30.
  EXPECT_EQ(storedBalances(), (std::vector<long long>{3500, 30}));
  ASSERT_NE(shown<ShopChild>(), nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels(row(i)).back()->text(), "Purchased");
    EXPECT_EQ(rowButton(row(i), "btn_buy.png"), nullptr) << "an owned area has no button";
  }
}

// The database refuses the item itself, the opposite case to the test further down where the item
// is accepted and its price is refused.
TEST_F(ShopChildTest, APurchaseThatIsNotStoredTakesNoCoinsAndClaimsNoSuccess) {
  struct Case {
    const char* name;
    int category;
    const char* table;
  };
  const std::array<Case, 2> kCases{{{"toy", kShopToys, "toy"}, {"area", kShopAreas, "area"}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Covers the first row of both categories, 100 for the toy and 500 for the area, so the
    // question opens and the insert is the step that fails.
    setCoins(1000, 10);
    // RAISE(ABORT) makes the insert fail with an error and undoes that statement, which is how a
    // write that cannot be stored is imitated.
    exec(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + c.table +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ShopChild* screen = open(c.category);
    ASSERT_NE(screen, nullptr);
    tap(rowButton(row(0), "btn_buy.png"));
    ASSERT_NE(button("btn_yes.png"), nullptr);
    tap(button("btn_yes.png"));
    EXPECT_EQ(count(c.table), 0);
    EXPECT_EQ(balances(), (std::vector<long long>{1000, 10}));
    EXPECT_EQ(storedBalances(), (std::vector<long long>{1000, 10}));
    // No result: the list is built again as the database holds it.
    ASSERT_NE(shown<ShopChild>(), nullptr);
    EXPECT_NE(shown<ShopChild>(), screen);
    EXPECT_TRUE(popups().empty());
    EXPECT_NE(rowButton(row(0), "btn_buy.png"), nullptr);
    // Must go before the next case, which creates a trigger with the same name; SQLite would
    // reject the second one.
    exec("DROP TRIGGER refuse;");
  }
}

// Both directions start with exactly the price in the paying currency, so the balance has to be
// allowed to reach 0.
TEST_F(ShopChildTest, TheExchangeRunsBothWaysDownToABalanceEqualToItsPrice) {
  struct Case {
    const char* name;
    std::size_t row;
    std::vector<long long> before;  // normal, golden
    const char* question;
    std::vector<long long> after;
  };
  // Golden for normal: 1 - 1 = 0 golden and 7 + 100 = 107 normal. Normal for golden: 300 - 300 = 0
  // normal and 2 + 1 = 3 golden. The odd 7 and 2 show that the payout is added to the old balance,
  // not written over it.
  const std::array<Case, 2> kCases{{
      {"golden for normal",
       0,
       {7, 1},
       "Are you sure you want to exchange the【Golden to Normal x 100】and Golden dried bonito x "
       "1?",
       {107, 0}},
      {"normal for golden",
       1,
       {300, 2},
       "Are you sure you want to exchange the【Normal to Golden x 1】and Normal dried bonito x "
       "300?",
       {0, 3}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setCoins(static_cast<int>(c.before[0]), static_cast<int>(c.before[1]));
    ASSERT_NE(open(kShopExchange), nullptr);
    tap(rowButton(row(c.row), "btn_change.png"));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(message(popups()[0]), c.question);
    tap(button("btn_yes.png"));
    EXPECT_EQ(balances(), c.after);
    EXPECT_EQ(storedBalances(), c.after);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(message(popups()[0]), "Exchanged.");
    // The yes of an exchange sounds like an ordinary button, without the purchase sound.
    EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_kettei"}));
    tap(button("btn_close.png"));
    ASSERT_NE(shown<ShopChild>(), nullptr);
    EXPECT_NE(rowButton(row(c.row), "btn_change.png"), nullptr) << "an exchange stays offered";
  }
  // One coin short of either.
  setCoins(299, 0);
  ASSERT_NE(open(kShopExchange), nullptr);
  tap(rowButton(row(0), "btn_change.png"));
  EXPECT_EQ(message(popups()[0]), "Golden dried bonito is running short.");
  tap(button("btn_close.png"));
  tap(rowButton(row(1), "btn_change.png"));
  EXPECT_EQ(message(popups()[0]), "Normal dried bonito is running short.");
  EXPECT_EQ(storedBalances(), (std::vector<long long>{299, 0}));
}

// Refuses one of the two coin updates at a time, so the exchange is stopped once at its payment
// and once after it.
TEST_F(ShopChildTest, AnExchangePaysOutOnlyAgainstAStoredPaymentAndRefundsAFailedPayout) {
  struct Case {
    const char* name;
    int refusedCoin;  // the coin row whose update the database refuses
  };
  // Exchange 1 pays golden coins (row 2) and receives normal ones (row 1).
  const std::array<Case, 2> kCases{{{"payment refused", 2}, {"payout refused", 1}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setCoins(50, 3);
    // The condition on the row id lets the other currency be written as usual. With row 1 refused,
    // the golden payment from 3 to 2 can go through first and must be back at 3 in the end.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON coin WHEN old.id = " +
         std::to_string(c.refusedCoin) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ShopChild* screen = open(kShopExchange);
    ASSERT_NE(screen, nullptr);
    tap(rowButton(row(0), "btn_change.png"));
    tap(button("btn_yes.png"));
    EXPECT_EQ(balances(), (std::vector<long long>{50, 3}));
    EXPECT_EQ(storedBalances(), (std::vector<long long>{50, 3}));
    ASSERT_NE(shown<ShopChild>(), nullptr);
    EXPECT_NE(shown<ShopChild>(), screen) << "no \"Exchanged.\": the list is built again";
    EXPECT_TRUE(popups().empty());
    exec("DROP TRIGGER refuse;");
  }
}

// A deal is two writes that have to stand or fall together. Here the first is accepted and the
// second refused, and afterwards the same deal is made again without the refusal to show that the
// failure left nothing behind.
TEST_F(ShopChildTest, ADealWhoseSecondWriteFailsStoresNothingOfItAndTheSameYesLaterStoresAll) {
  struct Case {
    const char* name;
    int category;
    const char* picture;
    // For the exchange the condition refuses any increase. The payment from 10 to 9 golden coins
    // passes, the payout from 1000 to 1100 does not, and writing the golden coin back from 9 to 10
    // would be refused too. Only undoing the whole deal restores the balance.
    const char* refusal;           // the trigger that refuses the deal's second write
    const char* item;              // the item's table, or null for the exchange
    // From 1000 and 10 coins: the toy leaves 1000 - 100 = 900, the area 1000 - 500 = 500, and the
    // exchange gives 1000 + 100 = 1100 normal and 10 - 1 = 9 golden.
    std::vector<long long> after;  // normal, golden once the deal is stored
  };
  // Toy 1 costs 100 normal coins, area 1 500; exchange 1 pays 1 golden coin for 100 normal ones.
  const std::array<Case, 3> kCases{{
      {"toy: its price refused",
       kShopToys,
       "btn_buy.png",
       "BEFORE UPDATE ON coin",
       "toy",
       {900, 10}},
      {"area: its price refused",
       kShopAreas,
       "btn_buy.png",
       "BEFORE UPDATE ON coin",
       "area",
       {500, 10}},
      // The payout refused, and the refund a compensating write would need with it.
      {"exchange: its payout refused",
       kShopExchange,
       "btn_change.png",
       "BEFORE UPDATE ON coin WHEN new.number > old.number",
       nullptr,
       {1100, 9}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A toy or area bought in an earlier case would otherwise still be there, and row 0 would have
    // no buy button.
    exec("DELETE FROM toy; DELETE FROM area;");
    setCoins(1000, 10);
    exec(std::string("CREATE TRIGGER refuse ") + c.refusal +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ShopChild* screen = open(c.category);
    ASSERT_NE(screen, nullptr);
    tap(rowButton(row(0), c.picture));
    tap(button("btn_yes.png"));
    if (c.item != nullptr) {
      // The item's insert had been accepted before the price was refused, so a count of 0 means
      // that it was taken back.
      EXPECT_EQ(count(c.item), 0);
    }
    EXPECT_EQ(balances(), (std::vector<long long>{1000, 10}));
    EXPECT_EQ(storedBalances(), (std::vector<long long>{1000, 10}));
    ASSERT_NE(shown<ShopChild>(), nullptr);
    EXPECT_NE(shown<ShopChild>(), screen) << "no result: the list is built again";
    EXPECT_TRUE(popups().empty());

    exec("DROP TRIGGER refuse;");
    // Tapped on the list that the failure rebuilt, without opening the screen again, so the player
    // can simply retry.
    tap(rowButton(row(0), c.picture));
    tap(button("btn_yes.png"));
    if (c.item != nullptr) {
      // Exactly one row: the refused attempt must not have left a second one.
      EXPECT_EQ(count(c.item), 1);
    }
    EXPECT_EQ(balances(), c.after);
    EXPECT_EQ(storedBalances(), c.after);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_NE(message(popups()[0]).find(c.item != nullptr ? "purchased" : "Exchanged."),
              std::string::npos);
  }
}

// Putting a toy away touches its row, the visitor's stay time and the gifts. The order matters: if
// credit came before a clear that fails, a second yes would pay for the same visit again.
TEST_F(ShopChildTest, PutAwayFromTheShopClearsFirstAndCreditsTheVisit) {
  const long long now = engine::WallClock::now();
  // The visit began 600 seconds ago and would last 600 more, and the visitor already has a stay
  // time of 100. The different amounts make it visible how much of the visit is credited.
  exec(
      "INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 0, 0, 100);"
      "INSERT INTO toy VALUES (1, 1, 4, 1, 1, " +
      std::to_string(now - 600) + ", " + std::to_string(now + 600) + ");");
  // Inserts still work; only updates of the toy are refused, which is the write that would clear
  // it from its spot.
  exec("CREATE TRIGGER keep_toy BEFORE UPDATE ON toy BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  ShopChild* screen = open(kShopToys);
  ASSERT_NE(screen, nullptr);
  tap(rowButton(row(0), "btn_kataduke.png"));
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->tag(), kTagPopup);
  EXPECT_EQ(message(popups()[0]), "Do you put away this food?");
  EXPECT_EQ(sprites(popups()[0], "shop/shop_item_1.png")[0]->scale(), 1.8f);

  // A clear that is refused credits nothing and leaves the question up.
  tap(button("btn_yes.png"));
  EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 4, 1, 1, now - 600, now + 600}));
  EXPECT_EQ(query("SELECT stay_time FROM chara WHERE id = 1")[0][0], 100);
  EXPECT_EQ(count("gift"), 0);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(message(popups()[0]), "Do you put away this food?");

  // Yes again once the table takes writes: the visit is paid once, up to now.
  exec("DROP TRIGGER keep_toy;");
  tap(button("btn_yes.png"));
  EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 0, 0, 0, 0, 0}));
  // Just the time that has passed is credited: 100 + 600 = 700. Paying the whole planned visit
  // would give 1300, and paying twice would give more than 700 as well.
  EXPECT_EQ(query("SELECT stay_time FROM chara WHERE id = 1")[0][0], 700);
  EXPECT_EQ(count("gift"), 1);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->tag(), kTagPopup);
  EXPECT_EQ(message(popups()[0]), "You put this food away.");
  // One sound for the put-away button and one for each yes. The yes that failed sounds the same as
  // the one that worked.
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_tidy", "se_tidy"}));

  tap(button("btn_close.png"));
  ASSERT_NE(shown<ShopChild>(), nullptr);
  EXPECT_NE(shown<ShopChild>(), screen);
  // Putting away frees the spot but keeps the toy owned, so the row now offers to place it.
  EXPECT_NE(rowButton(row(0), "btn_setti.png"), nullptr);
  EXPECT_EQ(Common::getInstance()->shopCategory, kShopToys);
}

// The shop does not place the toy itself. It leaves the toy, its spot type and the way back in
// Common and moves to the yard screen, which reads nothing from the shop directly.
TEST_F(ShopChildTest, PlacingAToyHandsItToTheYardToComeBackToTheShop) {
  exec("INSERT INTO toy (id, number, spot_id) VALUES (3, 1, 0);");
  Common* common = Common::getInstance();
  ASSERT_NE(open(kShopToys), nullptr);
  tap(rowButton(row(2), "btn_setti.png"));
  EXPECT_EQ(common->placingSpotType, 3) << "toy 3's spot type from the master";
  EXPECT_EQ(common->placingToyId, 3);
  EXPECT_EQ(common->yardReferer, kYardFromShopChild);
  EXPECT_NE(shown<Main>(), nullptr);
  // Only the first sound is compared, so whatever the yard plays when it opens does not matter
  // here.
  EXPECT_EQ(effects().front(), "se_kettei");
  // Still on spot 0: leaving for the yard writes nothing to the toy's row.
  EXPECT_EQ(toyRow(3), (std::vector<long long>{1, 0, 0, 0, 0, 0})) << "the yard places it";
}

TEST_F(ShopChildTest, BackAndCloseLeaveAndCoinPlusComesBackToTheSameCategory) {
  Common* common = Common::getInstance();
  // A value other than 0 makes the two ways out distinguishable: back must keep it and close must
  // reset it.
  common->placingSpotType = 2;
  ASSERT_NE(open(kShopAreas), nullptr);
  tap(button("btn_kakinplus.png"));
  // Purchase learns from this where its own close button leads. The category stays in Common
  // meanwhile, so the areas are shown again on return.
  EXPECT_EQ(common->purchaseReferer, kPurchaseFromShopChild);
  ASSERT_NE(shown<Purchase>(), nullptr);
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<ShopChild>(), nullptr);
  EXPECT_EQ(sprites(content(), "ttl_shop_2.png").size(), 1u);
  // Drops the sounds of the round trip through Purchase, so the next comparison holds the back
  // button's alone.
  effects();

  tap(button("btn_footer_back.png"));
  EXPECT_NE(shown<ShopParent>(), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_EQ(common->shopCategory, kShopAreas);
  EXPECT_EQ(common->placingSpotType, 2);

  // The back button has left the item list, so it is opened again to try the other way out.
  ASSERT_NE(open(kShopExchange), nullptr);
  tap(button("btn_footer_closemini.png"));
  EXPECT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  // Closing the shop goes to the yard with no spot type chosen, so the earlier 2 must be gone.
  EXPECT_EQ(common->placingSpotType, 0);
}

}  // namespace

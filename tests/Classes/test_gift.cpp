// The gift screen on the real database and masters, driven by touches at
// design coordinates: the gifts' cells, the clean-up of incomplete rows, the
// footer's collect and close buttons, and a gift whose delete fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "Classes/CellScreenFixture.h"
#include "Common.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Gift.h"
#include "Main.h"
#include "Purchase.h"

namespace {

using gametest::CellScreenTest;

constexpr float kW = 640;
constexpr float kH = 1136;

// Gifts must be inserted before enter<Gift>(), because the list, the clean-up and the choice of
// footer button are checked as results of building the screen. A gift row holds id, cat, pattern,
// coin kind and number of coins, in that order.
class GiftTest : public CellScreenTest {
 protected:
  void SetUp() override {
    CellScreenTest::SetUp();
    // The expected balances below are sums on top of these 50 normal and 3 golden coins.
    setCoins(50, 3);
  }

  std::vector<std::vector<long long>> giftIds() const { return query("SELECT id FROM gift"); }
  // Row 1 of coin holds the normal balance and row 2 the golden one, so the starting state reads
  // {{1, 50}, {2, 3}}.
  std::vector<std::vector<long long>> coinRows() const {
    return query("SELECT id, number FROM coin ORDER BY id");
  }
};

TEST_F(GiftTest, GiftsFillTwoCellsARowWithTheirCatAndCoins) {
  exec("INSERT INTO gift VALUES (1, 1, 1, 1, 123), (2, 2, 2, 2, 4), (3, 3, 3, 1, 7);");
  Gift* screen = enter<Gift>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(list(), nullptr);
  // Two gifts share a row and an odd one still opens its own, so 3 gifts make 2 rows.
  ASSERT_EQ(list()->itemCount(), 2u);

  struct Cell {
    std::size_t row;
    int cell;
    int charaId;
    const char* name;
    const char* icon;
    const char* digits;
    const char* digitPrefix;
  };
  // Counting gifts from 0, the row is the index divided by 2 and the cell is the remainder: the
  // third gift has index 2, hence row 1, cell 0. Coin kind 1 goes with the normal icon and digits,
  // kind 2 with the special ones.
  const std::array<Cell, 3> expected{{
      {0, 0, 1, "Mochi", "icon_buy_nomal.png", "123", "number/number"},
      {0, 1, 2, "Ginger", "icon_buy_special.png", "4", "number/spnumber"},
      {1, 0, 3, "Pepper", "icon_buy_nomal.png", "7", "number/number"},
  }};
  for (const Cell& c : expected) {
    SCOPED_TRACE(c.name);
    engine::Layout* r = row(c.row);
    ASSERT_NE(r, nullptr);
    const float h = r->contentSize().height;
    EXPECT_FLOAT_EQ(h, 0.27f * kH);
    // The cell centres are 160 and 480, the middles of the two 320-wide halves.
    const float x = c.cell == 0 ? 0.25f * kW : 0.75f * kW;
    // Everything of a cell lies within its half of the row.
    const auto inCell = [x](const std::vector<engine::Sprite*>& all) {
      std::vector<engine::Sprite*> mine;
      for (engine::Sprite* s : all) {
        // Both bounds are strict, so the left cell accepts x between 0 and 320 and a sprite
        // centred exactly on the dividing line would belong to neither cell.
        if (s->position().x > x - 0.25f * kW && s->position().x < x + 0.25f * kW) {
          mine.push_back(s);
        }
      }
      return mine;
    };

    const auto background = inCell(cells(r));
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->position(), engine::Vec2(x, 0.5f * h));
    EXPECT_EQ(background[0]->localZOrder(), kZListRowContent);

    const auto names = labels(r);
    // Labels are picked by index instead of position, so this also requires the left cell's name
    // to come before the right one's. The size check keeps the index within the vector.
    ASSERT_GT(names.size(), static_cast<std::size_t>(c.cell));
    engine::Label* name = names[c.cell];
    EXPECT_EQ(name->text(), c.name);
    EXPECT_EQ(name->fontSize(), 24);
    EXPECT_EQ(name->textColor(), engine::Color4B::black());
    EXPECT_EQ(name->maxLineWidth(), 240);
    EXPECT_EQ(name->lineHeight(), 24);
    EXPECT_EQ(name->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(name->position().x, x);
    EXPECT_FLOAT_EQ(name->position().y, 0.85f * h);

    // No filter by half is needed here: the three gifts have different cats, so the file name
    // alone tells the cells apart.
    const auto cat = sprites(r, "anime/chara" + std::to_string(c.charaId) + "_eat1.png");
    ASSERT_EQ(cat.size(), 1u);
    EXPECT_EQ(cat[0]->scale(), 0.8f);
    EXPECT_EQ(cat[0]->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(cat[0]->position(), engine::Vec2(x, 0.5f * h));

    const auto icon = inCell(sprites(r, c.icon));
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->position(), engine::Vec2(x, 0.1f * h));
    EXPECT_EQ(icon[0]->localZOrder(), kZListRowContent);

    // "number/number" does not occur within "number/spnumber", so a cell showing the wrong digit
    // set yields no match for its prefix.
    const auto digits = inCell(sprites(r, c.digitPrefix));
    EXPECT_EQ(digitsShown(digits), c.digits);
    // The start values lie at the opposite ends of the row, so the first digit inside it replaces
    // both.
    float right = 0;
    float left = kW;
    for (engine::Sprite* d : digits) {
      right = std::max(right, d->boundingBox().maxX());
      left = std::min(left, d->position().x);
      EXPECT_FLOAT_EQ(d->position().y, 0.1f * h);
      EXPECT_EQ(d->localZOrder(), kZListRowContent);
    }
    EXPECT_FLOAT_EQ(right, x + 60) << "the last digit's right edge";
    // With "123" in the left cell the last digit ends at 220 and the leftmost is positioned at 220
    // - 2 * 28 = 164. A single digit gives 0, meaning its position is its own right edge.
    EXPECT_FLOAT_EQ(x + 60 - left, 28 * static_cast<float>(digits.size() - 1)) << "pitch 28";
  }
  EXPECT_EQ(cells(row(1)).size(), 1u) << "the third gift leaves the right cell empty";
  EXPECT_EQ(sprites(screen, "ttl_orei.png").size(), 1u);

  // Gifts wait: the footer collects them in place of the close button.
  engine::Button* collect = button("btn_footer_get.png");
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(collect->position(), engine::Vec2(0.5f * kW, 0.12f * kH));
  EXPECT_EQ(collect->localZOrder(), kZButtons);
  // The two footer buttons exclude each other, depending on whether a gift is listed.
  EXPECT_EQ(button("btn_footer_close.png"), nullptr);
  EXPECT_EQ(giftIds().size(), 3u) << "building the screen deletes no complete gift";
}

// Each kind of gap is tried twice: alone, where the list must end up empty, and beside a complete
// gift, which must survive the clean-up.
TEST_F(GiftTest, IncompleteRowsAreDeletedWhenTheScreenIsBuilt) {
  struct Case {
    const char* name;
    const char* insert;
  };
  // Four cases put 0 in one column at a time, so no check can hide behind another. The last two
  // leave columns to their defaults or fill them with text that has no numeric value.
  const std::array<Case, 6> cases{{
      {"no coins", "INSERT INTO gift VALUES (5, 1, 1, 1, 0);"},
      {"no cat", "INSERT INTO gift VALUES (5, 0, 1, 1, 9);"},
      {"no pattern", "INSERT INTO gift VALUES (5, 1, 0, 1, 9);"},
      {"no coin kind", "INSERT INTO gift VALUES (5, 1, 1, 0, 9);"},
      {"no fields given", "INSERT INTO gift (id) VALUES (5);"},
      {"fields that hold no number", "INSERT INTO gift VALUES (5, 'a', '', 'b', '');"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the table first lets the cases share id 5 and keeps a row left by a failed case out
    // of the next one.
    exec(std::string("DELETE FROM gift;") + c.insert);
    ASSERT_NE(enter<Gift>(), nullptr);
    EXPECT_TRUE(giftIds().empty());
    EXPECT_EQ(list()->itemCount(), 0u);
    EXPECT_NE(button("btn_footer_close.png"), nullptr) << "nothing left to collect";
    EXPECT_EQ(button("btn_footer_get.png"), nullptr);

    // Beside a complete gift only that one is listed, and collecting pays only it.
    exec(std::string(c.insert) + "INSERT INTO gift VALUES (6, 2, 2, 2, 4);");
    ASSERT_NE(enter<Gift>(), nullptr);
    EXPECT_EQ(giftIds(), (std::vector<std::vector<long long>>{{6}}));
    EXPECT_EQ(list()->itemCount(), 1u);
    EXPECT_EQ(cells(row(0)).size(), 1u);
    EXPECT_EQ(sprites(row(0), "anime/chara2_eat1.png").size(), 1u);
    // The loop collects 4 golden coins per case, so without this reset the second case would end
    // at 11 instead of 7.
    setCoins(50, 3);
    tap(button("btn_footer_get.png"));
    // Only gift 6 pays: 3 + 4 = 7 golden coins, while the normal balance stays at 50.
    EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 50}, {2, 7}}));
  }
}

TEST_F(GiftTest, AnIncompleteRowWhoseDeleteFailsIsListedAndTriedAgain) {
  // Rows 5 and 7 are both incomplete, but the trigger protects only 5. Row 7 must still go, which
  // shows that one refused delete does not stop the clean-up.
  exec(
      "INSERT INTO gift VALUES (5, 1, 1, 1, 0), (6, 2, 2, 2, 4), (7, 0, 0, 0, 0);"
      "CREATE TRIGGER keep_gift BEFORE DELETE ON gift WHEN old.id = 5 "
      "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  ASSERT_NE(enter<Gift>(), nullptr);
  EXPECT_EQ(giftIds(), (std::vector<std::vector<long long>>{{5}, {6}}));
  // The undeleted row 5 takes a cell like a complete gift, so it shares one row with gift 6.
  ASSERT_EQ(list()->itemCount(), 1u);
  EXPECT_EQ(cells(row(0)).size(), 2u);
  EXPECT_EQ(sprites(row(0), "anime/chara1_eat1.png").size(), 1u);

  exec("DROP TRIGGER keep_gift;");
  // Building the screen anew repeats the clean-up, and with the trigger gone the delete succeeds.
  ASSERT_NE(enter<Gift>(), nullptr);
  EXPECT_EQ(giftIds(), (std::vector<std::vector<long long>>{{6}}));
  EXPECT_EQ(cells(row(0)).size(), 1u);
}

TEST_F(GiftTest, CollectCreditsEachCurrencyDeletesTheRowsAndOpensTheYard) {
  exec("INSERT INTO gift VALUES (1, 1, 1, 1, 5), (2, 3, 3, 2, 1);");
  Common* common = Common::getInstance();
  // A value other than 0 makes the reset by the collect button visible.
  common->placingSpotType = 1;
  ASSERT_NE(enter<Gift>(), nullptr);
  // The header shows the balances of the build.
  EXPECT_EQ(digitsShown(sprites(content(), "number/number")), "50");
  EXPECT_EQ(digitsShown(sprites(content(), "number/spnumber")), "3");

  tap(button("btn_footer_get.png"));
  // Gift 1 adds 5 normal coins and gift 2 adds 1 golden coin. The balances in memory and the coin
  // table are both checked because they have to agree after a collect.
  EXPECT_EQ(common->normalCoins, 55);
  EXPECT_EQ(common->goldenCoins, 4);
  EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 55}, {2, 4}}));
  EXPECT_TRUE(giftIds().empty());
  EXPECT_EQ(common->placingSpotType, 0);
  EXPECT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_nakigoe"});
}

TEST_F(GiftTest, WithoutGiftsTheCloseButtonReturnsToTheYard) {
  Common* common = Common::getInstance();
  common->placingSpotType = 3;
  ASSERT_NE(enter<Gift>(), nullptr);
  EXPECT_EQ(list()->itemCount(), 0u);
  engine::Button* close = button("btn_footer_close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->position(), engine::Vec2(0.5f * kW, 0.12f * kH));
  tap(close);
  EXPECT_EQ(common->placingSpotType, 0);
  EXPECT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  // Closing leaves the stored balances alone.
  EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 50}, {2, 3}}));
}

TEST_F(GiftTest, AGiftWhoseDeleteFailsIsNotPaidAndWaitsForTheNextCollect) {
  // The protected gift stands between two that can be paid, so gift 3's 2 golden coins arrive only
  // if collecting carries on past the failure: 50 + 5 = 55 and 3 + 2 = 5.
  exec(
      "INSERT INTO gift VALUES (1, 1, 1, 1, 5), (2, 2, 2, 1, 20), (3, 3, 3, 2, 2);"
      "CREATE TRIGGER keep_gift BEFORE DELETE ON gift WHEN old.id = 2 "
      "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  Common* common = Common::getInstance();
  ASSERT_NE(enter<Gift>(), nullptr);
  tap(button("btn_footer_get.png"));
  EXPECT_EQ(common->normalCoins, 55) << "gift 2's 20 coins stay unpaid";
  EXPECT_EQ(common->goldenCoins, 5);
  EXPECT_EQ(giftIds(), (std::vector<std::vector<long long>>{{2}}));
  EXPECT_NE(shown<Main>(), nullptr);

  // The gift is listed again and paid once when its delete goes through.
  exec("DROP TRIGGER keep_gift;");
  ASSERT_NE(enter<Gift>(), nullptr);
  EXPECT_EQ(list()->itemCount(), 1u);
  tap(button("btn_footer_get.png"));
  // Only gift 2 is paid now, 55 + 20 = 75. Gifts 1 and 3 left the table with their first payment
  // and add nothing.
  EXPECT_EQ(common->normalCoins, 75);
  EXPECT_EQ(common->goldenCoins, 5);
  EXPECT_TRUE(giftIds().empty());
}

// Collecting a gift is two writes, the delete and then the credit, and a refused credit has to
// bring the deleted row back. Otherwise the player would lose the gift without getting its coins.
TEST_F(GiftTest, AGiftWhoseCreditFailsStaysWholeWhileTheOthersArePaid) {
  struct Case {
    const char* name;
    const char* refusal;  // the trigger that refuses a credit, the second write of a gift
    std::vector<std::vector<long long>> left;
    std::vector<long long> balances;  // normal, golden
  };
  // Gifts 1 and 3 pay normal coins, gift 2 golden ones, gift 4 a currency that pays nothing.
  const std::array<Case, 3> cases{{
      {"normal coins refused", "BEFORE UPDATE ON coin WHEN old.id = 1", {{1}, {3}}, {50, 7}},
      {"golden coins refused", "BEFORE UPDATE ON coin WHEN old.id = 2", {{2}}, {62, 3}},
      {"every credit refused", "BEFORE UPDATE ON coin", {{1}, {2}, {3}}, {50, 3}},
  }};
  Common* common = Common::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ends at 62 and 7, so the balances start over here.
    setCoins(50, 3);
    exec(std::string("DELETE FROM gift;"
                     "INSERT INTO gift VALUES (1, 1, 1, 1, 5), (2, 2, 2, 2, 4), (3, 3, 3, 1, 7),"
                     " (4, 1, 1, 3, 9);"
                     "CREATE TRIGGER refuse ") +
         c.refusal + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_NE(enter<Gift>(), nullptr);
    tap(button("btn_footer_get.png"));
    EXPECT_EQ(giftIds(), c.left) << "a gift is deleted only with its credit";
    EXPECT_EQ((std::vector<long long>{common->normalCoins, common->goldenCoins}), c.balances);
    EXPECT_EQ(coinRows(),
              (std::vector<std::vector<long long>>{{1, c.balances[0]}, {2, c.balances[1]}}));
    EXPECT_NE(shown<Main>(), nullptr);

    // The gifts left are paid once at the next collect.
    exec("DROP TRIGGER refuse;");
    ASSERT_NE(enter<Gift>(), nullptr);
    tap(button("btn_footer_get.png"));
    EXPECT_TRUE(giftIds().empty());
    // Whatever was refused before, both collects together reach the same totals: 50 + 5 + 7 = 62
    // and 3 + 4 = 7.
    EXPECT_EQ(common->normalCoins, 62);
    EXPECT_EQ(common->goldenCoins, 7);
    EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 62}, {2, 7}}));
  }
}

TEST_F(GiftTest, RowsAlreadyCollectedPayNothingMore) {
  exec("INSERT INTO gift VALUES (1, 1, 1, 1, 5), (2, 3, 3, 2, 1);");
  Gift* screen = enter<Gift>();
  ASSERT_NE(screen, nullptr);
  // These rows are read once, before anything is paid, so the second call below works from gifts
  // that no longer exist in the table.
  const SqlRows rows = DataControlSQL::getInstance()->selectData("gift", "chara_id > 0");
  screen->receiveCoins(rows);
  // Payment has to depend on a row really being deleted. Paying from the passed rows alone would
  // give 60 and 5 instead of 55 and 4.
  screen->receiveCoins(rows);
  EXPECT_EQ(coinRows(), (std::vector<std::vector<long long>>{{1, 55}, {2, 4}}));
  EXPECT_TRUE(giftIds().empty());
}

TEST_F(GiftTest, CoinPlusComesBackToTheGiftScreen) {
  exec("INSERT INTO gift VALUES (1, 1, 1, 1, 5);");
  Common* common = Common::getInstance();
  common->placingSpotType = 2;
  ASSERT_NE(enter<Gift>(), nullptr);
  tap(button("btn_kakinplus.png"));
  // The purchase screen is told where it was opened from, and its close button below leads back to
  // the gifts instead of the yard.
  EXPECT_EQ(common->purchaseReferer, kPurchaseFromGift);
  ASSERT_NE(shown<Purchase>(), nullptr);
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<Gift>(), nullptr);
  // Unlike collecting or closing, this detour keeps the spot type, since the gift screen has not
  // been left for the yard.
  EXPECT_EQ(common->placingSpotType, 2);
  EXPECT_EQ(giftIds().size(), 1u) << "nothing collected on the way";
}

}  // namespace

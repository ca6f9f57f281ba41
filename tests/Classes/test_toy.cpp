// The toy screen on the real database and masters, driven by touches at
// design coordinates: the owned toys' cells, placing a toy through the yard's
// hand-over, the shop button, and the put-away with its question, the crediting of the visit,
// the result popup and a clear that fails.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/CellScreenFixture.h"
#include "Common.h"
#include "GameTypes.h"
#include "Main.h"
#include "Purchase.h"
#include "ShopParent.h"
#include "Toy.h"
#include "engine/platform/WallClock.h"
#include "engine/services/HttpClient.h"

namespace {

using gametest::CellScreenTest;

// The design size. Expected positions are written as fractions of it, so 0.25f * kW is x = 160.
constexpr float kW = 640;
constexpr float kH = 1136;

// Adds a toy row with a visit written straight into the database, and a read of a cat's stored
// stay, so that the tests can compare the rows before and after the taps.
class ToyTest : public CellScreenTest {
 protected:
  // Toy 1 stands on spot 4 with the visit given (Unix seconds); cats 1 to 3 have 100 s of stay.
  void placeToyWithVisit(int charaId, int animeId, long long arrival, long long leave) {
    // The four tables are emptied first because tests call this once per case: a gift or favourite
    // left by the previous case would spoil the next counts. The toy's values go in by position:
    // id, number, spot, cat, pattern, arrival, leave.
    exec(
        "DELETE FROM toy; DELETE FROM chara; DELETE FROM gift; DELETE FROM favorite;"
        "INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES "
        "(1, 0, 0, 100), (2, 0, 0, 100), (3, 0, 0, 100);"
        "INSERT INTO toy VALUES (1, 1, 4, " +
        std::to_string(charaId) + ", " + std::to_string(animeId) + ", " + std::to_string(arrival) +
        ", " + std::to_string(leave) + ");");
  }

  // A missing row gives -1, which cannot be mistaken for a stored stay of 0.
  long long stayOf(int charaId) const {
    const auto rows = query("SELECT stay_time FROM chara WHERE id = " + std::to_string(charaId));
    return rows.empty() ? -1 : rows[0][0];
  }
};

// Ownership comes from the row's number and not from the row's existence. Reads the built cells
// back and compares their places, texts and buttons with the master's names.
TEST_F(ToyTest, OwnedToysFillTwoCellsARowInMasterOrder) {
  // Toy 2 is stored with number 0 and toy 4 has no row: neither is owned.
  exec("INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 3), (2, 0, 0), (3, 2, 0), (5, 1, 7);");
  Toy* screen = enter<Toy>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(list(), nullptr);
  // Three owned toys at two a row: one full row and one with a single cell.
  ASSERT_EQ(list()->itemCount(), 2u);

  struct Cell {
    std::size_t row;
    int cell;
    int toyId;
    const char* name;
    const char* button;
  };
  // The button follows the stored spot. Toys 1 and 5 stand on spots 3 and 7 and offer to be put
  // away; toy 3 has spot 0 and offers to be placed.
  const std::array<Cell, 3> expected{{
      {0, 0, 1, "Cardboard Box", "btn_kataduke.png"},
      {0, 1, 3, "Yarn Ball", "btn_setti.png"},
      {1, 0, 5, "Wicker Bed", "btn_kataduke.png"},
  }};
  for (const Cell& c : expected) {
    SCOPED_TRACE(c.name);
    engine::Layout* r = row(c.row);
    ASSERT_NE(r, nullptr);
    const float h = r->contentSize().height;
    EXPECT_FLOAT_EQ(h, 0.27f * kH);
    // The cells' centres are at x = 160 and x = 480.
    const float x = c.cell == 0 ? 0.25f * kW : 0.75f * kW;
    const auto background = cells(r);
    ASSERT_GT(background.size(), static_cast<std::size_t>(c.cell));
    EXPECT_FLOAT_EQ(background[c.cell]->position().x, x);
    EXPECT_FLOAT_EQ(background[c.cell]->position().y, 0.5f * h);
    EXPECT_EQ(background[c.cell]->localZOrder(), kZListRowContent);

    const auto names = labels(r);
    // The names are taken in cell order, so the cell's number also picks its label; the size check
    // keeps the index in range when a cell is missing.
    ASSERT_GT(names.size(), static_cast<std::size_t>(c.cell));
    engine::Label* name = names[c.cell];
    EXPECT_EQ(name->text(), c.name);
    EXPECT_EQ(name->fontSize(), 24);
    EXPECT_EQ(name->textColor(), engine::Color4B::black());
    EXPECT_EQ(name->maxLineWidth(), 300);
    EXPECT_EQ(name->lineHeight(), 24);
    EXPECT_EQ(name->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(name->position().x, x);
    EXPECT_FLOAT_EQ(name->position().y, 0.85f * h);
    EXPECT_EQ(name->localZOrder(), kZListRowContent);

    const auto pictures = sprites(r, "shop/shop_item_" + std::to_string(c.toyId) + ".png");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->scale(), 1.8f);
    EXPECT_EQ(pictures[0]->position(), engine::Vec2(x, 0.5f * h));
    EXPECT_EQ(pictures[0]->localZOrder(), kZListRowContent);

    engine::Button* b = nullptr;
    // The buttons of a row are told apart by their x. Both centres, 160 and 480, are exact in a
    // float, so a plain comparison is enough.
    for (engine::Button* candidate : buttons(r, c.button)) {
      if (candidate->position().x == x) b = candidate;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pressedPicture(), c.button);
    EXPECT_FLOAT_EQ(b->position().y, 0.15f * h);
    EXPECT_EQ(b->localZOrder(), kZButtons);
  }
  // The odd toy leaves the second row without its right cell.
  EXPECT_EQ(cells(row(1)).size(), 1u);
  EXPECT_EQ(labels(row(1)).size(), 1u);

  // The header: the title and the shop button beside the coin-plus button.
  EXPECT_EQ(sprites(screen, "ttl_shop_1.png").size(), 1u);
  engine::Button* shop = button("btn_footer_2.png");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->scale(), 0.6f);
  EXPECT_FLOAT_EQ(shop->position().x, 0.88f * kW);
  EXPECT_FLOAT_EQ(shop->position().y, 0.97f * kH);
  EXPECT_EQ(shop->localZOrder(), kZButtons);
  EXPECT_NE(button("btn_footer_close.png"), nullptr);
}

// The one row has number 0 although it names spot 2, so it must not make a cell. The list itself
// still exists, with the header and footer buttons around it.
TEST_F(ToyTest, NoOwnedToyLeavesTheListEmptyAndTheFrameStanding) {
  exec("INSERT INTO toy (id, number, spot_id) VALUES (1, 0, 2);");
  ASSERT_NE(enter<Toy>(), nullptr);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->itemCount(), 0u);
  EXPECT_NE(button("btn_kakinplus.png"), nullptr);
  EXPECT_NE(button("btn_footer_close.png"), nullptr);
}

// The toy screen only notes the choice in the shared Common object and switches to the yard; the
// toy's row has to stay untouched until a spot is tapped there.
TEST_F(ToyTest, PlaceHandsTheToyAndItsSpotTypeToTheYard) {
  exec("INSERT INTO toy (id, number, spot_id) VALUES (2, 1, 0), (3, 1, 0);");
  Common* common = Common::getInstance();
  // Common outlives the screens, so the field is reset here; otherwise a value left from before
  // could satisfy the check after the tap.
  common->yardReferer = 0;
  ASSERT_NE(enter<Toy>(), nullptr);
  // Index 1 is the second place button. Toys 2 and 3 are both off the yard, so it belongs to toy
  // 3.
  tap(button("btn_setti.png", 1));
  EXPECT_EQ(common->placingSpotType, 3) << "toy 3's spot type from the master";
  EXPECT_EQ(common->placingToyId, 3);
  EXPECT_EQ(common->yardReferer, kYardFromToy);
  EXPECT_NE(shown<Main>(), nullptr);
  const std::vector<std::string> played = effects();
  ASSERT_FALSE(played.empty());
  // Only the first sound is compared, so whatever is played after the tap's own does not matter.
  EXPECT_EQ(played.front(), "se_kettei");
  // Nothing is written until the yard places the toy.
  EXPECT_EQ(toyRow(3), (std::vector<long long>{1, 0, 0, 0, 0, 0}));
}

// A placement under way has to survive the detours to the shop and the purchase screen and back;
// the toy screen's own close is what ends it.
TEST_F(ToyTest, ShopAndCoinPlusLeaveThePlacementAsItWas) {
  exec("INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 0);");
  Common* common = Common::getInstance();
  // Any value other than 0 would do as a marker: 0 is what the final close leaves behind.
  common->placingSpotType = 2;
  // The shop's house-ad icons wait here for answers instead of going on the network.
  engine::HttpClient& http = engine::HttpClient::instance();
  // Has to be switched on before the shop opens, as its requests start with that screen.
  http.setStandIn(true);
  ASSERT_NE(enter<Toy>(), nullptr);
  // Reading the sounds also empties the record, so the comparison below sees only the tap's.
  effects();
  tap(button("btn_footer_2.png"));
  EXPECT_NE(shown<ShopParent>(), nullptr);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(common->placingSpotType, 2);
  // Each waiting request gets a failed answer, so none is left open when the next screen is
  // entered.
  for (const engine::HttpClient::Pending& request : http.pendingRequests()) {
    http.answer(request.id, false, "", 404);
  }

  ASSERT_NE(enter<Toy>(), nullptr);
  tap(button("btn_kakinplus.png"));
  EXPECT_EQ(common->purchaseReferer, kPurchaseFromToy);
  EXPECT_EQ(common->placingSpotType, 2);
  ASSERT_NE(shown<Purchase>(), nullptr);
  // The purchase screen's close comes back to a new toy screen.
  tap(button("btn_footer_close.png"));
  EXPECT_NE(shown<Toy>(), nullptr);
  EXPECT_EQ(common->placingSpotType, 2);
  // Unlike the shop and coin-plus buttons, this close gives the placement up and sets the type
  // back to 0.
  tap(button("btn_footer_close.png"));
  EXPECT_EQ(common->placingSpotType, 0);
  EXPECT_NE(shown<Main>(), nullptr);
}

// A visit is paid from its arrival to the earlier of now and its leave, and only if that is more
// than nothing and both the cat and the pattern are set. Each case goes through the question, the
// yes, the result and its close.
TEST_F(ToyTest, PutAwayClearsTheToyAndCreditsTheVisitUpToNow) {
  struct Case {
    const char* name;
    int charaId;
    int animeId;
    long long arrival;  // seconds from now
    long long leave;
    long long stay;  // -1: nothing credited
  };
  // In progress: the leave lies ahead, so now - (now - 600) = 600 s. Over but not settled: the
  // leave cuts it, -300 - (-900) = 600 s. An arrival at this second gives 0 s and one still to
  // come a negative span; neither earns a gift.
  const std::array<Case, 6> cases{{
      {"no visit", 0, 0, 0, 0, -1},
      {"a cat without a pattern", 1, 0, -600, 600, -1},
      {"arrived this very second", 1, 1, 0, 600, -1},
      {"in progress", 1, 1, -600, 600, 600},
      {"over but not yet settled", 2, 2, -900, -300, 600},
      {"still to come", 1, 1, 60, 600, -1},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exact sums below need the clock to stand still between this reading and the tap on yes.
    const long long now = engine::WallClock::now();
    placeToyWithVisit(c.charaId, c.animeId, now + c.arrival, now + c.leave);
    effects();
    Toy* screen = enter<Toy>();
    ASSERT_NE(screen, nullptr);

    tap(button("btn_kataduke.png"));
    ASSERT_EQ(popups().size(), 1u);
    engine::ColorLayer* question = popups()[0];
    // The question carries the popup tag and the result carries none, which is how the checks tell
    // the two apart.
    EXPECT_EQ(question->tag(), kTagPopup);
    EXPECT_EQ(message(question), "Do you put away this food?");
    const auto pictures = sprites(question, "shop/shop_item_1.png");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->scale(), 1.8f);

    tap(button("btn_yes.png"));
    EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 0, 0, 0, 0, 0}))
        << "spot and visit cleared, the toy still owned";
    // Without a visit there is no cat to look up, so cat 1 stands in to show that nobody was
    // credited.
    const int cat = c.charaId == 0 ? 1 : c.charaId;
    if (c.stay < 0) {
      EXPECT_EQ(stayOf(cat), 100);
      EXPECT_EQ(count("gift"), 0);
    } else {
      EXPECT_EQ(stayOf(cat), 100 + c.stay);
      const auto gifts = query("SELECT chara_id, anime_id FROM gift");
      ASSERT_EQ(gifts.size(), 1u);
      EXPECT_EQ(gifts[0], (std::vector<long long>{c.charaId, c.animeId}));
    }

    // The question gave way to the result.
    ASSERT_EQ(popups().size(), 1u);
    engine::ColorLayer* result = popups()[0];
    EXPECT_EQ(result->tag(), engine::Node::kNoTag);
    EXPECT_EQ(result->localZOrder(), kZPopupLayer);
    EXPECT_EQ(message(result), "You put this food away.");
    EXPECT_EQ(sprites(result, "shop/shop_item_1.png").size(), 1u);
    // The record was last emptied before the screen was entered, so it holds the sounds of both
    // taps in their order.
    EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_tidy"}));

    // Its close rebuilds the screen, where the toy now offers to be placed.
    tap(button("btn_close.png"));
    ASSERT_NE(shown<Toy>(), nullptr);
    // The old pointer is only compared and never followed, because its screen has been replaced.
    EXPECT_NE(shown<Toy>(), screen);
    EXPECT_NE(button("btn_setti.png"), nullptr);
    EXPECT_EQ(button("btn_kataduke.png"), nullptr);
    EXPECT_TRUE(popups().empty());
  }
}

// The clear comes before the credit, so a refused clear must leave the visit whole: neither stay
// nor gift may be written, and the open question allows another try.
TEST_F(ToyTest, AFailedClearCreditsNothingAndYesCanBeTriedAgain) {
  const long long now = engine::WallClock::now();
  placeToyWithVisit(1, 1, now - 600, now + 600);
  // The trigger aborts each update of the toy table, which makes the clear fail while reads go on
  // working.
  exec("CREATE TRIGGER keep_toy BEFORE UPDATE ON toy BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  ASSERT_NE(enter<Toy>(), nullptr);
  tap(button("btn_kataduke.png"));
  tap(button("btn_yes.png"));
  EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 4, 1, 1, now - 600, now + 600}));
  EXPECT_EQ(stayOf(1), 100);
  EXPECT_EQ(count("gift"), 0);
  ASSERT_EQ(popups().size(), 1u) << "the question stays up";
  EXPECT_EQ(popups()[0]->tag(), kTagPopup);

  // The same yes once the table takes writes again pays the visit once, 30 s later.
  exec("DROP TRIGGER keep_toy;");
  // The visit is measured at the yes that succeeds. With the clock 30 s further it spans (now +
  // 30) - (now - 600) = 630 s, still short of its leave at now + 600.
  engine::WallClock::setFake(now + 30);
  tap(button("btn_yes.png"));
  EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stayOf(1), 100 + 630);
  EXPECT_EQ(count("gift"), 1);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(message(popups()[0]), "You put this food away.");
}

// The clear and its credit stand or fall together. Were the clear kept after a refused credit, the
// visit would be gone from the toy and could never be paid.
TEST_F(ToyTest, AClearWhoseCreditCannotBeStoredIsNotStoredEither) {
  struct Case {
    const char* name;
    const char* refusal;  // a trigger refusing one write of the credit that follows the clear
  };
  // One refusal for each table the credit writes to, so a failure at an early or a late write must
  // undo the earlier ones too.
  const std::array<Case, 3> cases{{
      {"the stay refused", "BEFORE UPDATE ON chara"},
      {"the gift refused", "BEFORE INSERT ON gift"},
      {"the new favourite refused", "BEFORE INSERT ON favorite"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long long now = engine::WallClock::now();
    placeToyWithVisit(1, 1, now - 600, now + 600);
    exec(std::string("CREATE TRIGGER refuse ") + c.refusal +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_NE(enter<Toy>(), nullptr);
    tap(button("btn_kataduke.png"));
    tap(button("btn_yes.png"));
    EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 4, 1, 1, now - 600, now + 600}))
        << "the visit stays on the toy, to be paid later";
    EXPECT_EQ(stayOf(1), 100);
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(count("favorite"), 0);
    ASSERT_EQ(popups().size(), 1u) << "the question stays up";
    EXPECT_EQ(popups()[0]->tag(), kTagPopup);

    // Dropped for the second yes, and also because the next case creates a trigger of the same
    // name.
    exec("DROP TRIGGER refuse;");
    tap(button("btn_yes.png"));
    EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stayOf(1), 100 + 600);
    EXPECT_EQ(count("gift"), 1);
    // The favourites were emptied at the start of the case, so this visit makes the cat's first
    // one.
    EXPECT_EQ(count("favorite"), 1);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(message(popups()[0]), "You put this food away.");
  }
}

// The yes has to look at the stored row again rather than rely on what the screen read when it was
// built.
TEST_F(ToyTest, AToyGoneBeforeYesWritesNothing) {
  struct Case {
    const char* name;
    const char* change;
  };
  const std::array<Case, 2> cases{{
      {"row deleted", "DELETE FROM toy WHERE id = 1;"},
      {"number now 0", "UPDATE toy SET number = 0 WHERE id = 1;"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long long now = engine::WallClock::now();
    placeToyWithVisit(1, 1, now - 600, now + 600);
    ASSERT_NE(enter<Toy>(), nullptr);
    tap(button("btn_kataduke.png"));
    // The row changes while the question is already open, between the two taps.
    exec(c.change);
    tap(button("btn_yes.png"));
    EXPECT_EQ(stayOf(1), 100);
    EXPECT_EQ(count("gift"), 0);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->tag(), kTagPopup);
    // No still closes the question.
    tap(button("btn_no.png"));
    EXPECT_TRUE(popups().empty());
  }
}

}  // namespace

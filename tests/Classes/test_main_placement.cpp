// The yard's placement mode on the headless engine and a real database,
// driven by touches at design coordinates: the spot buttons of each owned
// area and spot type, a toy put on a free spot and the 1.0 s return under the
// layer that holds every touch, a spot whose toy is replaced (no visit, one to
// come, one over but not settled), the question for a visit in progress with
// yes and no, the back button, and statements that fail on the way.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "ShopChild.h"
#include "Toy.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "support/NodeQuery.h"

namespace {

using gametest::YardFixture;

// Design size in points. The spot table gives y from the top while nodes are placed from the
// bottom, so the tests expect kH - y_from_top: 840 in the table stands at 1136 - 840 = 296.
constexpr float kW = 640;
constexpr float kH = 1136;

// Areas 1 and 3 are owned, area 2 is not; type 1 has two spots in area 1 and one in area 3.
constexpr const char* kSpots =
    "id,area_id,x,y_from_top,spot_type\n"
    "1,1,150,840,1\n"
    "2,1,540,880,2\n"
    "3,1,250,620,3\n"
    "4,2,900,840,1\n"
    "5,1,450,400,1\n"
    "6,3,1400,700,1\n"
    "7,3,1500,500,2\n";

// Runs the placement mode through real taps and then reads back three things: the rows in the
// database, the nodes of the yard and the sounds played. The tests boot once, then set up rows and
// build a yard with enterPlacing for each case.
class MainPlacementTest : public YardFixture {
 protected:
  // The spots and areas are written before enterPlacing builds the yard under test, which takes
  // its spot buttons from them. The default clock of 1000 is the base for the arrival and leave
  // times in the cases.
  void bootPlacement(long long now = 1000) {
    bootYard(now);
    writeMaster("toy_spot", kSpots);
    // A number of 0 is an area that is not owned, so spot 4 in area 2 must get no button although
    // its type matches.
    exec("INSERT INTO area (id, number) VALUES (2, 0), (3, 1);");
    resetRows();
  }

  // Toy 1 (spot type 1) is owned and put away, no other toy; cat 3 has 500 s of stay, no gift.
  void resetRows() const {
    // Gifts and toys left by an earlier case would spoil the counts of the next one, so tests that
    // loop over visits call this before each case.
    exec(
        "DELETE FROM toy; DELETE FROM gift; DELETE FROM favorite;"
        "INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 0);");
    meetChara(3, 500);
  }

  // World coordinates, because a spot button sits inside the scrolled content while the harness
  // takes points on the screen.
  static engine::Vec2 middle(const engine::Node* node) {
    const engine::Rect box = engine::testing::worldBox(node);
    return {box.midX(), box.midY()};
  }

  // The three shared fields have to be set before enterYard, as the yard is built in placement
  // mode from them. Each call gives a yard to work on, so fetch nodes from the returned pointer
  // and not from an earlier one.
  Main* enterPlacing(int toyId, int spotType, int referer = kYardFromToy) {
    Common* common = Common::getInstance();
    common->placingSpotType = spotType;
    common->placingToyId = toyId;
    common->yardReferer = referer;
    return enterYard();
  }

  // Gives null when no node has the tag as well as when the node is no button; the tests use the
  // null to see that a taken spot lost its button.
  static engine::Button* spotButton(Main* yard, int spotId) {
    return dynamic_cast<engine::Button*>(inYard(yard, kTagToySpotBase + spotId));
  }

  // Collects ids by tag range: a spot's tag is kTagToySpotBase plus its id, and toys start at
  // kTagToyBase. Both bases are left out, so a spot id must be above 0 and small enough to stay
  // below the toys' tags.
  static std::set<int> spotButtons(Main* yard) {
    std::set<int> ids;
    for (engine::Node* child : scrollView(yard)->innerContainer()->children()) {
      if (child->tag() > kTagToySpotBase && child->tag() < kTagToyBase) {
        ids.insert(child->tag() - kTagToySpotBase);
      }
    }
    return ids;
  }

  // The first match, or null if the picture is not found under this parent.
  static engine::Button* buttonIn(engine::Node* parent, const std::string& picture) {
    const auto found = buttons(parent, picture);
    return found.empty() ? nullptr : found[0];
  }

  // Rows read as number, spot, cat, the cat's place, arrival, leave. Put away means still owned
  // (1) with the spot and the visit at zero.
  static const std::vector<long long>& putAway() {
    static const std::vector<long long> row{1, 0, 0, 0, 0, 0};
    return row;
  }
  // The same row with the toy on spot 1 and no visit, as it must look right after a placement.
  static const std::vector<long long>& onSpot1() {
    static const std::vector<long long> row{1, 1, 0, 0, 0, 0};
    return row;
  }

  // The trigger refuses updates of this one toy and lets other rows through. ABORT undoes only the
  // failing statement, so earlier writes of the same transaction stay until the game rolls them
  // back. The name is fixed: drop keep_toy before creating it again.
  void failUpdatesOfToy(int id) const {
    exec("CREATE TRIGGER keep_toy BEFORE UPDATE ON toy WHEN old.id = " + std::to_string(id) +
         " BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  }
};

// Type 1 has spots 1, 4, 5 and 6, but 4 lies in the unowned area 2, which leaves 1, 5 and 6. Type
// 0 and a type without spots give no buttons.
TEST_F(MainPlacementTest, SpotButtonsStandOnEverySpotOfTheTypeInOwnedAreas) {
  bootPlacement();
  // Occupied spots keep their buttons.
  placeToy(4, 1);
  // Occupies a spot of type 2 in area 3, so the check covers a second type and a second area.
  placeToy(2, 7);
  const struct {
    int type;
    std::set<int> spots;
  } cases[] = {{0, {}}, {1, {1, 5, 6}}, {2, {2, 7}}, {3, {3}}, {4, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("spot type " + std::to_string(c.type));
    Main* yard = enterPlacing(1, c.type);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(spotButtons(yard), c.spots);
    for (int id : c.spots) {
      engine::Button* button = spotButton(yard, id);
      ASSERT_NE(button, nullptr) << id;
      EXPECT_EQ(button->normalPicture(), "btn_space.png");
      EXPECT_EQ(button->pressedPicture(), "btn_space.png");
      EXPECT_EQ(button->parent(), scrollView(yard)->innerContainer());
      EXPECT_EQ(button->localZOrder(), kZButtons);
      EXPECT_EQ(button->anchorPoint(), engine::Vec2(0.5f, 0));
    }
  }
  // Positions are those in the scrolled content, not on the screen: spot 6 stands at x 1400, well
  // beyond the 640 of the screen, and at y 1136 - 700 = 436.
  Main* yard = enterPlacing(1, 1);
  EXPECT_EQ(spotButton(yard, 1)->position(), engine::Vec2(150, kH - 840));
  EXPECT_EQ(spotButton(yard, 6)->position(), engine::Vec2(1400, kH - 700));
  EXPECT_NE(inYard(yard, kTagToyBase + 4), nullptr) << "the toy on spot 1 stands under it";
}

TEST_F(MainPlacementTest, AFreeSpotTakesTheToyAndTheReferrerOpensOneSecondLater) {
  bootPlacement();
  Main* yard = enterPlacing(1, 1);
  ASSERT_NE(yard, nullptr);
  // Reading the effects also empties the list, so this drops the sounds of the build and the next
  // read holds only those of the tap.
  effects();
  tap(spotButton(yard, 1));

  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_EQ(effects(), std::vector<std::string>{"se_setti"}) << "the spot button plays none";
  EXPECT_EQ(spotButton(yard, 1), nullptr);
  EXPECT_NE(spotButton(yard, 5), nullptr) << "the other spots stay under the blocking layer";
  gametest::expectPlaced(
      inYard(yard, kTagToyBase + 1),
      {"toy/toy_1.png", kZToyJustPlaced, {0.5f, 0}, {150, kH - 840}, kTagToyBase + 1});
  // The shared mode is cleared at once, while the old yard still stands for the second before the
  // return.
  EXPECT_EQ(Common::getInstance()->placingSpotType, 0);

  // The assert ends the test here if the layer is missing, before the index below reads an empty
  // list.
  ASSERT_EQ(overlays(yard).size(), 1u);
  engine::ColorLayer* blocker = overlays(yard)[0];
  // Fully transparent, yet it must still claim touches; the checks below depend on that.
  EXPECT_EQ(blocker->opacity(), 0);
  EXPECT_EQ(blocker->localZOrder(), kZPopupLayer);
  EXPECT_EQ(blocker->tag(), engine::Node::kNoTag);
  EXPECT_EQ(blocker->contentSize(), engine::Size(kW, kH));

  // Every touch goes to the blocking layer: another spot, back, cancel, coin-plus, the yard.
  const engine::Vec2 spot5 = middle(spotButton(yard, 5));
  const engine::Vec2 back = middle(buttonIn(yard, "btn_footer_back.png"));
  const engine::Vec2 cancel = middle(buttonIn(yard, "btn_footer_closemini.png"));
  const engine::Vec2 coinPlus = middle(buttonIn(yard->childByTag(kTagHeader), "btn_kakinplus.png"));
  // First only asks who would take a touch at each point; the taps and the drag after it then show
  // that nothing happens either.
  for (const engine::Vec2 point : {spot5, back, cancel, coinPlus, engine::Vec2(320, 600)}) {
    EXPECT_EQ(harness->whoWouldClaimNode(point.x, point.y), blocker) << point.x << ", " << point.y;
  }
  for (const engine::Vec2 point : {spot5, back, cancel, coinPlus}) harness->tap(point.x, point.y);
  // A drag of 500 to the left would scroll the yard if it came through, so the offset must still
  // be 0.
  harness->drag({600, 600}, {100, 600});
  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(scrollView(yard)->offset(), 0);
  EXPECT_EQ(content(), yard);

  // 16 frames went by in the taps and the drag; the toy screen opens at 1.0 s.
  harness->advance(41.0f / 60);
  EXPECT_EQ(content(), yard) << "0.95 s after the placement";
  EXPECT_TRUE(harness->runUntil([this] { return shown<Toy>() != nullptr; }, 0.1f));
}

// Referer 0 matches neither the toy screen nor the shop, so the return falls back to the yard
// itself.
TEST_F(MainPlacementTest, WithoutAKnownReferrerTheYardComesBackInItsNormalMode) {
  bootPlacement();
  Main* yard = enterPlacing(1, 1, 0);
  tap(spotButton(yard, 5));
  // The old yard is a Main too, so the pointer must differ before the wait is over; 1.1 s covers
  // the delay of 1.0 s.
  ASSERT_TRUE(harness->runUntil(
      [this, yard] { return shown<Main>() != nullptr && shown<Main>() != yard; }, 1.1f));
  EXPECT_NE(shown<Main>()->childByTag(kTagFooterFirst), nullptr);
  EXPECT_NE(inYard(shown<Main>(), kTagToyBase + 1), nullptr);
}

// Decides between paying and not paying by the clock at the tap. A visit from 1010 is still to
// come at 1000 and earns nothing; one from 700 to 1000 is over at 1001 and earns 300, making 800,
// plus one gift.
TEST_F(MainPlacementTest, AReplacedToyGoesWithoutAQuestionAndOnlyAnOverVisitIsPaid) {
  const struct {
    const char* name;
    long long arrival;
    long long leave;
    long long tapAt;
    long long stay;
    long long gifts;
  } cases[] = {
      {"no visit", 0, 0, 1000, 500, 0},
      {"a visit still to come", 1010, 1400, 1000, 500, 0},
      // Drawn present at the build, over by the tap: the whole planned stay, as a build would.
      {"a visit over but not settled", 700, 1000, 1001, 500 + 300, 1},
  };
  bootPlacement(1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetRows();
    // The yard must be built while the third visit still counts as present. Built at 1001 it would
    // settle the visit itself, and the tap would have nothing left to pay.
    setClock(1000);
    if (c.arrival == 0) {
      placeToy(4, 1);
    } else {
      placeToy(4, 1, 3, 5, c.arrival, c.leave);
    }
    Main* yard = enterPlacing(1, 1);
    ASSERT_NE(inYard(yard, kTagToyBase + 4), nullptr);
    // Moves time on only after the build, so the yard on screen is older than the clock the tap
    // reads.
    setClock(c.tapAt);
    effects();
    tap(spotButton(yard, 1));

    EXPECT_EQ(toyRow(4), putAway());
    EXPECT_EQ(toyRow(1), onSpot1());
    EXPECT_EQ(inYard(yard, kTagToyBase + 4), nullptr);
    EXPECT_NE(inYard(yard, kTagToyBase + 1), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_setti"});
    ASSERT_EQ(overlays(yard).size(), 1u);
    EXPECT_EQ(overlays(yard)[0]->opacity(), 0) << "no question, only the blocking layer";
    EXPECT_EQ(stayOf(3), c.stay);
    EXPECT_EQ(giftsOf(3), c.gifts);
  }
}

// Both ends belong to the visit: with the clock at 1000, an arrival at 1000 and a leave at 1000
// each bring the question. One second past the leave, the visit counts as over.
TEST_F(MainPlacementTest, AVisitInProgressAsksFirstAtBothEnds) {
  const struct {
    const char* name;
    long long arrival;
    long long leave;
  } cases[] = {{"now is the arrival", 1000, 1500}, {"now is the leave", 500, 1000}};
  bootPlacement(1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetRows();
    placeToy(4, 1, 3, 5, c.arrival, c.leave);
    Main* yard = enterPlacing(1, 1);
    effects();
    tap(spotButton(yard, 1));
    ASSERT_EQ(overlays(yard).size(), 1u);
    EXPECT_EQ(overlays(yard)[0]->opacity(), 128);
    EXPECT_TRUE(effects().empty());
    // Asking writes nothing: both rows stay as they were until yes is tapped.
    EXPECT_EQ(toyRow(1), putAway());
    EXPECT_EQ(toyRow(4), (std::vector<long long>{1, 1, 3, 5, c.arrival, c.leave}));
  }
}

// A yes pays for the time spent so far, not the planned stay: 1000 - 900 = 100, so 500 becomes
// 600. The full visit up to 2000 would have given 1600.
TEST_F(MainPlacementTest, YesSendsTheCatHomeWithItsStayAtTheTapAndPlacesTheToy) {
  bootPlacement(1000);
  placeToy(4, 1, 3, 5, 900, 2000);
  Main* yard = enterPlacing(1, 1);
  ASSERT_NE(inYard(yard, kTagCharaBase + 5), nullptr);
  tap(spotButton(yard, 1));

  ASSERT_EQ(overlays(yard).size(), 1u);
  engine::ColorLayer* popup = overlays(yard)[0];
  EXPECT_EQ(popup->localZOrder(), kZPopupLayer);
  engine::Sprite* chara = sprites(popup, "anime/")[0];
  gametest::expectPlaced(chara,
                         {"anime/chara3_eat1.png", kZPopupContent, {0.5f, 0}, {320, 0.55f * kH}});
  EXPECT_EQ(chara->scale(), 0.5f);
  ASSERT_EQ(labels(popup).size(), 1u);
  EXPECT_EQ(labels(popup)[0]->text(), "Do you want this cat to go home to place a new food?");
  engine::Button* yes = buttonIn(popup, "btn_yes.png");
  ASSERT_NE(yes, nullptr);
  // 0.3 * 640 = 192 and 0.37 * 1136 = 420.32; the tolerance takes up float rounding.
  EXPECT_NEAR(yes->position().x, 0.3f * kW, 1e-3);
  EXPECT_NEAR(yes->position().y, 0.37f * kH, 1e-3);
  EXPECT_NEAR(buttonIn(popup, "btn_no.png")->position().x, 0.7f * kW, 1e-3);

  // The question stays open 50 s: the stay is the 100 s up to the tap on the spot.
  setClock(1050);
  effects();
  tap(yes);
  // The order matters: first the sound of the yes button, then that of the placed toy.
  EXPECT_EQ((std::vector<std::string>{"se_kettei", "se_setti"}), effects());
  EXPECT_EQ(toyRow(4), putAway());
  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_EQ(stayOf(3), 600);
  EXPECT_EQ(giftsOf(3), 1);
  EXPECT_EQ(inYard(yard, kTagCharaBase + 5), nullptr);
  EXPECT_NE(inYard(yard, kTagToyBase + 4), nullptr) << "the old toy stays until the yard goes";
  EXPECT_EQ(inYard(yard, kTagToyBase + 1)->localZOrder(), kZToyJustPlaced);
  ASSERT_EQ(overlays(yard).size(), 1u);
  EXPECT_EQ(overlays(yard)[0]->opacity(), 0) << "the question went, the blocking layer came";
  EXPECT_TRUE(harness->runUntil([this] { return shown<Toy>() != nullptr; }, 1.1f));
}

// After a no the same yard must go on working: the tap on the free spot 5 places the toy without a
// new question, and the cat stays on spot 1.
TEST_F(MainPlacementTest, NoLeavesEverythingAndTheSpotsUsable) {
  bootPlacement(1000);
  placeToy(4, 1, 3, 5, 900, 2000);
  Main* yard = enterPlacing(1, 1);
  tap(spotButton(yard, 1));
  effects();
  tap(buttonIn(overlays(yard)[0], "btn_no.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_TRUE(overlays(yard).empty());
  EXPECT_EQ(toyRow(4), (std::vector<long long>{1, 1, 3, 5, 900, 2000}));
  EXPECT_EQ(toyRow(1), putAway());
  EXPECT_EQ(stayOf(3), 500);
  EXPECT_NE(inYard(yard, kTagCharaBase + 5), nullptr);
  EXPECT_EQ(Common::getInstance()->placingSpotType, 1);

  tap(spotButton(yard, 5));
  EXPECT_EQ(toyRow(1), (std::vector<long long>{1, 5, 0, 0, 0, 0}));
}

// Going back is no cancel of the choice: the toy and its spot type stay in the shared state, and
// only the screen changes.
TEST_F(MainPlacementTest, BackOpensTheReferrerWithThePlacementLeftAsItWas) {
  bootPlacement();
  for (const int referer : {kYardFromToy, kYardFromShopChild}) {
    SCOPED_TRACE(referer);
    // Set to another category first, so that finding kShopToys afterwards proves the back button
    // wrote it.
    Common::getInstance()->shopCategory = kShopExchange;
    Main* yard = enterPlacing(1, 1, referer);
    effects();
    tap(buttonIn(yard, "btn_footer_back.png"));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
    if (referer == kYardFromToy) {
      EXPECT_NE(shown<Toy>(), nullptr);
    } else {
      EXPECT_NE(shown<ShopChild>(), nullptr);
      EXPECT_EQ(Common::getInstance()->shopCategory, kShopToys) << "back on the toys' list";
    }
    EXPECT_EQ(Common::getInstance()->placingSpotType, 1);
    EXPECT_EQ(toyRow(1), putAway());
  }
}

// The visit is over at 1001, so a working tap would pay 300. With toy 4 locked, the clear fails
// and the pay must not happen, or a second tap would pay again.
TEST_F(MainPlacementTest, AnOldToyThatCannotBeTakenOffKeepsTheSpotAndEarnsNothing) {
  bootPlacement(1000);
  placeToy(4, 1, 3, 5, 700, 1000);
  Main* yard = enterPlacing(1, 1);
  setClock(1001);
  failUpdatesOfToy(4);
  effects();
  tap(spotButton(yard, 1));
  EXPECT_EQ(toyRow(4), (std::vector<long long>{1, 1, 3, 5, 700, 1000}));
  EXPECT_EQ(toyRow(1), putAway());
  EXPECT_EQ(stayOf(3), 500);
  EXPECT_EQ(giftsOf(3), 0);
  EXPECT_TRUE(effects().empty());
  EXPECT_TRUE(overlays(yard).empty()) << "still in placement mode, nothing blocks";
  EXPECT_NE(inYard(yard, kTagToyBase + 4), nullptr);
  EXPECT_EQ(Common::getInstance()->placingSpotType, 1);

  // Once the statement goes through, the tap again pays the over visit once.
  exec("DROP TRIGGER keep_toy;");
  // 500 + 300 = 800 and one gift show that the failed tap left no part payment behind.
  tap(spotButton(yard, 1));
  EXPECT_EQ(toyRow(4), putAway());
  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_EQ(stayOf(3), 800);
  EXPECT_EQ(giftsOf(3), 1);
}

// Here the failure comes after the question, so the popup has to survive it: the same yes button
// is tapped a second time below.
TEST_F(MainPlacementTest, AYesWhoseClearFailsPaysAndPlacesNothingUntilItIsTriedAgain) {
  bootPlacement(1000);
  placeToy(4, 1, 3, 5, 900, 2000);
  Main* yard = enterPlacing(1, 1);
  tap(spotButton(yard, 1));
  failUpdatesOfToy(4);
  engine::Button* yes = buttonIn(overlays(yard)[0], "btn_yes.png");
  effects();
  tap(yes);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(toyRow(4), (std::vector<long long>{1, 1, 3, 5, 900, 2000}));
  EXPECT_EQ(toyRow(1), putAway());
  EXPECT_EQ(stayOf(3), 500);
  EXPECT_EQ(giftsOf(3), 0);
  EXPECT_NE(inYard(yard, kTagCharaBase + 5), nullptr);
  ASSERT_EQ(overlays(yard).size(), 1u);
  EXPECT_EQ(overlays(yard)[0]->opacity(), 128) << "the question stays up";

  exec("DROP TRIGGER keep_toy;");
  // The clock has not moved, so the stay is still 1000 - 900 = 100 and the total 600.
  tap(yes);
  EXPECT_EQ(toyRow(4), putAway());
  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_EQ(stayOf(3), 600);
  EXPECT_EQ(giftsOf(3), 1);
}

// Only toy 1 is locked, so taking the old toy off would succeed by itself; its row must still come
// back when the new one is refused.
TEST_F(MainPlacementTest, ANewToyThatCannotBePlacedLeavesTheYardInPlacementMode) {
  bootPlacement(1000);
  placeToy(4, 1);
  Main* yard = enterPlacing(1, 1);
  failUpdatesOfToy(1);
  effects();
  // Two different paths: spot 5 is free and needs just the new toy's write, while spot 1 has an
  // old toy to replace as well.
  tap(spotButton(yard, 5));
  tap(spotButton(yard, 1));
  EXPECT_EQ(toyRow(1), putAway());
  EXPECT_EQ(toyRow(4), onSpot1()) << "the old toy goes only with the new one placed";
  EXPECT_NE(inYard(yard, kTagToyBase + 4), nullptr);
  EXPECT_TRUE(effects().empty());
  EXPECT_TRUE(overlays(yard).empty());
  EXPECT_EQ(inYard(yard, kTagToyBase + 1), nullptr);
  EXPECT_NE(spotButton(yard, 1), nullptr);
  EXPECT_NE(spotButton(yard, 5), nullptr);
  EXPECT_EQ(Common::getInstance()->placingSpotType, 1);

  exec("DROP TRIGGER keep_toy;");
  tap(spotButton(yard, 1));
  EXPECT_EQ(toyRow(1), onSpot1());
  EXPECT_EQ(toyRow(4), putAway());
  EXPECT_EQ(inYard(yard, kTagToyBase + 4), nullptr);
}

TEST_F(MainPlacementTest, APlacementIsStoredWholeOrNotAtAll) {
  // The old toy's clear, the stay and gift of its cat and the new toy are one deal; a refusal
  // after the clear leaves every row, the yard and the question as they were.
  const struct {
    // The refusal is the middle of a CREATE TRIGGER statement and picks the write that fails: the
    // gift, or the new toy's update. The stay is what a success adds: 1000 - 700 = 300 for the
    // over visit, 1000 - 900 = 100 for a yes.
    const char* name;
    bool question;
    long long arrival;
    long long leave;
    long long tapAt;
    const char* refusal;
    long long stay;
  } cases[] = {
      {"an over visit whose gift is refused", false, 700, 1000, 1001, "BEFORE INSERT ON gift", 300},
      {"an over visit and a new toy refused", false, 700, 1000, 1001,
       "BEFORE UPDATE ON toy WHEN old.id = 1", 300},
      {"yes and a gift refused", true, 900, 2000, 1000, "BEFORE INSERT ON gift", 100},
      {"yes and a new toy refused", true, 900, 2000, 1000, "BEFORE UPDATE ON toy WHEN old.id = 1",
       100},
  };
  bootPlacement(1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetRows();
    setClock(1000);
    placeToy(4, 1, 3, 5, c.arrival, c.leave);
    Main* yard = enterPlacing(1, 1);
    setClock(c.tapAt);
    // Created after the rows and the yard are set up, so it refuses only writes made by the taps.
    exec(std::string("CREATE TRIGGER refuse ") + c.refusal +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    effects();
    tap(spotButton(yard, 1));
    if (c.question) {
      ASSERT_EQ(overlays(yard).size(), 1u);
      tap(buttonIn(overlays(yard)[0], "btn_yes.png"));
    }
    EXPECT_EQ(toyRow(4), (std::vector<long long>{1, 1, 3, 5, c.arrival, c.leave}));
    EXPECT_EQ(toyRow(1), putAway());
    EXPECT_EQ(stayOf(3), 500);
    EXPECT_EQ(giftsOf(3), 0);
    EXPECT_NE(inYard(yard, kTagToyBase + 4), nullptr);
    EXPECT_EQ(inYard(yard, kTagToyBase + 1), nullptr);
    EXPECT_NE(inYard(yard, kTagCharaBase + 5), nullptr);
    EXPECT_EQ(Common::getInstance()->placingSpotType, 1);
    if (c.question) {
      ASSERT_EQ(overlays(yard).size(), 1u);
      EXPECT_EQ(overlays(yard)[0]->opacity(), 128) << "the question stays up";
    } else {
      EXPECT_TRUE(overlays(yard).empty());
    }
    // The yes button sounds even when its work fails, but the sound of a placed toy must be
    // absent.
    EXPECT_EQ(effects(),
              c.question ? std::vector<std::string>{"se_kettei"} : std::vector<std::string>{});

    // Once the table takes the write, the same choice stores all of it, once.
    exec("DROP TRIGGER refuse;");
    if (c.question) {
      tap(buttonIn(overlays(yard)[0], "btn_yes.png"));
    } else {
      tap(spotButton(yard, 1));
    }
    EXPECT_EQ(toyRow(4), putAway());
    EXPECT_EQ(toyRow(1), onSpot1());
    // Any write kept from the refused try would show here as a doubled stay or a second gift, for
    // example 1100 instead of 800.
    EXPECT_EQ(stayOf(3), 500 + c.stay);
    EXPECT_EQ(giftsOf(3), 1);
    // A yes sends the cat home; without a question the old toy itself leaves the yard.
    EXPECT_EQ(inYard(yard, c.question ? kTagCharaBase + 5 : kTagToyBase + 4), nullptr);
    EXPECT_NE(inYard(yard, kTagToyBase + 1), nullptr);
  }
}

}  // namespace

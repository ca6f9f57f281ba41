// Souvenirs in the yard on the headless engine and a real database: the
// threshold counted from the stored stay and the begun part of each visit
// (cut at the food's end and never below nothing), one grant per cat, the
// popups one after the other with their layout, the queue that outlives the
// yard, and a flag that cannot be written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/YardFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace {

using gametest::YardFixture;

// Popup parts are placed at fractions of this height, counted from the bottom.
constexpr float kH = 1136;

using Queue = std::vector<std::vector<int>>;

// A souvenir passes through three stages: while the yard is built, a cat that has stayed long
// enough gets treasure_flag 1 in its row, an entry goes into Common's treasureQueue, and the popup
// shows the front of that queue. An entry holds the cat's id and its anime id, as given to
// placeToy, and leaves the queue when its popup is closed. The tests look at flag, queue and popup
// separately, since each can stand without the others.
class MainSouvenirsTest : public YardFixture {
 protected:
  // Every cat's threshold is 60 minutes; cat 3 has no souvenir row in the master.
  void bootSouvenirs(long long now = 10000) {
    // The master tables are replaced after bootYard and before the first yard. A threshold of 60
    // minutes is 3600 s, which is why the stored stays in these tests lie around 3000 to 4000.
    bootYard(now);
    writeMaster("chara",
                "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,souvenir_id,"
                "gift_coin_rate\n"
                "1,Tama,p,a,b,60,1,12\n"
                "2,Kuro,p,a,b,60,2,16\n"
                "3,Mike,p,a,b,60,3,18\n");
    writeMaster("souvenir",
                "id,name,description\n"
                "1,Silver bell,It rings when the wind blows\n"
                "2,Red ribbon,Tied in a bow\n"
                "3,Pine cone,Still smells of the wood\n");
  }

  long long flagOf(int charaId) const {
    const auto rows =
        query("SELECT treasure_flag FROM chara WHERE id = " + std::to_string(charaId) + ";");
    // -1 tells a missing cat row from a cat whose flag is still 0.
    return rows.empty() ? -1 : rows[0][0];
  }

  // A reference to the live queue, so tests can empty it as well as read it. It belongs to the
  // Common singleton and therefore carries over from one yard to the next, and from one case to
  // the next unless cleared.
  static Queue& queue() { return Common::getInstance()->treasureQueue; }

  static engine::Button* buttonIn(engine::Node* parent, const std::string& picture) {
    const auto found = buttons(parent, picture);
    return found.empty() ? nullptr : found[0];
  }

  // The cat shown on the yard's souvenir popup, or 0 when none is up.
  static int popupChara(Main* yard) {
    const auto shown = overlays(yard);
    // More than one overlay counts as none, so stacked popups would fail a test that expects a
    // cat.
    if (shown.size() != 1) return 0;
    const auto cats = sprites(shown[0], "anime/chara");
    // Reads the id from the single character after "anime/chara": "anime/chara3_eat1.png" gives
    // '3' - '0' = 3. This works only for ids 1 to 9.
    return cats.empty() ? 0 : cats[0]->pictureName()[std::string("anime/chara").size()] - '0';
  }
};

// The sum is the stored stay plus min(now, food end) - arrival, at least 0, and 3600 s is enough.
// Food that ended at 9500 cuts a visit from 9300 to 200 s: 3000 + 200 falls short. A visit from
// 9900 would count 9500 - 9900 = -400; held at 0, the stored 3600 still suffices. The cat not yet
// arrived gets nothing even with 4000 stored, because only a begun visit is looked at.
TEST_F(MainSouvenirsTest, TheThresholdCountsTheBegunPartOfTheVisitUpToTheFoodsEnd) {
  constexpr long long kNow = 10000;
  const struct {
    const char* name;
    long long stored;
    long long arrival;
    long long leave;
    long long foodEnd;  // 0: no food row
    bool granted;
  } cases[] = {
      {"3000 s + 700 s begun, food lasting longer", 3000, kNow - 700, kNow + 300, kNow + 5000,
       true},
      {"exactly the threshold", 3000, kNow - 600, kNow + 300, kNow + 5000, true},
      {"the food ended 200 s after the visit began", 3000, kNow - 700, kNow + 300, kNow - 500,
       false},
      {"no food row: up to now", 3000, kNow - 700, kNow + 300, 0, true},
      {"not begun yet", 4000, kNow + 1, kNow + 300, kNow + 5000, false},
      // A visit that began after the food ran out has stayed for nothing: 3600 + 0.
      {"begun after the food ran out", 3600, kNow - 100, kNow + 300, kNow - 500, true},
  };
  bootSouvenirs(kNow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting the cat's row also drops its flag; a flag left at 1 would stop the next case from
    // granting.
    exec("DELETE FROM toy; DELETE FROM chara; DELETE FROM food_spot; DELETE FROM gift;");
    queue().clear();
    if (c.foodEnd != 0) setFoodSpot(2, c.foodEnd);
    meetChara(1, c.stored);
    // Every leave time lies after now, so the build does not settle the visit and the begun part
    // alone is tested.
    placeToy(1, 1, 1, 1, c.arrival, c.leave);
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(flagOf(1), c.granted ? 1 : 0);
    EXPECT_EQ(queue(), (c.granted ? Queue{{1, 1}} : Queue{}));
    EXPECT_EQ(popupChara(yard), c.granted ? 1 : 0);
  }
}

// Either visit would be enough by itself: 3500 + 200 at toy 1 and 3500 + 100 at toy 4. One entry
// therefore shows that the second toy does not grant again.
TEST_F(MainSouvenirsTest, ACatAtTwoToysIsGrantedOnceAndItsStayIsLeftToTheSettlement) {
  bootSouvenirs(10000);
  setFoodSpot(2, 20000);
  meetChara(1, 3500);
  placeToy(1, 1, 1, 1, 9800, 10500);
  placeToy(4, 4, 1, 6, 9900, 10500);
  Main* yard = enterYard();
  EXPECT_EQ(queue(), (Queue{{1, 1}}));
  EXPECT_EQ(flagOf(1), 1);
  EXPECT_EQ(stayOf(1), 3500) << "the stay is credited when the visit is settled";
  EXPECT_EQ(overlays(yard).size(), 1u);

  // A later build grants nothing again.
  queue().clear();
  // With the queue emptied by hand, only the flag in the cat's row is left to prevent a second
  // grant.
  EXPECT_TRUE(overlays(enterYard()).empty());
  EXPECT_TRUE(queue().empty());
}

// Cat 3's entry is {3, 7}, with 7 the anime id from placeToy; its souvenir, found through the
// chara master, is number 3.
TEST_F(MainSouvenirsTest, TwoCatsShowTwoPopupsOneAfterTheOtherInTheOrderOfTheToys) {
  bootSouvenirs(10000);
  setFoodSpot(2, 20000);
  meetChara(1, 3500);
  meetChara(3, 3500);
  placeToy(1, 1, 1, 1, 9800, 10500);
  placeToy(3, 3, 3, 7, 9800, 10500);
  effects();
  Main* yard = enterYard();
  EXPECT_EQ(queue(), (Queue{{1, 1}, {3, 7}}));
  // Two cats are queued but one sound is heard: it belongs to a popup opening, not to a grant.
  EXPECT_EQ(effects(), std::vector<std::string>{"se_takaraget"});
  ASSERT_EQ(popupChara(yard), 1);

  engine::ColorLayer* popup = overlays(yard)[0];
  EXPECT_EQ(popup->opacity(), 128);
  EXPECT_EQ(popup->localZOrder(), kZPopupLayer);
  EXPECT_EQ(popup->tag(), engine::Node::kNoTag);
  // In the order drawn, each later one over the earlier.
  const std::vector<engine::Node*>& parts = popup->children();
  ASSERT_EQ(parts.size(), 8u);
  gametest::expectPlaced(parts[0],
                         {"bg_huntsuccess1.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.5f * kH}});
  // The background picture is the one part checked for a running action.
  EXPECT_EQ(parts[0]->numberOfRunningActions(), 1u);
  gametest::expectPlaced(parts[1],
                         {"anime/chara1_eat1.png", kZPopupContent, {0.5f, 0}, {320, 0.64f * kH}});
  EXPECT_EQ(parts[1]->scale(), 1.5f);
  gametest::expectPlaced(parts[2],
                         {"ttl_spget.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.74f * kH}});
  gametest::expectPlaced(parts[3], {"bord1.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.5f * kH}});
  gametest::expectPlaced(parts[4],
                         {"spitem/spitem_1.png", kZPopupContent, {0.5f, 0.5f}, {320, 0.61f * kH}});
  auto* name = dynamic_cast<engine::Label*>(parts[5]);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Silver bell");
  EXPECT_EQ(name->anchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(name->position(), engine::Vec2(320, 0.53f * kH));
  auto* description = dynamic_cast<engine::Label*>(parts[6]);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->text(), "It rings when the wind blows");
  // A long description is wrapped at 480, which keeps it inside the 640 wide screen.
  EXPECT_EQ(description->maxLineWidth(), 480);
  EXPECT_EQ(description->lineHeight(), 40);
  EXPECT_EQ(description->anchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(description->position(), engine::Vec2(320, 0.495f * kH));
  engine::Button* close = buttonIn(popup, "btn_close.png");
  ASSERT_EQ(parts[7], close);
  EXPECT_EQ(close->position(), engine::Vec2(320, 0.37f * kH));

  // Nothing under the popup answers.
  EXPECT_EQ(harness->whoWouldClaimNode(80, 0.14f * kH), popup);

  tap(close);
  // Closing plays its own sound, then the next popup opens within the same tap and plays the
  // souvenir sound again.
  EXPECT_EQ((std::vector<std::string>{"se_cancel", "se_takaraget"}), effects());
  EXPECT_EQ(queue(), (Queue{{3, 7}}));
  EXPECT_EQ(popupChara(yard), 3);
  EXPECT_EQ(labels(overlays(yard)[0])[0]->text(), "Pine cone");

  // The popup is looked up anew, because the one for cat 1 was replaced by the one for cat 3.
  tap(buttonIn(overlays(yard)[0], "btn_close.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
  EXPECT_TRUE(queue().empty());
  EXPECT_TRUE(overlays(yard).empty());
}

// Building a yard reads the front of the queue but does not remove it; only the close button does.
// So leaving early loses no popup, and a closed one does not come back.
TEST_F(MainSouvenirsTest, TheQueueOutlivesTheYardUntilEachPopupIsClosed) {
  bootSouvenirs(10000);
  setFoodSpot(2, 20000);
  meetChara(1, 3500);
  meetChara(3, 3500);
  placeToy(1, 1, 1, 1, 9800, 10500);
  placeToy(3, 3, 3, 7, 9800, 10500);
  ASSERT_EQ(popupChara(enterYard()), 1);

  // Left with the popup unseen: the flags stand, and the next yard shows the same popup.
  Main* next = enterYard();
  EXPECT_EQ(flagOf(1), 1);
  EXPECT_EQ(flagOf(3), 1);
  EXPECT_EQ(queue(), (Queue{{1, 1}, {3, 7}}));
  EXPECT_EQ(popupChara(next), 1);
  tap(buttonIn(overlays(next)[0], "btn_close.png"));
  // Closing removed cat 1's entry, so the third yard begins with cat 3.
  EXPECT_EQ(popupChara(enterYard()), 3);
}

// The flag has to be written before anything is queued. If a failed write still queued the
// souvenir, each later build would find flag 0 and grant it again.
TEST_F(MainSouvenirsTest, AFlagThatCannotBeWrittenQueuesNothingUntilALaterBuild) {
  bootSouvenirs(10000);
  setFoodSpot(2, 20000);
  meetChara(1, 3500);
  placeToy(1, 1, 1, 1, 9800, 10500);
  // There is no WHEN clause, so the update of any cat's row is refused until the trigger is
  // dropped.
  exec("CREATE TRIGGER keep_chara BEFORE UPDATE ON chara BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  EXPECT_TRUE(overlays(enterYard()).empty());
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(flagOf(1), 0);

  exec("DROP TRIGGER keep_chara;");
  // The visit is still running and the flag is still 0, so the same 3500 + 200 s now lead to the
  // grant.
  EXPECT_EQ(popupChara(enterYard()), 1);
  EXPECT_EQ(queue(), (Queue{{1, 1}}));
}

}  // namespace

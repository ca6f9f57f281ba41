// The first-run tutorial on the real database and masters, driven by touches at design
// coordinates: the nine steps with their boards, pointers, sounds and timed changes; the
// copied buttons that take touches and do nothing; the lists that hold still; the sound
// switch; the balances of the toy purchase; and that nothing is stored before the last tap.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Classes/SoundSwitch.h"
#include "Classes/TutorialFixture.h"
#include "Common.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Main.h"
#include "Tutorial.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"

namespace {

using gametest::TutorialTest;

// The design size; positions below are fractions of it or plain design units.
constexpr float kW = 640;
constexpr float kH = 1136;

// Reads the tutorial through what is on display: the pointer, the header's digits and the nodes on
// the stage, together with the rows that must stay unwritten.
class TutorialStepsTest : public TutorialTest {
 protected:
  // The pointer's picture and centre, in one line for a failure message.
  std::string pointerText() const {
    const engine::Sprite* p = pointer();
    if (p == nullptr) return "no pointer";
    return p->pictureName() + " at " + std::to_string(p->position().x) + ", " +
           std::to_string(p->position().y);
  }
  // A missing pointer ends only this helper, as an ASSERT returns from the function it stands in;
  // the calling test goes on with its next line.
  void expectPointer(const std::string& picture, engine::Vec2 at) const {
    const engine::Sprite* p = pointer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pictureName(), picture);
    // The pointer bobs up to 20 units above its place.
    EXPECT_NEAR(p->position().x, at.x, 0.01f) << pointerText();
    EXPECT_GE(p->position().y, at.y - 0.01f) << pointerText();
    EXPECT_LE(p->position().y, at.y + 20.01f) << pointerText();
    EXPECT_EQ(p->localZOrder(), 1246);
  }
  // Nothing of the tutorial reaches the database before its last tap.
  void expectNothingStored() const {
    // Holds only up to the tap on the last board, so tests must call it before that tap.
    EXPECT_TRUE(seededRows().empty());
    EXPECT_FALSE(DataControlUD::loadBool("TutorialCompleteFlag"));
  }
  // Gives the balances as normal/golden, for instance "200/0", read from the digit pictures. The
  // two picture prefixes do not match each other's files, so the numbers cannot mix.
  std::string coinsShown() const {
    engine::Node* header = stage()->childByTag(kTagHeader);
    return digitsShown(sprites(header, "number/number")) + "/" +
           digitsShown(sprites(header, "number/spnumber"));
  }
};

// Walks the whole tutorial in one go. Each step taps the element the pointer shows and checks what
// it leads to; the sounds are read after the taps, which also empties the record for the next
// step.
TEST_F(TutorialStepsTest, TheNineStepsLeadOnOneLiveElementAtATime) {
  Tutorial* t = start();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(stage(), nullptr);
  EXPECT_EQ(stage()->localZOrder(), 0);
  EXPECT_NE(t->childByTag(kTagAdFrame), nullptr) << "the ad frame stands beside the stage";
  EXPECT_EQ(t->childByTag(kTagAdFrame)->localZOrder(), 1243);

  // The traces share the function's scope and pile up, so a failure in step 5 lists steps 1 to 5,
  // the latest one being where it happened.
  SCOPED_TRACE("step 1");
  EXPECT_TRUE(shows("tutorial1.png"));
  // x = 320 and y = 738.4.
  EXPECT_EQ(onStage("tutorial1.png")->position(), (engine::Vec2{0.5f * kW, 0.65f * kH}));
  EXPECT_EQ(coinsShown(), "200/0");
  expectPointer("yajirushi_lower.png", {0.39f * kW, 0.2f * kH});
  tap(onStage("btn_footer_2.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});

  SCOPED_TRACE("step 2");
  EXPECT_FALSE(shows("tutorial1.png"));
  EXPECT_EQ(onStage("btn_list_shop3.png")->position(), (engine::Vec2{0.5f * kW, 0.424f * kH}));
  expectPointer("yajirushi_upper.png", {0.5f * kW, 0.65f * kH});
  tap(onStage("btn_list_shop1.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});

  SCOPED_TRACE("step 3");
  EXPECT_TRUE(shows("tutorial2.png"));
  expectPointer("yajirushi_upper.png", {0.88f * kW, 0.66f * kH});
  tap(onStage("btn_buy.png"));
  EXPECT_FALSE(shows("tutorial2.png")) << "the board gives way to the question";
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(message(popup()), "Do you want to buy【Box】with \"Normal dried bonito\" x 100?");
  expectPointer("yajirushi_upper.png", {0.32f * kW, 0.3f * kH});
  tap(onStage("btn_yes.png"));
  EXPECT_EQ(message(popup()), "You purchased【Box】.");
  expectPointer("yajirushi_upper.png", {0.5f * kW, 0.3f * kH});
  EXPECT_EQ(coinsShown(), "200/0") << "the price is taken at the close";
  tap(onStage("btn_close.png"));
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_kounyu", "se_cancel"}));

  SCOPED_TRACE("step 4");
  EXPECT_TRUE(shows("tutorial3.png"));
  // The box costs 100, so 200 - 100 = 100 is left once the purchase popup is closed; the header
  // and the tutorial's own count must agree.
  EXPECT_EQ(coinsShown(), "100/0");
  EXPECT_EQ(t->tutorialNormalCoins, 100);
  tap(onStage("btn_setti.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(t->chosenToyId, 1);

  SCOPED_TRACE("step 5");
  // Spot 1 of the yard's spots: (150, 1136 - 840), the pointer beside it.
  engine::Node* spot = stage()->childByTag(kTagToySpotBase + 1);
  ASSERT_NE(spot, nullptr);
  // 10 to the right of the spot's centre and 40 below it.
  expectPointer("yajirushi_upper.png", {160, 256});
  tap(spot);
  EXPECT_EQ(effects(), std::vector<std::string>{"se_setti"});
  EXPECT_EQ(stage()->childByTag(kTagToySpotBase + 1), nullptr) << "placed once";
  EXPECT_EQ(t->chosenSpotPosition, (engine::Vec2{150, 296}));
  EXPECT_EQ(sprites(stage(), "toy/toy_1.png").size(), 1u);
  // 0.95 s and then 0.1 s more enclose the one second, with 0.05 s to spare on either side for the
  // length of a frame.
  harness->advance(0.95f);
  EXPECT_FALSE(shows("tutorial4.png")) << "step 6 comes 1.0 s after the toy";
  harness->advance(0.1f);

  SCOPED_TRACE("step 6");
  EXPECT_TRUE(shows("tutorial4.png"));
  // Step 6 draws the yard again, and the toy has to appear in it once and not twice.
  ASSERT_EQ(sprites(stage(), "toy/toy_1.png").size(), 1u);
  EXPECT_EQ(sprites(stage(), "toy/toy_1.png")[0]->localZOrder(), 2);
  expectPointer("yajirushi_upper.png", {390, 296});
  tap(stage()->childByTag(kTagFoodSpotButton));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});

  SCOPED_TRACE("step 7");
  EXPECT_TRUE(shows("tutorial5.png"));
  expectPointer("yajirushi_upper.png", {0.88f * kW, 0.66f * kH});
  tap(onStage("btn_setti.png"));
  EXPECT_EQ(message(popup()), "Do you want to place this lucky cat?");
  expectPointer("yajirushi_upper.png", {0.32f * kW, 0.3f * kH});
  tap(onStage("btn_yes.png"));
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_setti"}));
  EXPECT_EQ(t->chosenFoodId, 1);

  SCOPED_TRACE("step 8");
  // In step 8 the boards themselves are tapped, so no pointer is shown.
  EXPECT_EQ(pointer(), nullptr);
  ASSERT_NE(stage()->childByTag(kTagFood), nullptr);
  EXPECT_EQ(stage()->childByTag(kTagFood)->position(), (engine::Vec2{380, 356}));
  harness->advance(0.95f);
  EXPECT_FALSE(shows("tutorial6.png")) << "board 6 comes 1.0 s after the food";
  harness->advance(0.1f);
  EXPECT_TRUE(shows("tutorial6.png"));
  ASSERT_EQ(sprites(stage(), "triangle.png").size(), 1u);
  EXPECT_EQ(sprites(stage(), "triangle.png")[0]->position(),
            (engine::Vec2{0.89f * kW, 0.433f * kH}));
  // A tap on board 6 brings board 7, and the tap on board 7 starts the white cover that leads to
  // step 9.
  tap(onStage("tutorial6.png"));
  EXPECT_FALSE(shows("tutorial6.png"));
  tap(onStage("tutorial7.png"));
  EXPECT_EQ(effects(), (std::vector<std::string>{"se_kettei", "se_kettei"}));
  ASSERT_EQ(sprites(stage(), "white.png").size(), 1u);
  // The cover takes 0.5 + 1.5 = 2.0 s. After 1.9 s board 7 must still be there; 0.15 s later, at
  // 2.05 s, step 9 has begun.
  harness->advance(1.9f);
  EXPECT_TRUE(shows("tutorial7.png")) << "the cover fades in 0.5 s and holds 1.5 s";
  harness->advance(0.15f);

  SCOPED_TRACE("step 9");
  EXPECT_FALSE(shows("tutorial7.png"));
  const auto cats = sprites(stage(), "anime/chara");
  ASSERT_EQ(cats.size(), 1u) << "the first cat at the toy";
  // The same point as the toy's, which was kept when the spot was tapped in step 5.
  EXPECT_EQ(cats[0]->position(), (engine::Vec2{150, 296}));
  EXPECT_EQ(cats[0]->localZOrder(), 1241);
  // Step 9 is about 0.05 s old here, so this reaches 1.95 s and the next advance 2.1 s, on either
  // side of the board's 2.0 s.
  harness->advance(1.9f);
  EXPECT_FALSE(shows("tutorial8.png")) << "board 8 comes 2.0 s into step 9";
  EXPECT_TRUE(sprites(stage(), "white.png").empty()) << "the cover faded out and went";
  harness->advance(0.15f);
  ASSERT_TRUE(shows("tutorial8.png"));
  // The last moment at which nothing may be stored, as the next tap completes the tutorial.
  expectNothingStored();
  tap(onStage("tutorial8.png"));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_NE(shown<Main>(), nullptr);
}

// Starts a new tutorial for each element, walks to its step, taps it and expects no sound, no
// popup, no change on the stage and nothing in the database.
TEST_F(TutorialStepsTest, EveryOtherButtonTakesTheTouchAndDoesNothing) {
  struct Case {
    int step;
    const char* what;
    std::function<engine::Node*()> node;
  };
  // The cases hold lookups instead of nodes, because the nodes exist only after the tutorial of
  // that case has been walked to its step.
  const auto byPicture = [this](const char* picture, std::size_t index = 0) {
    return [this, picture, index]() -> engine::Node* { return onStage(picture, index); };
  };
  const auto byTag = [this](int tag) { return [this, tag] { return stage()->childByTag(tag); }; };
  // A picture missing from the header gives null, which the ASSERT in the loop reports instead of
  // an index out of range.
  const auto inHeader = [this](const char* picture) {
    return [this, picture]() -> engine::Node* {
      const auto found = buttons(stage()->childByTag(kTagHeader), picture);
      return found.empty() ? nullptr : found[0];
    };
  };
  // In step 4 the first toy offers to be placed and has no buy button any more, so the second
  // toy's buy button is index 0 there, while it is index 1 in step 3.
  const std::vector<Case> cases = {
      {1, "board 1", byPicture("tutorial1.png")},
      {1, "footer button 1", byTag(kTagFooterFirst)},
      {1, "footer button 3", byTag(kTagFooterFirst + 2)},
      {1, "footer button 4", byTag(kTagFooterFirst + 3)},
      {1, "the coin-plus button", inHeader("btn_kakinplus.png")},
      {1, "the camera button", inHeader("btn_camera_off.png")},
      {1, "the set-food button before its step", byTag(kTagFoodSpotButton)},
      {2, "category row 2", byPicture("btn_list_shop2.png")},
      {2, "category row 3", byPicture("btn_list_shop3.png")},
      {2, "the close button", byPicture("btn_footer_close.png")},
      {2, "the coin-plus button", inHeader("btn_kakinplus.png")},
      {3, "board 2", byPicture("tutorial2.png")},
      {3, "the second toy's buy button", byPicture("btn_buy.png", 1)},
      {3, "the back button", byPicture("btn_footer_back.png")},
      {3, "the small close button", byPicture("btn_footer_closemini.png")},
      {4, "board 3", byPicture("tutorial3.png")},
      {4, "the second toy's buy button", byPicture("btn_buy.png", 0)},
      {5, "footer button 2", byTag(kTagFooterFirst + 1)},
      {5, "the set-food button", byTag(kTagFoodSpotButton)},
      {6, "board 4", byPicture("tutorial4.png")},
      {6, "footer button 2", byTag(kTagFooterFirst + 1)},
      {7, "board 5", byPicture("tutorial5.png")},
      {7, "the first food's buy button", byPicture("btn_buy.png", 0)},
      {7, "the second food's place button", byPicture("btn_setti.png", 1)},
      {7, "the close button", byPicture("btn_footer_close.png")},
      {8, "the food on the spot", byTag(kTagFood)},
      {8, "footer button 2", byTag(kTagFooterFirst + 1)},
      {9, "footer button 2", byTag(kTagFooterFirst + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + ": " + c.what);
    ASSERT_NE(start(), nullptr);
    walkTo(c.step);
    engine::Node* node = c.node();
    ASSERT_NE(node, nullptr);
    const std::size_t before = stage()->children().size();
    // Kept to compare identity: a pointer of equal looks but built anew would mean that the step
    // was started again.
    const engine::Sprite* pointerBefore = pointer();
    tap(node);
    // Gives a reaction that starts a few frames after the tap the time to show.
    harness->advance(0.2f);
    // Nothing empties the record in this test, so walking to the step must leave no sounds behind.
    EXPECT_TRUE(effects().empty()) << "no sound";
    EXPECT_EQ(stage()->children().size(), before) << "the stage is as it was";
    EXPECT_EQ(pointer(), pointerBefore) << "the same pointer";
    EXPECT_EQ(popup(), nullptr);
    expectNothingStored();
    EXPECT_NE(tutorial(), nullptr);
  }
}

// The only way on from these questions is yes. Both the no button and the button underneath that
// opened the popup have to leave the same question standing.
TEST_F(TutorialStepsTest, ThePopupsNoDoesNothingAndTheirLayerSwallowsTheScreenBelow) {
  struct Case {
    int step;
    const char* opener;
  };
  for (const Case& c : {Case{3, "btn_buy.png"}, Case{7, "btn_setti.png"}}) {
    SCOPED_TRACE(c.step);
    ASSERT_NE(start(), nullptr);
    walkTo(c.step);
    // Found before the popup opens and used again afterwards, when it lies under the popup's
    // layer.
    engine::Button* opener = onStage(c.opener);
    tap(opener);
    // Empties the record of the opener's own sound, so the check below covers only the two dead
    // taps.
    effects();
    ASSERT_NE(popup(), nullptr);
    const std::string question = message(popup());
    tap(onStage("btn_no.png"));
    tap(opener);  // under the popup's layer
    harness->advance(0.2f);
    EXPECT_TRUE(effects().empty());
    ASSERT_NE(popup(), nullptr) << "the popup cannot be closed";
    EXPECT_EQ(message(popup()), question);
    expectNothingStored();
  }
}

TEST_F(TutorialStepsTest, TheListsDoNotScroll) {
  for (int step : {3, 4, 7}) {
    SCOPED_TRACE(step);
    ASSERT_NE(start(), nullptr);
    walkTo(step);
    // The cast serves as the test: it gives null for a node that is not a list, so the first list
    // found on the stage is returned.
    auto* list = dynamic_cast<engine::ListView*>(engine::testing::findNode(
        stage(), [](const engine::Node* n) { return dynamic_cast<const engine::ListView*>(n); }));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isTouchEnabled());
    EXPECT_FALSE(list->isBounceEnabled());
    // The first item's place on the screen is kept as a value, so it can be compared after the
    // drag.
    const engine::Vec2 first = engine::testing::worldBox(list->itemAt(0)).origin;
    // Drags upwards by half the screen's height, 568 units, far more than a touch's slight
    // movement.
    harness->drag({0.5f * kW, 0.3f * kH}, {0.5f * kW, 0.8f * kH});
    // Leaves time for a scroll that goes on after the finger is lifted.
    harness->advance(0.5f);
    EXPECT_EQ(engine::testing::worldBox(list->itemAt(0)).origin, first);
  }
}

// The steps fall into two groups: those showing the yard have a working sound switch, and the
// other four have a header with neither sound nor camera button.
TEST_F(TutorialStepsTest, TheSoundSwitchWorksInTheYardCopiesAndKeepsTheStep) {
  for (int step : {1, 5, 6, 8, 9}) {
    SCOPED_TRACE(step);
    // The setting is saved outside the tutorial, so it is reset for each step; the lookup below
    // needs the switch to show its "on" picture.
    DataControlUD::saveBool("SoundOffFlag", false);
    ASSERT_NE(start(), nullptr);
    walkTo(step);
    const auto sound = buttons(stage()->childByTag(kTagHeader), "btn_sound_on.png");
    ASSERT_EQ(sound.size(), 1u);
    const std::size_t before = stage()->children().size();
    // The shared check cannot reach the fixture's tap, so it is handed in as a function.
    gametest::expectSoundSwitchRoundTrip(sound[0], [this](engine::Button* b) { tap(b); });
    EXPECT_TRUE(effects().empty()) << "the switch plays no sound";
    EXPECT_EQ(stage()->children().size(), before);
  }
  for (int step : {2, 3, 4, 7}) {
    SCOPED_TRACE(step);
    ASSERT_NE(start(), nullptr);
    walkTo(step);
    EXPECT_TRUE(buttons(stage()->childByTag(kTagHeader), "btn_sound_on.png").empty());
    EXPECT_TRUE(buttons(stage()->childByTag(kTagHeader), "btn_camera_off.png").empty());
  }
}

// The tutorial starts with 200 normal and 0 golden coins and takes the price from the matching
// balance, stopping at zero instead of refusing the purchase.
TEST_F(TutorialStepsTest, TheFirstToysPriceComesOffTheTutorialsCoinsNeverBelowZero) {
  struct Case {
    const char* toy;
    const char* message;
    const char* coins;
  };
  // 200 - 150 = 50 and 200 - 200 = 0. A price of 350 would give -150 and is held at 0. Five golden
  // coins are taken from 0, which stays 0, and the normal coins keep their 200.
  const std::array<Case, 4> cases{{
      {"1,Box,d,150,0,60,120,1", "with \"Normal dried bonito\" x 150?", "50/0"},
      {"1,Box,d,200,0,60,120,1", "with \"Normal dried bonito\" x 200?", "0/0"},
      {"1,Box,d,350,0,60,120,1", "with \"Normal dried bonito\" x 350?", "0/0"},
      {"1,Box,d,0,5,60,120,1", "with \"Golden dried bonito\" x 5?", "200/0"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toy);
    // Keeps the header line of the usual master, up to and including its line break, and puts the
    // case's toy below it as the only one.
    writeMaster("toy", std::string(gametest::kToyMaster)
                               .substr(0, std::string(gametest::kToyMaster).find('\n') + 1) +
                           c.toy + "\n");
    setCoins(999, 99);  // whatever the table holds, the tutorial counts its own
    exec("DELETE FROM coin;");
    ASSERT_NE(start(), nullptr);
    walkTo(3);
    tap(onStage("btn_buy.png"));
    EXPECT_NE(message(popup()).find(c.message), std::string::npos) << message(popup());
    tap(onStage("btn_yes.png"));
    tap(onStage("btn_close.png"));
    EXPECT_TRUE(shows("tutorial3.png"));
    EXPECT_EQ(coinsShown(), c.coins);
    // Digit pictures alone might not show a sign, so the balances themselves are checked too.
    EXPECT_GE(tutorial()->tutorialNormalCoins, 0);
    EXPECT_GE(tutorial()->tutorialGoldenCoins, 0);
    expectNothingStored();
  }
}

// Spots of area 1 and type 1 are offered, but just the first of them reacts to a touch.
TEST_F(TutorialStepsTest, OnlySpotOneOfAreaOneAndTypeOneLeadsOn) {
  // Written before the start so that the tutorial reads these rows. Spot 2 differs from spot 1 in
  // number and place alone, spot 3 has another type and spot 4 another area.
  writeMaster("toy_spot",
              "id,area_id,x,y_from_top,spot_type\n"
              "1,1,150,840,1\n"
              "2,1,540,880,1\n"
              "3,1,250,620,3\n"
              "4,2,300,700,1\n");
  ASSERT_NE(start(), nullptr);
  walkTo(5);
  EXPECT_NE(stage()->childByTag(kTagToySpotBase + 2), nullptr);
  EXPECT_EQ(stage()->childByTag(kTagToySpotBase + 3), nullptr) << "another type";
  EXPECT_EQ(stage()->childByTag(kTagToySpotBase + 4), nullptr) << "another area";
  tap(stage()->childByTag(kTagToySpotBase + 2));
  // Longer than the 1.0 s after which step 6 would follow a placed toy.
  harness->advance(1.2f);
  EXPECT_TRUE(effects().empty());
  EXPECT_TRUE(sprites(stage(), "toy/").empty());
  // Placing the toy removes this button, so its presence shows that nothing was placed.
  EXPECT_NE(stage()->childByTag(kTagToySpotBase + 1), nullptr) << "still step 5";
}

// Board 7 stays on the stage while the cover fades in, so it can be tapped a second time; that tap
// must not start another countdown to step 9.
TEST_F(TutorialStepsTest, BoardSevenTappedAgainDuringTheFlashStartsStepNineOnce) {
  ASSERT_NE(start(), nullptr);
  walkTo(8);
  // Just past the 1.0 s after which board 6 appears.
  harness->advance(1.05f);
  tap(onStage("tutorial6.png"));
  tap(onStage("tutorial7.png"));
  harness->advance(0.3f);
  tap(onStage("tutorial7.png"));
  // Now 2.3 s after the first tap, so step 9 has been running for about 0.3 s. A countdown begun
  // by the second tap, at 0.3 s, would end around this moment.
  harness->advance(2.0f);
  ASSERT_EQ(sprites(stage(), "anime/chara").size(), 1u);
  const engine::Node* cat = sprites(stage(), "anime/chara")[0];
  // One more second lets a late second start show itself; it would build the stage again with
  // another cat, which the comparison of the two pointers would reveal.
  harness->advance(1.0f);
  ASSERT_EQ(sprites(stage(), "anime/chara").size(), 1u);
  EXPECT_EQ(sprites(stage(), "anime/chara")[0], cat) << "no second step 9";
}

}  // namespace

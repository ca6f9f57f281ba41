// The yard's shell: the scroll view over the owned areas, the depth rule, the
// every-frame depth update of the invader, the removal of header and footer,
// and the sound volumes taken from the settings, on a real database and the
// headless engine.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "Main.h"
#include "app/GameHarness.h"
#include "engine/app/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/ui/ScrollView.h"

namespace {

using gametest::GameHarnessTest;

// The design size; one area of the yard is one screen of 640 wide, so expected container widths
// are multiples of kW.
constexpr float kW = 640;
constexpr float kH = 1136;

// Works on the plain harness, without the yard fixture, so the tests write their own rows. The
// yard reads the tables and settings while it is built: rows have to be written after boot() and
// before enterYard(), and each enterYard() builds a new yard that picks up the changes.
class MainShellTest : public GameHarnessTest {
 protected:
  // Builds a yard and puts it on display; the yard layer, or null.
  Main* enterYard() { return enter<Main>(); }

  // Null when the child is missing or is not a scroll view, which the tests assert before using
  // it.
  engine::ScrollView* scrollView(Main* yard) const {
    return dynamic_cast<engine::ScrollView*>(yard->childByTag(kTagScrollView));
  }
};

TEST_F(MainShellTest, SceneHoldsOnlyTheCameraAndOneFreshYard) {
  boot();
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  engine::Scene* scene = harness->runningScene();
  // Exactly two children, so a leftover yard or a stray node in the scene would show up here.
  ASSERT_EQ(scene->children().size(), 2u);
  EXPECT_EQ(scene->children()[0], scene->camera());
  EXPECT_EQ(yard->invaderStatus, 0);
  EXPECT_EQ(yard->invaderTarget.x, 0);
  EXPECT_EQ(yard->invaderTarget.y, 0);
  EXPECT_TRUE(yard->charaAppearanceTimes.empty());
  EXPECT_TRUE(yard->presentCharas.empty());
}

// The width follows the highest owned area, not the number of owned ones: with 1 and 3 owned it is
// 3 * 640 = 1920, although area 2 is missing. It never falls below one screen, even with no area
// at all, and the view can scroll only when the container is wider than the screen.
TEST_F(MainShellTest, ContainerReachesTheLastOwnedArea) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> areaRows;  // id, number
    float containerWidth;
    bool scrolls;
  };
  const std::array<Case, 6> cases{{
      {"no area owned", {}, kW, false},
      {"area 1", {{1, 1}}, kW, false},
      {"areas 1 and 2", {{1, 1}, {2, 1}}, 2 * kW, true},
      {"areas 1 and 3, 2 missing", {{1, 1}, {3, 1}}, 3 * kW, true},
      {"area 2 stored with number 0", {{1, 1}, {2, 0}}, kW, false},
      {"a row beyond the master is not read", {{1, 1}, {4, 1}}, kW, false},
  }};
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the rows of the case before, since every case reuses area 1 and ids of earlier cases.
    exec("DELETE FROM area;");
    for (const auto& [id, number] : c.areaRows) {
      exec("INSERT INTO area (id, number) VALUES (" + std::to_string(id) + ", " +
           std::to_string(number) + ");");
    }
    Main* yard = enterYard();
    ASSERT_NE(yard, nullptr);
    engine::ScrollView* view = scrollView(yard);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->innerSize().width, c.containerWidth);
    EXPECT_EQ(view->innerSize().height, kH);
    EXPECT_EQ(view->canScroll(), c.scrolls);
  }
}

// The view is anchored at the middle of its left edge and placed at y = 1136 / 2 = 568, so it
// fills the screen from bottom to top.
TEST_F(MainShellTest, ScrollViewAndBackgroundCoverTheVisibleArea) {
  boot();
  exec("INSERT INTO area (id, number) VALUES (1, 1), (2, 1);");
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  engine::ScrollView* view = scrollView(yard);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->localZOrder(), kZBackground);
  EXPECT_FALSE(view->isBounceEnabled());
  EXPECT_EQ(view->contentSize(), engine::Size(kW, kH));
  EXPECT_EQ(view->anchorPoint().x, 0);
  EXPECT_EQ(view->anchorPoint().y, 0.5f);
  EXPECT_EQ(view->position().x, 0);
  EXPECT_EQ(view->position().y, kH / 2);
  EXPECT_EQ(view->offset(), 0);

  const auto& inside = view->innerContainer()->children();
  // With no toys out, the background is the only node in the container.
  ASSERT_EQ(inside.size(), 1u);
  gametest::expectPlaced(inside[0], {"background.png", kZBackground, {0, 0.5f}, {0, kH / 2}});
  // One picture for every area: its own width, not the container's.
  EXPECT_EQ(inside[0]->contentSize().width, gametest::kBackgroundWidth);

  // The yard is drawn: the background's green shows at the top left of the screen.
  harness->step();
  // The y of a design point counts from the bottom, so kH - 10 lies just below the top edge.
  const engine::Color4B green = harness->pixelAtDesign(10, kH - 10);
  EXPECT_EQ(green.g, 160);
  EXPECT_EQ(green.r, 30);
}

// The depth is (int)(kH - y) + 100, so whatever stands lower on the screen is drawn in front. For
// y = 100.7 that is 1035.3, cut to 1035, plus 100 = 1135. Above the top edge the difference is
// negative and the cut goes toward zero: 1137.9 gives -1.9, then -1, then 99, where rounding down
// would give 98.
TEST_F(MainShellTest, DepthFollowsHeightTruncatedTowardZero) {
  struct Case {
    float y;
    int depth;
  };
  const std::array<Case, 7> cases{{
      {kH, 100},
      {0, static_cast<int>(kH) + 100},
      {100.7f, 1135},
      {1135.9f, 100},
      {568.5f, 667},
      {1136.5f, 100},  // (int)(-0.5) is 0, not -1
      {1137.9f, 99},
  }};
  boot();
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(yard->getZOrder(c.y), c.depth);
  }
}

// Sets the status and adds a sprite by hand, so the depth update is tested without waiting for an
// invader to appear. Status 0 leaves the sprite's depth alone; with status 1 it follows the
// sprite's height on every frame.
TEST_F(MainShellTest, InvaderDepthIsKeptEveryFrameOnlyWhileOneIsOnScreen) {
  boot();
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  EXPECT_TRUE(yard->isScheduled("updateZOrder"));
  // An interval of 0 means that the scheduler calls it on each frame.
  EXPECT_EQ(yard->scheduledInterval("updateZOrder"), 0);

  engine::ScrollView* view = scrollView(yard);
  ASSERT_NE(view, nullptr);
  engine::Sprite* invader = engine::Sprite::create();
  invader->setPosition(300, 400);
  // Depth 5 is a value the depth rule would not give at y = 400, where it yields 736 + 100 = 836,
  // so any change by the update is visible.
  view->addChild(invader, 5, kTagInvader);

  harness->step();
  EXPECT_EQ(invader->localZOrder(), 5) << "no invader on screen: the sprite is left as it is";

  yard->invaderStatus = 1;
  harness->step();
  EXPECT_EQ(invader->localZOrder(), yard->getZOrder(400));
  invader->setPosition(320, 100.7f);
  harness->step();
  EXPECT_EQ(invader->localZOrder(), 1135);

  // Removing the invader while the status is set is harmless.
  view->removeChildByTag(kTagInvader);
  harness->step();
  EXPECT_EQ(view->childByTag(kTagInvader), nullptr);
}

// unsetMenu takes the footer buttons and the gift badge, unsetHeader the header alone. The ad
// frame and the scroll view have to survive both calls.
TEST_F(MainShellTest, UnsetHeaderAndMenuRemoveOnlyTheirNodes) {
  boot();
  // The badge asserted below needs a gift waiting, so the row goes in before the yard is built.
  exec("INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 10);");
  Main* yard = enterYard();
  ASSERT_NE(yard, nullptr);
  const std::array<int, 7> tags{kTagHeader, 5, 6, 7, 8, kTagGiftBadge, kTagAdFrame};
  // Every node is shown to exist first; otherwise the null checks after the removal would also
  // pass for nodes that were never there.
  for (int tag : tags) ASSERT_NE(yard->childByTag(tag), nullptr) << tag;

  yard->unsetMenu();
  for (int tag = kTagFooterFirst; tag <= kTagFooterLast; ++tag) {
    EXPECT_EQ(yard->childByTag(tag), nullptr) << tag;
  }
  EXPECT_EQ(yard->childByTag(kTagGiftBadge), nullptr);
  EXPECT_NE(yard->childByTag(kTagHeader), nullptr);
  EXPECT_NE(yard->childByTag(kTagAdFrame), nullptr);
  EXPECT_NE(yard->childByTag(kTagScrollView), nullptr);

  yard->unsetHeader();
  EXPECT_EQ(yard->childByTag(kTagHeader), nullptr);
  EXPECT_NE(yard->childByTag(kTagAdFrame), nullptr);

  // Both may run again with nothing left to remove.
  yard->unsetMenu();
  yard->unsetHeader();
  EXPECT_NE(yard->childByTag(kTagScrollView), nullptr);
}

// The order of the cases matters: the stored switch outlasts a yard, so the case without a stored
// value has to run before the two that write one. With nothing stored, sound is on.
TEST_F(MainShellTest, VolumesFollowTheStoredSoundSwitch) {
  struct Case {
    const char* name;
    bool store;
    bool soundOff;
    float volume;
  };
  const std::array<Case, 3> cases{{
      {"never switched", false, false, 1.0f},
      {"switched off", true, true, 0.0f},
      {"switched back on", true, false, 1.0f},
  }};
  boot();
  engine::Audio& audio = engine::Audio::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.store) engine::KeyValueStore::instance().setBool("SoundOffFlag", c.soundOff);
    // Start from the opposite volume so the yard's own setting shows.
    audio.setMusicVolume(1.0f - c.volume);
    audio.setEffectsVolume(1.0f - c.volume);
    ASSERT_NE(enterYard(), nullptr);
    EXPECT_EQ(audio.musicVolume(), c.volume);
    EXPECT_EQ(audio.effectsVolume(), c.volume);
  }
}

}  // namespace

// The navigator: every screen change goes through its table, the purchase screen returns to the
// screen its referer names, and placement mode returns to the list the toy was chosen on. Each
// screen is stood in for by a scene tagged with its name, so that what opens is plain to see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DataFixture.h"
#include "Common.h"
#include "GameApplication.h"
#include "GameTypes.h"
#include "Navigator.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace gamedata {
namespace {

constexpr int kNone = -1;

template <Screen S>
engine::Scene* standIn() {
  engine::Scene* scene = engine::Scene::create();
  scene->setTag(static_cast<int>(S));
  return scene;
}

class NavigatorTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    Navigator::registerScreen(Screen::kYard, &standIn<Screen::kYard>);
    Navigator::registerScreen(Screen::kToy, &standIn<Screen::kToy>);
    Navigator::registerScreen(Screen::kFood, &standIn<Screen::kFood>);
    Navigator::registerScreen(Screen::kGift, &standIn<Screen::kGift>);
    Navigator::registerScreen(Screen::kBook, &standIn<Screen::kBook>);
    Navigator::registerScreen(Screen::kShopParent, &standIn<Screen::kShopParent>);
    Navigator::registerScreen(Screen::kShopChild, &standIn<Screen::kShopChild>);
    Navigator::registerScreen(Screen::kPurchase, &standIn<Screen::kPurchase>);
    engine::Scene* start = engine::Scene::create();
    start->setTag(kNone);
    engine::Director::instance().runWithScene(start);
    harness.step();
  }

  // The real screens again, for the tests that follow in this process.
  void TearDown() override {
    GameApplication::registerScreens();
    DataFixture::TearDown();
  }

  int shown() {
    harness.step();
    const engine::Scene* scene = engine::Director::instance().runningScene();
    return scene == nullptr ? kNone - 1 : scene->tag();
  }

  engine::testing::Harness harness;
};

TEST_F(NavigatorTest, APurchaseClosesToTheScreenItsRefererNames) {
  struct Case {
    int referer;
    int expected;
  };
  const std::vector<Case> cases = {
      {kPurchaseFromShopParent, static_cast<int>(Screen::kShopParent)},
      {kPurchaseFromShopChild, static_cast<int>(Screen::kShopChild)},
      {kPurchaseFromYard, static_cast<int>(Screen::kYard)},
      {kPurchaseFromToy, static_cast<int>(Screen::kToy)},
      {kPurchaseFromFood, static_cast<int>(Screen::kFood)},
      {kPurchaseFromGift, static_cast<int>(Screen::kGift)},
      {kPurchaseFromLoginEvent, static_cast<int>(Screen::kYard)},
      {kPurchaseFromBook, static_cast<int>(Screen::kBook)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("referer " + std::to_string(c.referer));
    Common::getInstance()->placingSpotType = 2;
    Navigator::openPurchase(c.referer);
    EXPECT_EQ(shown(), static_cast<int>(Screen::kPurchase));
    EXPECT_EQ(Common::getInstance()->purchaseReferer, c.referer);
    Navigator::closePurchase();
    EXPECT_EQ(shown(), c.expected);
    // Back in the yard, placement mode is over; elsewhere it is not the navigator's to end.
    EXPECT_EQ(Common::getInstance()->placingSpotType,
              c.expected == static_cast<int>(Screen::kYard) ? 0 : 2);
  }
}

TEST_F(NavigatorTest, AnUnknownRefererOrAnUnregisteredScreenLeavesTheScreenAsItIs) {
  Navigator::openPurchase(kPurchaseFromBook);
  ASSERT_EQ(shown(), static_cast<int>(Screen::kPurchase));
  Common::getInstance()->purchaseReferer = 0;
  Navigator::closePurchase();
  EXPECT_EQ(shown(), static_cast<int>(Screen::kPurchase));

  Navigator::registerScreen(Screen::kTimeTravel, nullptr);
  EXPECT_EQ(Navigator::createScene(Screen::kTimeTravel), nullptr);
  Navigator::open(Screen::kTimeTravel);
  EXPECT_EQ(shown(), static_cast<int>(Screen::kPurchase));
}

TEST_F(NavigatorTest, PlacementReturnsToTheListTheToyWasChosenOn) {
  struct Case {
    int yardReferer;
    int expected;
  };
  const std::vector<Case> cases = {
      {kYardFromToy, static_cast<int>(Screen::kToy)},
      {kYardFromShopChild, static_cast<int>(Screen::kShopChild)},
      {0, static_cast<int>(Screen::kYard)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("yard referer " + std::to_string(c.yardReferer));
    Common* common = Common::getInstance();
    common->yardReferer = c.yardReferer;
    common->shopCategory = kShopAreas;
    Navigator::backFromPlacement();
    EXPECT_EQ(shown(), c.expected);
    // The shop's list comes back on its toys, whatever category it showed last.
    if (c.yardReferer == kYardFromShopChild) {
      EXPECT_EQ(common->shopCategory, kShopToys);
    }
  }
}

}  // namespace
}  // namespace gamedata

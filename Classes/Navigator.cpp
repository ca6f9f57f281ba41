/*
 * Screen changes run through one table of maker functions indexed by the Screen value.
 * registerScreen fills a slot, createScene calls the maker in it, and open passes the new scene to
 * the Director. The named routes write their values into Common first and then call open, because
 * the next screen is built during that call. openPurchase stores the code that closePurchase later
 * turns back into a screen.
 */
#include "Navigator.h"

#include <array>
#include <cstddef>

#include "Common.h"
#include "GameTypes.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/platform/Log.h"

namespace {

// kPurchase must stay the last enumerator: its value 11 gives 12 slots, and a screen added after
// it would index past the table, since no access is range-checked.
constexpr std::size_t kScreens = static_cast<std::size_t>(Screen::kPurchase) + 1;

// Built on first use, so registration works however early it is called. The braces set each slot
// to null, which createScene reads as unregistered.
std::array<Navigator::SceneMaker, kScreens>& makers() {
  static std::array<Navigator::SceneMaker, kScreens> table{};
  return table;
}

// The screen a purchase screen's close returns to, for each referer code.
bool refererScreen(int code, Screen* screen) {
  switch (code) {
    case kPurchaseFromYard:
    case kPurchaseFromLoginEvent:
      *screen = Screen::kYard;
      return true;
    case kPurchaseFromShopParent:
      *screen = Screen::kShopParent;
      return true;
    case kPurchaseFromShopChild:
      *screen = Screen::kShopChild;
      return true;
    case kPurchaseFromToy:
      *screen = Screen::kToy;
      return true;
    case kPurchaseFromFood:
      *screen = Screen::kFood;
      return true;
    case kPurchaseFromGift:
      *screen = Screen::kGift;
      return true;
    case kPurchaseFromBook:
      *screen = Screen::kBook;
      return true;
    // An unknown code leaves *screen untouched, so the caller must test the result before using
    // it.
    default:
      return false;
  }
}

}  // namespace

void Navigator::registerScreen(Screen screen, SceneMaker make) {
  makers()[static_cast<std::size_t>(screen)] = make;
}

engine::Scene* Navigator::createScene(Screen screen) {
  const SceneMaker make = makers()[static_cast<std::size_t>(screen)];
  if (make == nullptr) {
    engine::log("Navigator: screen %d is not registered", static_cast<int>(screen));
    return nullptr;
  }
  return make();
}

void Navigator::open(Screen screen) {
  engine::Scene* scene = createScene(screen);
  if (scene == nullptr) return;
  engine::Director::instance().replaceScene(scene);
}

void Navigator::openYard() {
  Common::getInstance()->placingSpotType = 0;
  open(Screen::kYard);
}

void Navigator::openPurchase(int purchaseReferer) {
  Sound::playSE("se_kettei");
  Common::getInstance()->purchaseReferer = purchaseReferer;
  open(Screen::kPurchase);
}

void Navigator::closePurchase() {
  Screen back = Screen::kYard;
  if (!refererScreen(Common::getInstance()->purchaseReferer, &back)) return;
  if (back == Screen::kYard) Common::getInstance()->placingSpotType = 0;
  open(back);
}

void Navigator::backFromPlacement() {
  Common* common = Common::getInstance();
  if (common->yardReferer == kYardFromToy) {
    open(Screen::kToy);
    return;
  }
  if (common->yardReferer == kYardFromShopChild) {
    // Set before open, since the shop screen is built inside that call.
    common->shopCategory = kShopToys;
    open(Screen::kShopChild);
    return;
  }
  open(Screen::kYard);
}

#include "GameApplication.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>
#include <typeinfo>

#include "Book.h"
#include "Common.h"
#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "Food.h"
#include "GameTypes.h"
#include "Gift.h"
#include "LoginEvent.h"
#include "Main.h"
#include "Masters.h"
#include "NativeBridge.h"
#include "Navigator.h"
#include "Purchase.h"
#include "PurchaseCredit.h"
#include "ShopChild.h"
#include "ShopParent.h"
#include "Sound.h"
#include "Splash.h"
#include "TimeTravel.h"
#include "Toy.h"
#include "Tutorial.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WallClock.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Scene.h"
#include "engine/services/PurchasePlugin.h"

namespace {

constexpr int kDay = 86400;
// How many cat-arrival ids have been handed to the host since the last launch's cancelling.
constexpr const char* kCharaNotificationCountKey = "CharaNotificationCount";
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
// Half the design size, for a host that made no view; a phone's platform always has one.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 568;

// Rows of the master "push", one per kind of notification.
enum PushRow : std::size_t {
  kPushReminder1 = 0,
  kPushReminder2 = 1,
  kPushReminder3 = 2,
  kPushFood = 3,
  kPushInvader = 4,
  kPushChara = 5,
};

// The text of a "push" row. A short master would otherwise be read past its end; the shipped
// one has every row, so the empty text only keeps a broken pack from crashing.
std::string pushText(const CsvTable& push, std::size_t row) {
  if (row >= push.size() || push[row].size() <= masters::Push::kText) return {};
  return push[row][masters::Push::kText];
}

int secondsFrom(std::time_t now, std::time_t later) {
  return static_cast<int>(later - now);
}

// The leave time of the stored away invader, 0 when none is stored.
std::time_t awayInvaderLeave() {
  const SqlRows rows = DataControlSQL::getInstance()->selectData(
      "invasion", "type = " + std::to_string(kInvasionAway));
  if (rows.empty()) return 0;
  return DataControlSQL::valueOf(rows[0], "disappearance_time");
}

// Arrival times still to come before the away invader leaves, in the order of the `toy` rows.
std::vector<std::time_t> charaArrivalsBeforeInvader(std::time_t now) {
  const std::time_t limit = awayInvaderLeave();
  std::vector<std::time_t> arrivals;
  for (const SqlRow& row : DataControlSQL::getInstance()->selectData("toy", "anime_id > 0")) {
    const std::time_t arrival = DataControlSQL::valueOf(row, "appearance_time");
    if (now < arrival && arrival < limit) arrivals.push_back(arrival);
  }
  return arrivals;
}

}  // namespace

void GameApplication::registerScreens() {
  Navigator::registerScreen(Screen::kSplash, &Splash::createScene);
  Navigator::registerScreen(Screen::kTutorial, &Tutorial::createScene);
  Navigator::registerScreen(Screen::kLoginEvent, &LoginEvent::createScene);
  Navigator::registerScreen(Screen::kYard, &Main::createScene);
  Navigator::registerScreen(Screen::kTimeTravel, &TimeTravel::createScene);
  Navigator::registerScreen(Screen::kToy, &Toy::createScene);
  Navigator::registerScreen(Screen::kFood, &Food::createScene);
  Navigator::registerScreen(Screen::kGift, &Gift::createScene);
  Navigator::registerScreen(Screen::kBook, &Book::createScene);
  Navigator::registerScreen(Screen::kShopParent, &ShopParent::createScene);
  Navigator::registerScreen(Screen::kShopChild, &ShopChild::createScene);
  Navigator::registerScreen(Screen::kPurchase, &Purchase::createScene);
}

bool GameApplication::onLaunch() {
  registerScreens();
  engine::Director& director = engine::Director::instance();
  engine::PurchasePlugin& plugin = engine::PurchasePlugin::instance();
  // Before the start: the store hands over unfinished transactions as it starts, and they must
  // be credited even if no purchase screen is ever built.
  plugin.setListener(&PurchaseCredit::instance());
  plugin.init();
  if (director.view() == nullptr) {
    engine::View* view = engine::View::createWindow("tasselfin_en", kWindowWidth, kWindowHeight);
    if (view != nullptr) director.setView(view);
  }
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);
  director.setDesignResolution(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
  engine::FileUtils::instance().setSearchPaths({"ui"});

  // The count stops at its largest value: one more would wrap it to a negative one.
  const int launches = DataControlUD::loadInt("AppLaunchCount");
  DataControlUD::saveInt("AppLaunchCount",
                         launches < std::numeric_limits<int>::max() ? launches + 1 : launches);
  DataControlUD::saveBool("AppLauncFlag", true);

  // The first use of the shared state: the balances are loaded and the working copy of the
  // database is made here, before the cancelling reads it.
  Common::getInstance();
  // A damaged or replaced file cannot claim more memory than the pack's own pictures take.
  director.textureCache().setPictureLimit(largestPicture());
  resetDailyLocalNotifications();
  resetInvasionNotification();
  resetFoodNotification();
  resetCharaNotification();

  Sound::preload();
  director.runWithScene(Navigator::createScene(Screen::kSplash));
  return true;
}

engine::PictureSize GameApplication::largestPicture() {
  const int areas = std::max(1, static_cast<int>(Common::getCSV(masters::Area::kFile).size()));
  return {static_cast<int>(kDesignWidth) * areas, static_cast<int>(kDesignHeight)};
}

void GameApplication::onEnterBackground() {
  engine::Director::instance().stopAnimation();
  Sound::pauseBGM();
  Sound::pauseSE();
  Common::getInstance()->insertInvasion(kInvasionAway);
  setDailyLocalNotifications();
  setInvasionNotification();
  setFoodNotification();
  setCharaNotification();
}

void GameApplication::onEnterForeground() {
  engine::Director& director = engine::Director::instance();
  const engine::Scene* scene = director.runningScene();
  // Only the yard is rebuilt: a menu screen keeps what the player was doing, and a fade (whose
  // only child is its camera) finishes on its own.
  if (scene != nullptr && scene->children().size() > 1) {
    const engine::Node* content = scene->children()[1];
    if (typeid(*content) == typeid(Main)) director.replaceScene(Splash::createScene());
  }
  director.startAnimation();
  Sound::resumeBGM();
  Sound::resumeSE();
  // A credit that could not be stored earlier (a full disk since freed) gets another try.
  engine::PurchasePlugin::instance().redeliver();
}

void GameApplication::initContextAttributes() {
  engine::ContextAttributes attributes;
  attributes.red = 8;
  attributes.green = 8;
  attributes.blue = 8;
  attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  engine::Application::setContextAttributes(attributes);
}

void GameApplication::setDailyLocalNotifications() {
  const CsvTable push = Common::getCSV(masters::Push::kFile);
  NativeBridge::setLocalNotification(pushText(push, kPushReminder1), kDay, kNotificationReminder1);
  NativeBridge::setLocalNotification(pushText(push, kPushReminder2), 2 * kDay,
                                     kNotificationReminder2);
  NativeBridge::setLocalNotification(pushText(push, kPushReminder3), 3 * kDay,
                                     kNotificationReminder3);
}

void GameApplication::resetDailyLocalNotifications() {
  NativeBridge::cancelLocalNotification(kNotificationReminder1);
  NativeBridge::cancelLocalNotification(kNotificationReminder2);
  NativeBridge::cancelLocalNotification(kNotificationReminder3);
}

void GameApplication::setInvasionNotification() {
  const SqlRows rows = DataControlSQL::getInstance()->selectData(
      "invasion", "type = " + std::to_string(kInvasionAway));
  if (rows.empty()) return;
  const std::time_t now = engine::WallClock::now();
  const std::time_t arrival = DataControlSQL::valueOf(rows[0], "appearance_time");
  if (now >= arrival) return;
  NativeBridge::setLocalNotification(pushText(Common::getCSV(masters::Push::kFile), kPushInvader),
                                     secondsFrom(now, arrival), kNotificationInvader);
}

void GameApplication::resetInvasionNotification() {
  NativeBridge::cancelLocalNotification(kNotificationInvader);
}

void GameApplication::setFoodNotification() {
  const SqlRows food = DataControlSQL::getInstance()->selectData("food_spot", "food_id > 0");
  if (food.empty()) return;
  const std::time_t now = engine::WallClock::now();
  const std::time_t expiry = DataControlSQL::valueOf(food[0], "expiration_time");
  if (expiry <= now) return;
  // An away invader that leaves before the food runs out takes the rest of it with it.
  std::time_t end = expiry;
  const std::time_t leave = awayInvaderLeave();
  if (leave > now && leave < expiry) end = leave;
  NativeBridge::setLocalNotification(pushText(Common::getCSV(masters::Push::kFile), kPushFood),
                                     secondsFrom(now, end), kNotificationFood);
}

void GameApplication::resetFoodNotification() {
  NativeBridge::cancelLocalNotification(kNotificationFood);
}

void GameApplication::setCharaNotification() {
  const std::time_t now = engine::WallClock::now();
  const std::string text = pushText(Common::getCSV(masters::Push::kFile), kPushChara);
  int id = kNotificationCharaFirst;
  for (const std::time_t arrival : charaArrivalsBeforeInvader(now)) {
    NativeBridge::setLocalNotification(text, secondsFrom(now, arrival), id++);
  }
  // An earlier trip to the background may have handed over more ids than this one; the host
  // keeps them all until the next launch cancels them, so the count never shrinks here.
  const int handedOver = id - kNotificationCharaFirst;
  if (handedOver > DataControlUD::loadInt(kCharaNotificationCountKey)) {
    DataControlUD::saveInt(kCharaNotificationCountKey, handedOver);
  }
}

void GameApplication::resetCharaNotification() {
  // The arrivals that qualify now undercount once an earlier one has passed, so the ids handed
  // over last time are cancelled too (the count from now covers a store that predates it).
  const int stored = DataControlUD::loadInt(kCharaNotificationCountKey);
  const int qualifying =
      static_cast<int>(charaArrivalsBeforeInvader(engine::WallClock::now()).size());
  const int count = std::max(stored, qualifying);
  for (int k = 0; k < count; ++k) {
    NativeBridge::cancelLocalNotification(kNotificationCharaFirst + k);
  }
  if (stored != 0) DataControlUD::saveInt(kCharaNotificationCountKey, 0);
}

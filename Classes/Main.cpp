#include "Main.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Animations.h"
#include "Common.h"
#include "Constants.h"
#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Invasion.h"
#include "Masters.h"
#include "NativeBridge.h"
#include "Navigator.h"
#include "Popup.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "SouvenirGrant.h"
#include "ToyPlacement.h"
#include "VisitDraw.h"
#include "VisitSettlement.h"
#include "YardRows.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/app/ScreenCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kTickSeconds = 1.0f;
constexpr float kTimeTravelFadeSeconds = 0.5f;
constexpr float kFoodScale = 0.5f;
constexpr float kCharaRaise = 10;

constexpr const char* kPutAwayQuestion =
    "Do you want to put this lucky cat away and place new one? (The first lucky cat will be "
    "disappeared once putting away)";
constexpr float kPutAwayFontSize = 20;

constexpr float kReturnSeconds = 1.0f;
constexpr float kSendHomeCharaScale = 0.5f;
constexpr const char* kSendHomeQuestion = "Do you want this cat to go home to place a new food?";

std::string str(long long value) {
  return std::to_string(value);
}

std::string format(const char* pattern, int value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

int column(const SqlRow& row, const char* name) {
  return DataControlSQL::valueOf(row, name);
}

using Visit = VisitSettlement::Visit;

// Placement mode, as the yard is built in it: nothing changes the mode while the yard builds.
bool placing() {
  return Common::getInstance()->placingSpotType != 0;
}

// The food screen, where foods are bought and placed.
void openFoodScreen() {
  Navigator::open(Screen::kFood);
}

engine::Vec2 spotPosition(const std::string& x, const std::string& yFromTop, float height) {
  return {Common::stof(x), height - Common::stof(yFromTop)};
}

// Claims a touch that begins on the cat while food is out, so that the yard does not scroll
// from it; a cat left over after the food is gone lets the touch through to the yard.
engine::TouchListener* charaTouchListener(engine::Sprite* chara, engine::ScrollView* yard,
                                          std::function<void()> onTap) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallow(true);
  const auto onChara = [chara, yard](engine::Vec2 world) {
    const engine::Vec2 local = yard->innerContainer()->convertToNodeSpace(world);
    return chara->boundingBox().containsPoint(local);
  };
  listener->hitTest = onChara;
  listener->onBegan = [onChara](const engine::Touch& touch) {
    if (!onChara(touch.location)) return false;
    return YardRows::foodOut().has_value();
  };
  listener->onEnded = [onChara, onTap = std::move(onTap)](const engine::Touch& touch) {
    if (!onChara(touch.location)) return;
    Sound::playSE("se_nakigoe");
    onTap();
  };
  return listener;
}

}  // namespace

Main* Main::create() {
  return ScreenFactory<Main>::create();
}

engine::Scene* Main::createScene() {
  return ScreenFactory<Main>::createScene();
}

Main::~Main() = default;

bool Main::init() {
  if (!engine::Layer::init()) return false;
  Sound::applySoundSetting();
  setBG();
  // The invader's stored visits are settled here, then the souvenirs due are granted: both
  // before the contents, which may end visits.
  checkInvasionStatus();
  checkTreasures();
  setContents();
  setHeader();
  setCoins();
  setMenu();
  setGiftBadge();
  setAD();
  drawCharas();
  setCharaAppearanceTime();
  setTreasurePopup();
  // Then the store-review prompt and a first invader update.
  setStoreReviewPopup();
  // The invader's 1.0 s tick is scheduled first of the three, before the depth update.
  updateInvader(0);
  schedule(
      "updateInvader", [this](float dt) { updateInvader(dt); }, kTickSeconds);
  scheduleEveryFrame("updateZOrder", [this](float dt) { updateZOrder(dt); });
  schedule(
      "updateChara", [this](float dt) { updateChara(dt); }, kTickSeconds);
  return true;
}

void Main::setBG() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  // The container reaches to the last owned area, so a gap in the areas bought still leaves the
  // later one reachable.
  int lastOwned = 0;
  const std::size_t areas = Common::getCSV(masters::Area::kFile).size();
  for (std::size_t row = 0; row < areas; ++row) {
    const int id = static_cast<int>(row) + 1;
    if (YardRows::ownsArea(id)) lastOwned = id;
  }

  engine::ScrollView* yard = engine::ScrollView::create();
  yard->setDirection(engine::ScrollView::Direction::Horizontal);
  yard->setBounceEnabled(false);
  yard->setContentSize(visible);
  yard->setInnerContainerSize(
      engine::Size(visible.width * static_cast<float>(lastOwned), visible.height));
  yard->setAnchorPoint(0.0f, 0.5f);
  yard->setPosition(0, visible.height / 2);
  addChild(yard, kZBackground, kTagScrollView);

  engine::Sprite* background = engine::Sprite::create("background.png");
  background->setAnchorPoint(0.0f, 0.5f);
  background->setPosition(0, visible.height / 2);
  yard->addChild(background, kZBackground);
}

void Main::setContents() {
  // Taken before anything is settled, so the toy spots follow the mode the yard was entered in.
  const int placingSpotType = Common::getInstance()->placingSpotType;
  setFood();
  checkCharaDisappearance();
  setCharasAndToys();
  setToySpots(placingSpotType);
}

int Main::getZOrder(float y) const {
  const float height = engine::Director::instance().visibleSize().height;
  return static_cast<int>(height - y) + kZYardBase;
}

void Main::updateZOrder(float /*dt*/) {
  if (invaderStatus == 0) return;
  engine::Node* yard = childByTag(kTagScrollView);
  if (yard == nullptr) return;
  engine::Node* invader = yard->childByTag(kTagInvader);
  if (invader == nullptr) return;
  invader->setLocalZOrder(getZOrder(invader->position().y));
}

void Main::unsetHeader() {
  removeChildByTag(kTagHeader);
}

void Main::unsetMenu() {
  for (int tag = kTagFooterFirst; tag <= kTagFooterLast; ++tag) removeChildByTag(tag);
  removeChildByTag(kTagGiftBadge);
}

// --- food spot ---------------------------------------------------------------------------------

void Main::setFood() {
  auto* yard = static_cast<engine::ScrollView*>(childByTag(kTagScrollView));
  if (yard == nullptr) return;
  yard->removeChildByTag(kTagFood);
  yard->removeChildByTag(kTagFoodSpotButton);

  const std::time_t now = engine::WallClock::now();
  const CsvTable spotMaster = Common::getCSV(masters::FoodSpot::kFile);
  const std::optional<YardRows::Food> spot = YardRows::food();
  if (!spot) return;

  const int foodId = spot->foodId;
  const std::time_t expiry = spot->expiry;
  const float height = engine::Director::instance().visibleSize().height;
  const engine::Vec2 place =
      spotPosition(Common::csvField(spotMaster, 0, masters::FoodSpot::kX),
                   Common::csvField(spotMaster, 0, masters::FoodSpot::kYFromTop), height);

  const auto setFoodButton = [yard, place] {
    engine::Button* button = ScreenFrame::createButton("btn_food_setti.png", [] {
      Sound::playSE("se_kettei");
      openFoodScreen();
    });
    button->setAnchorPoint(0.5f, 0.0f);
    button->setPosition(place);
    yard->addChild(button, kZButtons, kTagFoodSpotButton);
    const engine::Size size = button->contentSize();
    engine::Sprite* plus = engine::Sprite::create("btn_food_setti_plus.png");
    plus->setPosition(size.width * 0.5f, size.height * 0.75f);
    button->addChild(plus, kZBadge);
    plus->runAction(Animations::foodPlusIconAction());
  };

  if (foodId == 0 || expiry == 0) {
    setFoodButton();
    return;
  }
  if (now < expiry) {
    engine::Button* food =
        ScreenFrame::createButton(format("food/food%d.png", foodId), [this, foodId] {
          Sound::playSE("se_kettei");
          setFoodConfirmationPopup(foodId);
        });
    food->setScale(kFoodScale);
    food->setAnchorPoint(0.5f, 0.0f);
    food->setPosition(place);
    yard->addChild(food, kZButtons, kTagFood);
    return;
  }

  if (!VisitSettlement::settleExpiredFood(now, expiry)) return;
  setFoodButton();
}

// --- cat visits --------------------------------------------------------------------------------

void Main::checkCharaDisappearance() {
  VisitSettlement::settleDepartures(engine::WallClock::now());
}

void Main::setCharasAndToys() {
  const float height = engine::Director::instance().visibleSize().height;
  auto* yard = static_cast<engine::ScrollView*>(childByTag(kTagScrollView));
  if (yard == nullptr) return;
  const std::time_t now = engine::WallClock::now();
  const CsvTable toyMaster = Common::getCSV(masters::Toy::kFile);
  const CsvTable spotMaster = Common::getCSV(masters::ToySpot::kFile);

  for (const std::vector<std::string>& toyRow : toyMaster) {
    const std::string& toyIdText = Common::csvCell(toyRow, masters::Toy::kId);
    const std::optional<YardRows::Toy> toy = YardRows::toy(Common::stoi(toyIdText));
    if (!toy || !toy->placed()) continue;

    const int toyId = toy->toyId;
    const int spotId = toy->spotId;
    const engine::Vec2 place =
        spotPosition(Common::csvField(spotMaster, spotId - 1, masters::ToySpot::kX),
                     Common::csvField(spotMaster, spotId - 1, masters::ToySpot::kYFromTop), height);
    const int depth = getZOrder(place.y);
    const Visit visit = toy->visit;

    engine::Sprite* chara = nullptr;
    if (visit.animeId != 0 && visit.present(now)) {
      presentCharas[visit.animeId] = visit.charaId;
      VisitDraw::recordMeeting(visit.charaId, toyIdText);

      chara = engine::Sprite::create(format("anime/chara%d_eat1.png", visit.charaId));
      chara->setAnchorPoint(0.5f, 0.0f);
      chara->setPosition(place.x, place.y + kCharaRaise);
      yard->addChild(chara, depth, kTagCharaBase + visit.animeId);
    }

    // After the cat, so that the toy is drawn over it where the two overlap.
    engine::Sprite* toySprite = engine::Sprite::create(format("toy/toy_%d.png", toyId));
    toySprite->setAnchorPoint(0.5f, 0.0f);
    toySprite->setPosition(place);
    yard->addChild(toySprite, depth, kTagToyBase + toyId);

    if (chara == nullptr) continue;
    chara->addTouchListener(charaTouchListener(chara, yard, [this, chara, toySprite, visit] {
      setCameraOnChara(chara, toySprite, visit.charaId, visit.animeId);
    }));
  }
}

void Main::drawCharas() {
  VisitDraw::drawNext(engine::WallClock::now());
}

void Main::setCharaAppearanceTime() {
  for (const std::time_t arrival : VisitDraw::arrivalsToCome(engine::WallClock::now())) {
    charaAppearanceTimes.push_back(static_cast<int>(arrival));
  }
}

void Main::updateChara(float /*dt*/) {
  engine::Node* yard = childByTag(kTagScrollView);
  for (const auto& [animeId, charaId] : presentCharas) {
    engine::Node* chara = yard != nullptr ? yard->childByTag(kTagCharaBase + animeId) : nullptr;
    if (chara == nullptr || chara->actionByTag(kActionCharaIdle) != nullptr) continue;
    chara->runAction(Animations::charaAction(charaId));
  }

  if (charaAppearanceTimes.empty()) return;
  const std::time_t now = engine::WallClock::now();
  const bool arrived = std::any_of(charaAppearanceTimes.begin(), charaAppearanceTimes.end(),
                                   [now](int arrival) { return arrival <= now; });
  if (!arrived) return;
  engine::Scene* interlude = Navigator::createScene(Screen::kTimeTravel);
  if (interlude == nullptr) return;
  // One fade is enough: the tick must not start another while this one runs.
  unschedule("updateChara");
  engine::Director::instance().replaceScene(
      engine::TransitionFade::create(kTimeTravelFadeSeconds, interlude, engine::Color4B::white()));
}

// --- invader -----------------------------------------------------------------------------------

namespace {

// Columns of Common's cached visit, in the order of its copy.
constexpr float kInvaderTargetRaise = 80;
constexpr float kSparkRaise = 80;
constexpr int kSparks = 4;
// The walk to the food ends a hundredth of a unit off its target when a shake moved the invader
// on the way; that still counts as standing at the food.
constexpr float kArrivalTolerance = 0.5f;

bool standsOn(const engine::Node* node, engine::Vec2 target) {
  const engine::Vec2 off = node->position() - target;
  return off.x * off.x + off.y * off.y <= kArrivalTolerance * kArrivalTolerance;
}

// A random point between 1 % and 99 % of the yard's width and 20 % and 50 % of its height.
engine::Vec2 randomInvaderPlace(engine::Size content) {
  const std::uint32_t across = engine::Random::next() % 99 + 1;
  const std::uint32_t up = engine::Random::next() % 31 + 20;
  return {content.width * static_cast<float>(across) / 100,
          content.height * static_cast<float>(up) / 100};
}

void addSparks(engine::ScrollView* view, engine::Vec2 at) {
  for (int i = 0; i < kSparks; ++i) {
    engine::Sprite* spark = engine::Sprite::create("effect_shougeki.png");
    spark->setScale(i % 2 == 0 ? 0.8f : 0.4f);
    spark->setOpacity(0);
    spark->setPosition(at.x, at.y + kSparkRaise);
    view->addChild(spark, kZBadge, engine::Node::kNoTag);
    spark->runAction(Animations::shockAction(i));
  }
}

// Takes a touch that begins on the invader while its visit is cached: the touch reacts at once,
// with sparks and a shake, and the tenth stored tap chases it away. Any other touch goes
// through to what lies below.
engine::TouchListener* invaderTouchListener(Main* layer, engine::Sprite* invader,
                                            engine::ScrollView* view) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallow(true);
  const auto onInvader = [invader, view](engine::Vec2 world) {
    const engine::Vec2 local = view->innerContainer()->convertToNodeSpace(world);
    return invader->boundingBox().containsPoint(local) &&
           !Common::getInstance()->currentInvasion.empty();
  };
  listener->hitTest = onInvader;
  listener->onBegan = [layer, invader, view, onInvader](const engine::Touch& touch) {
    if (!onInvader(touch.location)) return false;
    Sound::playSE("se_noraneko");
    addSparks(view, invader->position());
    if (invader->actionByTag(kActionInvaderShock) == nullptr) {
      invader->runAction(Animations::invaderShockAction());
    }
    if (Invasion::tap(Common::getInstance()->currentInvasion)) layer->setInvaderEscape();
    return true;
  };
  return listener;
}

engine::Sprite* createInvader(Main* layer, engine::ScrollView* view) {
  engine::Sprite* invader = engine::Sprite::create("invader/eat1.png");
  invader->setAnchorPoint(0.5f, 0.0f);
  view->addChild(invader, kZYardBase, kTagInvader);
  invader->addTouchListener(invaderTouchListener(layer, invader, view));
  return invader;
}

}  // namespace

void Main::checkInvasionStatus() {
  Invasion::settle(engine::WallClock::now());
}

void Main::setInvaderStatus() {
  const std::time_t now = engine::WallClock::now();
  std::vector<int>& visit = Common::getInstance()->currentInvasion;
  if (visit.size() != Invasion::kFields) {
    const std::optional<std::vector<int>> stored = Invasion::firstStored();
    if (!stored) {
      visit.clear();
      Sound::playBGM("bgm_main");
      return;
    }
    visit = *stored;
  }
  const std::time_t arrival = visit[Invasion::kArrival];
  const std::time_t leave = visit[Invasion::kLeave];
  if (now < arrival) {
    Sound::playBGM("bgm_main");
    invaderStatus = 0;
    return;
  }
  if (now > leave) {
    if (!Invasion::endFoodBy(leave)) return;
    setFood();
    invaderStatus = 4;
    return;
  }

  auto* view = static_cast<engine::ScrollView*>(childByTag(kTagScrollView));
  if (view == nullptr) return;
  auto* invader = static_cast<engine::Sprite*>(view->childByTag(kTagInvader));
  const bool created = invader == nullptr;
  if (created) {
    Sound::playBGM("bgm_noraneko");
    invader = createInvader(this, view);
  }
  if (now <= arrival + Invasion::kWalkSeconds) {
    if (created) invader->setPosition(randomInvaderPlace(view->innerSize()));
    invaderStatus = 1;
    return;
  }
  if (invaderTarget == engine::Vec2()) {
    const CsvTable spot = Common::getCSV(masters::FoodSpot::kFile);
    invaderTarget = {Common::stof(Common::csvField(spot, 0, masters::FoodSpot::kX)),
                     view->innerSize().height -
                         Common::stof(Common::csvField(spot, 0, masters::FoodSpot::kYFromTop)) +
                         kInvaderTargetRaise};
  }
  if (created) invader->setPosition(invaderTarget);
  if (!standsOn(invader, invaderTarget)) {
    invaderStatus = 2;
    return;
  }
  Invasion::bite(visit, now);
  invaderStatus = 3;
}

void Main::updateInvader(float /*dt*/) {
  setInvaderStatus();
  // A leave is settled whether or not an invader is still on screen to run off.
  if (invaderStatus == 4) {
    setInvaderEscape();
    return;
  }
  if (invaderStatus == 0) return;
  engine::Node* view = childByTag(kTagScrollView);
  engine::Node* invader = view != nullptr ? view->childByTag(kTagInvader) : nullptr;
  if (invader == nullptr) return;
  const auto unlessRunning = [invader](int tag, const auto& make) {
    if (invader->actionByTag(tag) == nullptr) invader->runAction(make());
  };
  if (invaderStatus == 1) {
    unlessRunning(kActionInvaderWalkCycle, [] { return Animations::invaderParaparaAction(1); });
    unlessRunning(kActionInvaderWalk,
                  [invader] { return Animations::invaderWalkAction(invader->position()); });
    return;
  }
  if (invaderStatus == 2) {
    invader->stopActionByTag(kActionInvaderWalk);
    unlessRunning(kActionInvaderWalkCycle, [] { return Animations::invaderParaparaAction(2); });
    unlessRunning(kActionInvaderGoToFood, [this, invader] {
      return Animations::invaderGoToSpotAction(invader->position(), invaderTarget);
    });
    return;
  }
  if (invader->actionByTag(kActionInvaderGoToFood) != nullptr) return;
  invader->stopActionByTag(kActionInvaderWalkCycle);
  unlessRunning(kActionInvaderEat, [] { return Animations::invaderEatAction(); });
}

void Main::setInvaderEscape() {
  engine::Node* view = childByTag(kTagScrollView);
  engine::Node* invader = view != nullptr ? view->childByTag(kTagInvader) : nullptr;
  if (invader != nullptr) {
    Sound::playSE("se_touso");
    invader->stopAllActions();
    invader->runAction(Animations::invaderParaparaAction(4));
    invader->runAction(Animations::invaderEscapeAction(invader->position()));
  }
  Common* common = Common::getInstance();
  if (common->currentInvasion.size() != Invasion::kFields) return;
  if (!Invasion::end(common->currentInvasion)) return;
  common->currentInvasion.clear();
  invaderStatus = 0;
  common->insertInvasion(kInvasionInYard);
}

// --- header, footer and badges -----------------------------------------------------------------

void Main::setFoodConfirmationPopup(int foodId) {
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  const bool unlimited =
      Common::stoi(Common::csvField(foods, foodId - 1, masters::Food::kPriceNormal)) == 0 &&
      Common::stoi(Common::csvField(foods, foodId - 1, masters::Food::kPriceGolden)) == 0;
  if (unlimited) {
    openFoodScreen();
    return;
  }
  Popup::Content content;
  content.picture = format("food/food%d.png", foodId);
  content.pictureScale = kFoodScale;
  content.message = kPutAwayQuestion;
  content.fontSize = kPutAwayFontSize;
  Popup::showConfirmation(this, content, [] {
    Sound::playSE("se_kettei");
    openFoodScreen();
  });
}

void Main::setHeader() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Sprite* header = engine::Sprite::create("header_main.png");
  header->setPosition(visible.width * 0.39f, visible.height * 0.965f);
  addChild(header, kZHeader, kTagHeader);
  const engine::Size size = header->contentSize();
  const auto addToHeader = [header, size](engine::Button* button, float x) {
    button->setPosition(size.width * x, size.height * 0.5f);
    header->addChild(button, kZButtons);
    return button;
  };

  addToHeader(ScreenFrame::createButton("btn_kakinplus.png",
                                        [] { Navigator::openPurchase(kPurchaseFromYard); }),
              0.86f);
  if (placing()) return;
  addToHeader(ScreenFrame::createButton("btn_camera_off.png", "btn_camera_on.png",
                                        [this] {
                                          Sound::playSE("se_kettei");
                                          setCamera(1);
                                        }),
              1.085f);
  engine::Button* sound =
      addToHeader(engine::Button::create("btn_sound_on.png", "btn_sound_off.png"), 1.23f);
  sound->setBright(!DataControlUD::loadBool("SoundOffFlag"));
  sound->addTouchEventListener([sound](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) sound->setBright(Sound::toggleSoundSetting());
  });
}

void Main::setCoins() {
  engine::Node* header = childByTag(kTagHeader);
  if (header == nullptr) return;
  const engine::Size size = header->contentSize();
  const Common* common = Common::getInstance();
  DigitCounter::Style normal{"number/number%c.png", ScreenFrame::kPitch, 1, kZCoinDigits};
  DigitCounter::addNumber(header, common->normalCoins, {size.width * 0.34f, size.height * 0.5f},
                          normal);
  DigitCounter::Style golden{"number/spnumber%c.png", ScreenFrame::kPitch, 1, kZCoinDigits};
  DigitCounter::addNumber(header, common->goldenCoins, {size.width * 0.7f, size.height * 0.5f},
                          golden);
}

void Main::setMenu() {
  if (placing()) {
    ScreenFrame::addFooterButton(this, "btn_footer_back.png", {0.25f, 0.12f}, [this] {
      Sound::playSE("se_cancel");
      setBackToReferer();
    });
    ScreenFrame::addFooterButton(this, "btn_footer_closemini.png", {0.75f, 0.12f}, [] {
      Sound::playSE("se_cancel");
      Common::getInstance()->placingSpotType = 0;
      ScreenFrame::replaceScene(Main::createScene());
    });
    return;
  }
  // The toy screen, the shop, the picture book and the gift screen.
  const Screen screens[4] = {Screen::kToy, Screen::kShopParent, Screen::kBook, Screen::kGift};
  for (int i = 0; i < 4; ++i) {
    const std::function<void()> open = [screen = screens[i]] {
      Sound::playSE("se_kettei");
      Navigator::open(screen);
    };
    engine::Button* button =
        ScreenFrame::addFooterButton(this, "btn_footer_" + str(i + 1) + ".png",
                                     {0.125f + 0.25f * static_cast<float>(i), 0.14f}, open);
    button->setTag(kTagFooterFirst + i);
  }
}

void Main::setGiftBadge() {
  if (placing()) return;
  const std::size_t n = YardRows::giftsWaiting();
  if (n == 0) return;
  const engine::Size visible = engine::Director::instance().visibleSize();
  const bool twoDigits = n >= 10 && n <= 99;
  engine::Sprite* badge =
      engine::Sprite::create(twoDigits ? "btn_footer_2keta.png" : "btn_footer_3_tsuti.png");
  badge->setPosition(visible.width * (twoDigits ? 0.92f : 0.955f), visible.height * 0.17f);
  addChild(badge, kZBadge, kTagGiftBadge);

  const engine::Size size = badge->contentSize();
  const auto addCentred = [badge](const std::string& picture, float x, float y) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(x, y);
    badge->addChild(sprite, kZBadge);
  };
  const std::string digits = str(static_cast<long long>(n));
  const float middle = size.height * 0.5f;
  if (n <= 9) {
    addCentred(DigitCounter::pictureFor("number/number%c.png", digits[0]), size.width * 0.5f,
               middle);
  } else if (twoDigits) {
    const float last = size.width * 0.63f;
    addCentred(DigitCounter::pictureFor("number/number%c.png", digits[0]),
               last - ScreenFrame::kPitch, middle);
    addCentred(DigitCounter::pictureFor("number/number%c.png", digits[1]), last, middle);
  } else {
    addCentred("number/number10over.png", size.width * 0.5f, middle);
  }
}

void Main::setAD() {
  ScreenFrame::setAD(this, kTagAdFrame);
}

// --- camera ------------------------------------------------------------------------------------

namespace {

constexpr int kMaxPhotosPerChara = 8;
constexpr float kSaveCheckSeconds = 2.0f;
constexpr float kCameraButtonsY = 0.965f;
constexpr float kPopupFrameY = 0.725f;
constexpr float kPopupPictureFill = 0.95f;
constexpr float kPopupButtonsY = 0.37f;
constexpr const char* kYardPictureName = "screenshot.png";
constexpr const char* kAlbumFull = "The album is full.\nAt first, you need to delete photos.";
constexpr const char* kKeepQuestion = "Do you want to save this photo to the album?";
constexpr const char* kSaved =
    "You saved this picture.\nYou can get \"Golden dried bonito\" x 1 when you share the picture "
    "on Twitter.";
constexpr float kResultFontSize = 20;

engine::Size visibleSize() {
  return engine::Director::instance().visibleSize();
}

// The camera overlay is the only see-through colour layer of the yard without a touch guard:
// popups are dimmed and the blocking layer swallows touches.
bool isCameraOverlay(const engine::Node* node) {
  const auto* layer = dynamic_cast<const engine::ColorLayer*>(node);
  return layer != nullptr && layer->localZOrder() == kZPopupLayer && layer->opacity() == 0 &&
         layer->touchListeners().empty();
}

bool isCameraTag(int tag) {
  return tag >= kTagScopeBase && tag < kTagCharaBase;
}

// A mode button of the overlay; the current mode's is pressed-looking and takes no touches.
engine::Button* addModeButton(engine::Node* overlay, const std::string& normal,
                              const std::string& pressed, float x, bool current,
                              std::function<void()> onEnded) {
  const engine::Size visible = visibleSize();
  engine::Button* button = ScreenFrame::createButton(normal, pressed, std::move(onEnded));
  button->setPosition(visible.width * x, visible.height * kCameraButtonsY);
  button->setHighlighted(current);
  button->setEnabled(!current);
  overlay->addChild(button, kZCameraButtons);
  return button;
}

// The picture of a popup in its frame, scaled to the frame's height.
void addFramedPicture(engine::Node* popup, const std::string& path) {
  const engine::Size visible = visibleSize();
  engine::Sprite* frame = engine::Sprite::create("bord_photo_big.png");
  frame->setPosition(visible.width * 0.5f, visible.height * kPopupFrameY);
  popup->addChild(frame, kZPopupContent);
  engine::Sprite* picture = engine::Sprite::create(path);
  picture->setPosition(frame->position());
  // A picture that cannot be read stays unscaled rather than scale by nothing.
  const float height = picture->contentSize().height;
  if (height > 0) picture->setScale(kPopupPictureFill * frame->contentSize().height / height);
  popup->addChild(picture, kZPopupContent);
}

// Removes what an earlier opening of the camera put up: its overlay with the mode buttons, and
// the scope buttons and viewfinders in the yard.
void removeCameraNodes(engine::Node* yardLayer) {
  std::vector<engine::Node*> stale;
  for (engine::Node* child : yardLayer->children()) {
    if (isCameraOverlay(child)) stale.push_back(child);
  }
  auto* yard = dynamic_cast<engine::ScrollView*>(yardLayer->childByTag(kTagScrollView));
  if (yard != nullptr) {
    for (engine::Node* child : yard->innerContainer()->children()) {
      if (isCameraTag(child->tag())) stale.push_back(child);
    }
  }
  for (engine::Node* node : stale) node->removeFromParent();
}

// The id the next kept photo will get. Its file is written before the player answers, so a
// name that may be a kept photo's is never taken: when the ids cannot be read (a failure would
// read as no photo and name the shot 1), or a row has the id already, there is no id. A file
// under a free id is what a declined or abandoned shot left behind, and is written over.
std::optional<int> nextPhotoId() {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::optional<int> maxId = db->findMaxID("photo");
  if (!maxId) return std::nullopt;
  const int id = *maxId + 1;
  if (!db->selectData("photo", "id = " + str(id)).empty()) return std::nullopt;
  return id;
}

}  // namespace

void Main::setCamera(int mode) {
  unsetHeader();
  unsetMenu();
  // A cat tapped while the camera is open opens it again: what stood before goes first, so one
  // overlay and at most one viewfinder stand in the yard.
  removeCameraNodes(this);

  const engine::Size visible = visibleSize();
  engine::ColorLayer* overlay =
      engine::ColorLayer::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
  overlay->setPosition(0, 0);
  addChild(overlay, kZPopupLayer);

  engine::Button* oneCat = addModeButton(overlay, "btn_camera_off.png", "btn_camera_on.png", 0.06f,
                                         mode == 1, [this, overlay] {
                                           Sound::playSE("se_kettei");
                                           overlay->removeFromParent();
                                           setCamera(1);
                                         });
  engine::Button* wholeYard = addModeButton(
      overlay, "btn_capture_off.png", "btn_capture_on.png", 0.17f, mode == 2, [this, overlay] {
        Sound::playSE("se_kettei");
        overlay->removeFromParent();
        engine::Node* view = childByTag(kTagScrollView);
        if (view != nullptr) {
          for (const SqlRow& row :
               DataControlSQL::getInstance()->selectData("toy", "anime_id > 0")) {
            const int animeId = column(row, "anime_id");
            view->removeChildByTag(kTagScopeBase + animeId);
            view->removeChildByTag(kTagViewfinderBase + animeId);
          }
        }
        setCamera(2);
      });
  engine::Button* close = ScreenFrame::createButton("btn_footer_close.png", [] {
    Sound::playSE("se_cancel");
    Navigator::openYard();
  });
  close->setPosition(visible.width * 0.5f, visible.height * 0.12f);
  overlay->addChild(close, kZCameraButtons);

  if (mode == 1) setScopeButtons();
  if (mode == 2) setYardShutter(overlay, {oneCat, wholeYard, close});
}

void Main::setScopeButtons() {
  auto* yard = static_cast<engine::ScrollView*>(childByTag(kTagScrollView));
  if (yard == nullptr) return;
  const float height = visibleSize().height;
  const SqlRows rows = DataControlSQL::getInstance()->selectData("toy", "anime_id > 0");
  const CsvTable spots = Common::getCSV(masters::ToySpot::kFile);
  for (const SqlRow& row : rows) {
    const int animeId = column(row, "anime_id");
    auto* chara = dynamic_cast<engine::Sprite*>(yard->childByTag(kTagCharaBase + animeId));
    if (chara == nullptr) continue;
    auto* toy = dynamic_cast<engine::Sprite*>(yard->childByTag(kTagToyBase + column(row, "id")));
    const long long spot = column(row, "spot_id") - 1;
    const float x = Common::stof(Common::csvField(spots, spot, masters::ToySpot::kX));
    const float y = height -
                    Common::stof(Common::csvField(spots, spot, masters::ToySpot::kYFromTop)) +
                    chara->contentSize().height * chara->scale() * 0.5f;
    const int charaId = column(row, "chara_id");
    engine::Button* scope = ScreenFrame::createButton("satsuei.png", nullptr);
    scope->addTouchEventListener([this, yard, rows, scope, animeId, charaId, chara, toy](
                                     engine::Widget*, engine::TouchEventType type) {
      if (type != engine::TouchEventType::Ended) return;
      Sound::playSE("se_kettei");
      resetScopeButtons(yard, rows);
      setShutterButton(scope, chara, toy, charaId, animeId);
    });
    scope->setPosition(x, y);
    yard->addChild(scope, kZPopupContent, kTagScopeBase + animeId);
  }
}

void Main::setYardShutter(engine::Node* overlay, std::vector<engine::Node*> hidden) {
  const engine::Size visible = visibleSize();
  engine::Button* shutter = ScreenFrame::createButton("camera_all.png", nullptr);
  hidden.push_back(shutter);
  if (engine::Node* ad = childByTag(kTagAdFrame)) hidden.push_back(ad);
  // Only a touch that ends on the shutter takes the picture and hides the buttons for it: a
  // touch that slides off must leave the close button, the only way out, where it was.
  shutter->addTouchEventListener([this, hidden](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) takeYardPicture(hidden);
  });
  shutter->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  overlay->addChild(shutter, kZPopupContent);
}

void Main::setCameraOnChara(engine::Sprite* chara, engine::Sprite* toy, int charaId, int animeId) {
  setCamera(1);
  engine::Node* yard = childByTag(kTagScrollView);
  engine::Node* scope = yard != nullptr ? yard->childByTag(kTagScopeBase + animeId) : nullptr;
  // The cat's visit may have changed under its sprite (its row no longer names it): the camera
  // stays open without a viewfinder.
  if (scope == nullptr) return;
  setShutterButton(scope, chara, toy, charaId, animeId);
}

void Main::resetScopeButtons(engine::Node* scrollView, const SqlRows& rows) {
  if (scrollView == nullptr) return;
  for (const SqlRow& row : rows) {
    const int animeId = column(row, "anime_id");
    engine::Node* scope = scrollView->childByTag(kTagScopeBase + animeId);
    if (scope != nullptr && !scope->isVisible()) scope->setVisible(true);
    scrollView->removeChildByTag(kTagViewfinderBase + animeId);
  }
}

void Main::setShutterButton(engine::Node* scope, engine::Sprite* chara, engine::Sprite* toy,
                            int charaId, int animeId) {
  engine::Node* yard = childByTag(kTagScrollView);
  if (scope == nullptr || yard == nullptr) return;
  scope->setVisible(false);
  engine::Button* viewfinder = ScreenFrame::createButton("camera_mono.png", nullptr);
  viewfinder->addTouchEventListener(
      [this, viewfinder, chara, toy, charaId](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) takeCharaPhoto(viewfinder, chara, toy, charaId);
      });
  viewfinder->setPosition(scope->position());
  yard->addChild(viewfinder, kZPopupContent, kTagViewfinderBase + animeId);
}

void Main::takeCharaPhoto(engine::Node* viewfinder, engine::Sprite* chara, engine::Sprite* toy,
                          int charaId) {
  Sound::playSE("se_camera");
  DataControlSQL* db = DataControlSQL::getInstance();
  const SqlRows photos = db->selectData("photo", "chara_id = " + str(charaId));
  if (photos.size() >= static_cast<std::size_t>(kMaxPhotosPerChara)) {
    setCameraFailurePopup();
    return;
  }
  const std::optional<int> photoId = nextPhotoId();
  if (!photoId) {
    engine::log("Main: no free photo id, the shot is not taken");
    return;
  }
  const std::string name = format("screenshot_chara_%d.png", *photoId);
  engine::FileUtils& files = engine::FileUtils::instance();
  engine::Director::instance().textureCache().removeTexture(files.writablePath() + name);

  const engine::Size size = viewfinder->contentSize();
  const engine::Vec2 corner =
      viewfinder->position() - engine::Vec2(size.width / 2, size.height / 2);
  engine::RenderTexture* picture =
      engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (picture == nullptr) return;
  engine::Sprite* background = engine::Sprite::create("background.png");
  background->setAnchorPoint(0.0f, 0.0f);
  background->setPosition(engine::Vec2(0, 0) - corner);
  const engine::Vec2 charaAt = chara->position();
  chara->setPosition(charaAt - corner);
  const engine::Vec2 toyAt = toy != nullptr ? toy->position() : engine::Vec2();
  if (toy != nullptr) toy->setPosition(size.width / 2, 0);

  picture->begin();
  picture->visit(background);
  picture->visit(chara);
  if (toy != nullptr) picture->visit(toy);
  picture->end();
  chara->setVisible(false);
  if (toy != nullptr) toy->setVisible(false);

  // The sprites are held until the save reports back, whatever happens to the yard meanwhile.
  const engine::RefPtr<Main> self(this);
  const engine::RefPtr<engine::Sprite> heldChara(chara);
  const engine::RefPtr<engine::Sprite> heldToy(toy);
  picture->saveToFile(name, true,
                      [self, heldChara, heldToy, charaAt, toyAt, charaId](
                          engine::RenderTexture*, const std::string& fullPath) {
                        heldChara->setPosition(charaAt);
                        heldChara->setVisible(true);
                        if (heldToy) {
                          heldToy->setPosition(toyAt);
                          heldToy->setVisible(true);
                        }
                        // Nothing was stored whole: there is no photo to offer or keep.
                        if (fullPath.empty()) {
                          engine::log("Main: the photo of cat %d is not stored; nothing is asked",
                                      charaId);
                          return;
                        }
                        self->setCameraConfirmationPopup(fullPath, charaId);
                      });
}

void Main::takeYardPicture(const std::vector<engine::Node*>& hidden) {
  Sound::playSE("se_camera");
  engine::Director::instance().textureCache().removeTexture(
      engine::FileUtils::instance().writablePath() + kYardPictureName);
  for (engine::Node* node : hidden) node->setVisible(false);
  std::vector<engine::RefPtr<engine::Node>> held(hidden.begin(), hidden.end());
  const engine::RefPtr<Main> self(this);
  engine::ScreenCapture::captureScreen(
      [self, held](bool ok, const std::string& fullPath) {
        if (ok) {
          engine::Node* blocking = Popup::addBlockingLayer(self.get());
          // Only a report for this picture counts: one left over from an earlier hand-over that
          // the host stored late would show this one as saved.
          DataControlUD::saveBool("SaveImageFlag", false);
          NativeBridge::saveImage(fullPath);
          Main* yard = self.get();
          self->runAction(engine::Sequence::create(engine::Delay::create(kSaveCheckSeconds),
                                                   engine::Call::create([yard, fullPath, blocking] {
                                                     yard->checkSavedImage(fullPath, blocking);
                                                   })));
        }
        for (const engine::RefPtr<engine::Node>& node : held) node->setVisible(true);
      },
      kYardPictureName);
}

void Main::checkSavedImage(const std::string& path, engine::Node* blocking) {
  if (DataControlUD::loadBool("SaveImageFlag")) {
    setCameraResultPopup(path);
    DataControlUD::saveBool("SaveImageFlag", false);
  }
  if (blocking != nullptr) blocking->removeFromParent();
}

void Main::setCameraFailurePopup() {
  engine::ColorLayer* popup = Popup::create(this, {"", 1, kAlbumFull, 24});
  Popup::addCloseButton(popup, [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
}

void Main::setCameraConfirmationPopup(std::string path, int charaId) {
  engine::ColorLayer* popup = Popup::create(this, {"", 1, kKeepQuestion, 24});
  if (popup == nullptr) return;
  addFramedPicture(popup, path);
  Popup::addConfirmButtons(popup, [this, popup, path, charaId] {
    Sound::playSE("se_kettei");
    DataControlSQL* db = DataControlSQL::getInstance();
    const std::string chara = str(charaId);
    // The row and the cat's main photo are one deal: a kill between them must not leave a cat
    // whose first photo is kept but never shown as its main one.
    const bool kept = db->runTransaction([db, &chara] {
      if (!db->insertData("photo", "chara_id", chara)) return false;
      const SqlRows rows = db->selectData("chara", "id = " + chara);
      if (rows.empty() || column(rows[0], "photo_id") != 0) return true;
      const SqlRows photos = db->selectData("photo", "chara_id = " + chara);
      if (photos.empty()) return false;
      return db->updateData("chara", "photo_id = " + str(column(photos[0], "id")), "id = " + chara);
    });
    if (!kept) {
      engine::log("Main: the photo of cat %s cannot be kept", chara.c_str());
      return;
    }
    popup->removeFromParent();
    setCameraResultPopup(path);
  });
}

void Main::setCameraResultPopup(std::string path) {
  engine::ColorLayer* popup = Popup::create(this, {"", 1, kSaved, kResultFontSize});
  if (popup == nullptr) return;
  addFramedPicture(popup, path);
  const engine::Size visible = visibleSize();
  engine::Button* share = ScreenFrame::createButton("btn_tweet.png", [popup, path] {
    Sound::playSE("se_kettei");
    NativeBridge::tweet(shareText(), path, true);
    // Credited as the share flow starts: the yard never learns whether the share went out.
    Common::getInstance()->updateCoin(kCoinGolden, 1, true);
    popup->removeFromParent();
  });
  share->setPosition(visible.width * 0.3f, visible.height * kPopupButtonsY);
  popup->addChild(share, kZPopupContent);
  engine::Button* close = ScreenFrame::createButton("btn_close.png", [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
  close->setPosition(visible.width * 0.7f, share->position().y);
  popup->addChild(close, kZPopupContent);
}

// --- souvenirs ---------------------------------------------------------------------------------

void Main::checkTreasures() {
  for (const SouvenirGrant::Grant& grant : SouvenirGrant::grantDue(engine::WallClock::now())) {
    Common::getInstance()->treasureQueue.push_back({grant.charaId, grant.animeId});
  }
}

void Main::setTreasurePopup() {
  const std::vector<std::vector<int>>& queue = Common::getInstance()->treasureQueue;
  if (queue.empty()) return;
  const int charaId = queue.front().empty() ? 0 : queue.front()[0];
  Sound::playSE("se_takaraget");
  engine::ColorLayer* popup = Popup::addDimLayer(this);
  if (popup == nullptr) return;

  const engine::Size visible = engine::Director::instance().visibleSize();
  const float x0 = visible.width * 0.5f;
  const auto addSprite = [popup](const std::string& picture, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    popup->addChild(sprite, kZPopupContent);
    return sprite;
  };
  addSprite("bg_huntsuccess1.png", {x0, visible.height * 0.5f})
      ->runAction(Animations::popupBGAction());
  engine::Sprite* chara =
      addSprite(format("anime/chara%d_eat1.png", charaId), {x0, visible.height * 0.64f});
  chara->setScale(1.5f);
  chara->setAnchorPoint(0.5f, 0.0f);
  addSprite("ttl_spget.png", {x0, visible.height * 0.74f});
  addSprite("bord1.png", {x0, visible.height * 0.5f});

  const std::string souvenirId = Common::csvField(Common::getCSV(masters::Chara::kFile),
                                                  charaId - 1, masters::Chara::kSouvenirId);
  addSprite("spitem/spitem_" + souvenirId + ".png", {x0, visible.height * 0.61f});
  const CsvTable souvenirs = Common::getCSV(masters::Souvenir::kFile);
  const long long souvenir = Common::stoi(souvenirId) - 1;
  engine::Label* name =
      ScreenFrame::createLabel(Common::csvField(souvenirs, souvenir, masters::Souvenir::kName), 24);
  name->setAnchorPoint(0.5f, 1.0f);
  name->setPosition(x0, visible.height * 0.53f);
  popup->addChild(name, kZPopupContent);
  engine::Label* description = ScreenFrame::createLabel(
      Common::csvField(souvenirs, souvenir, masters::Souvenir::kDescription), 24);
  description->setMaxLineWidth(480);
  description->setLineHeight(40);
  description->setAnchorPoint(0.5f, 1.0f);
  description->setPosition(x0, visible.height * 0.495f);
  popup->addChild(description, kZPopupContent);

  engine::Button* close = ScreenFrame::createButton("btn_close.png", [this, popup] {
    Sound::playSE("se_cancel");
    std::vector<std::vector<int>>& waiting = Common::getInstance()->treasureQueue;
    if (!waiting.empty()) waiting.erase(waiting.begin());
    popup->removeFromParent();
    setTreasurePopup();
  });
  close->setPosition(x0, visible.height * 0.37f);
  popup->addChild(close, kZPopupContent);
}

// --- toy placement -----------------------------------------------------------------------------

void Main::setToySpots(int spotType) {
  if (spotType < 1 || spotType > 3) return;
  auto* yard = static_cast<engine::ScrollView*>(childByTag(kTagScrollView));
  if (yard == nullptr) return;
  const float height = engine::Director::instance().visibleSize().height;
  const CsvTable spots = Common::getCSV(masters::ToySpot::kFile);
  for (const std::vector<std::string>& areaRow : Common::getCSV(masters::Area::kFile)) {
    const int areaId = Common::stoi(Common::csvCell(areaRow, masters::Area::kId));
    if (!YardRows::ownsArea(areaId)) continue;
    for (const std::vector<std::string>& spotRow : spots) {
      if (Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kAreaId)) != areaId ||
          Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kSpotType)) != spotType) {
        continue;
      }
      const int spotId = Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kId));
      engine::Button* button =
          ScreenFrame::createButton("btn_space.png", [this, spotId] { checkToySpot(spotId); });
      button->setAnchorPoint(0.5f, 0.0f);
      button->setPosition(
          static_cast<float>(Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kX))),
          height - static_cast<float>(
                       Common::stoi(Common::csvCell(spotRow, masters::ToySpot::kYFromTop))));
      yard->addChild(button, kZButtons, kTagToySpotBase + spotId);
    }
  }
}

void Main::checkToySpot(int spotId) {
  const int newToyId = Common::getInstance()->placingToyId;
  const ToyPlacement::Check found = ToyPlacement::check(spotId);
  if (found.spot == ToyPlacement::Spot::kFree) {
    setToy(newToyId, spotId);
    return;
  }
  const int oldToyId = found.oldToyId;
  if (found.spot == ToyPlacement::Spot::kCatPresent) {
    // The stay is fixed at the tap: the time the question stays open earns nothing.
    setToyConfirmationPopup(newToyId, oldToyId, spotId, found.visit.charaId, found.visit.animeId,
                            found.stay);
    return;
  }
  // The spot must be free before the new toy goes on it, or both would stand there; the old
  // toy leaves only with the new one placed.
  setToy(newToyId, spotId, [this, oldToyId, found] {
    if (!resetToy(oldToyId)) return false;
    // A visit that is over but not yet settled would have been paid in full at the next build;
    // one still to come has earned nothing.
    return ToyPlacement::creditEnded(found.visit, found.now);
  });
}

void Main::setToyConfirmationPopup(int newToyId, int oldToyId, int spotId, int charaId, int animeId,
                                   int stay) {
  engine::ColorLayer* popup = Popup::create(
      this, {format("anime/chara%d_eat1.png", charaId), kSendHomeCharaScale, kSendHomeQuestion});
  Popup::addConfirmButtons(
      popup, [this, popup, newToyId, oldToyId, spotId, charaId, animeId, stay] {
        Sound::playSE("se_kettei");
        // Nothing is placed on a spot the old toy still holds; when any of it fails the
        // question stays for another yes, which cannot pay twice since nothing was paid.
        if (!setToy(newToyId, spotId, [this, oldToyId, charaId, animeId, stay] {
              return resetChara(oldToyId, charaId, animeId, stay);
            })) {
          return;
        }
        popup->removeFromParent();
      });
}

bool Main::setToy(int toyId, int spotId, const std::function<bool()>& makeRoom) {
  if (!ToyPlacement::place(toyId, spotId, makeRoom)) return false;
  Sound::playSE("se_setti");
  engine::Node* yard = childByTag(kTagScrollView);
  if (yard != nullptr) {
    yard->removeChildByTag(kTagToySpotBase + spotId);
    const CsvTable spots = Common::getCSV(masters::ToySpot::kFile);
    const float height = engine::Director::instance().visibleSize().height;
    engine::Sprite* toy = engine::Sprite::create(format("toy/toy_%d.png", toyId));
    toy->setAnchorPoint(0.5f, 0.0f);
    toy->setPosition(spotPosition(Common::csvField(spots, spotId - 1, masters::ToySpot::kX),
                                  Common::csvField(spots, spotId - 1, masters::ToySpot::kYFromTop),
                                  height));
    yard->addChild(toy, kZToyJustPlaced, kTagToyBase + toyId);
  }
  Common::getInstance()->placingSpotType = 0;
  Popup::addBlockingLayer(this);
  runAction(engine::Sequence::create(engine::Delay::create(kReturnSeconds),
                                     engine::Call::create([this] { setBackToReferer(); })));
  return true;
}

bool Main::resetToy(int toyId) {
  if (!ToyPlacement::putAway(toyId)) return false;
  DataControlSQL* db = DataControlSQL::getInstance();
  // Inside the placement's deal the toy leaves the yard only with the commit.
  db->whenSettled([this, toyId](bool committed) {
    if (!committed) return;
    if (engine::Node* yard = childByTag(kTagScrollView)) {
      yard->removeChildByTag(kTagToyBase + toyId);
    }
  });
  return true;
}

bool Main::resetChara(int toyId, int charaId, int animeId, int stay) {
  if (!ToyPlacement::sendHome(toyId, charaId, animeId, stay)) return false;
  DataControlSQL* db = DataControlSQL::getInstance();
  db->whenSettled([this, animeId](bool committed) {
    if (!committed) return;
    if (engine::Node* yard = childByTag(kTagScrollView)) {
      yard->removeChildByTag(kTagCharaBase + animeId);
    }
  });
  return true;
}

void Main::setBackToReferer() {
  Navigator::backFromPlacement();
}

// --- store-review prompt -----------------------------------------------------------------------

void Main::setStoreReviewPopup() {
  if (DataControlUD::loadBool("StoreReviewFlag")) return;
  const int launches = DataControlUD::loadInt("AppLaunchCount");
  if (launches == 0 || launches % 3 != 0) return;
  if (!DataControlUD::loadBool("AppLauncFlag")) return;
  // Cleared before anything is shown: one launch asks at most once, whatever the answer.
  DataControlUD::saveBool("AppLauncFlag", false);

  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::ColorLayer* popup = Popup::addDimLayer(this);
  if (popup == nullptr) return;
  const float x0 = visible.width * 0.5f;
  engine::Sprite* board = engine::Sprite::create("bord1.png");
  board->setPosition(x0, visible.height * 0.5f);
  popup->addChild(board, kZPopupContent);

  engine::Label* title = ScreenFrame::createLabel("We ask for your cooperation.", 28);
  title->setAnchorPoint(0.5f, 1.0f);
  title->setPosition(x0, visible.height * 0.62f);
  popup->addChild(title, kZPopupContent);
  engine::Label* message =
      ScreenFrame::createLabel("Please evaluate this app to keep updating :)", 24);
  message->setMaxLineWidth(480);
  message->setLineHeight(40);
  message->setAnchorPoint(0.5f, 1.0f);
  message->setPosition(x0, visible.height * 0.53f);
  popup->addChild(message, kZPopupContent);

  // The answer counts whether or not the host can open the store.
  Popup::addConfirmButtons(
      popup,
      [popup] {
        Sound::playSE("se_kettei");
        DataControlUD::saveBool("StoreReviewFlag", true);
        NativeBridge::openStore();
        popup->removeFromParent();
      },
      [popup] {
        Sound::playSE("se_cancel");
        DataControlUD::saveBool("StoreReviewFlag", true);
        popup->removeFromParent();
      });
  engine::Button* close = ScreenFrame::createButton("btn_close.png", [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
  close->setPosition(x0, visible.height * 0.25f);
  popup->addChild(close, kZPopupContent);
}

/*
 * Builds the yard screen and keeps it running: a scrollable layer with the food spot, placed toys,
 * visiting cats, an invader and the popups over them. init() settles stored visits and souvenirs
 * first, then draws what is left, and finally schedules the ticks. From then on the ticks restart
 * animations, move the invader through its states and change the scene once a cat's arrival time
 * is reached. Nodes are found again by tag, not kept as pointers, while the placement mode, the
 * cached invasion and the souvenir queue live in Common and so are shared with other screens.
 * Rules and storage sit in helpers such as VisitSettlement, Invasion and ToyPlacement.
 */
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
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

// Shared by the invader tick and the cat tick, so both work to the nearest second.
constexpr float kTickSeconds = 1.0f;
constexpr float kTimeTravelFadeSeconds = 0.5f;
constexpr float kFoodScale = 0.5f;
// A cat is drawn this far above the point its toy stands on.
constexpr float kCharaRaise = 10;

constexpr const char* kPutAwayQuestion =
    "Do you want to put this lucky cat away and place new one? (The first lucky cat will be "
    "disappeared once putting away)";
constexpr float kPutAwayFontSize = 20;

// The pause between placing a toy and leaving the yard, so that the new toy can be seen in its
// place.
constexpr float kReturnSeconds = 1.0f;
constexpr float kSendHomeCharaScale = 0.5f;
constexpr const char* kSendHomeQuestion = "Do you want this cat to go home to place a new food?";

std::string str(long long value) {
  return std::to_string(value);
}

// The pattern must hold exactly one %d: "food/food%d.png" with 3 gives "food/food3.png". A result
// longer than 63 characters is cut off, not overrun.
std::string format(const char* pattern, int value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

using Visit = VisitSettlement::Visit;

// Placement mode, as the yard is built in it: nothing changes the mode while the yard builds.
bool placing() {
  // Any spot type other than 0 means that a toy is being placed.
  return Common::getInstance()->placingSpotType != 0;
}

// The food screen, where foods are bought and placed.
void openFoodScreen() {
  Navigator::open(Screen::kFood);
}

// The masters count y downwards from the top, the engine upwards from the bottom. With a height of
// 1000, a master y of 700 becomes 300.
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
    // The bounding box is in the coordinates of the scrolled container, so the touch is brought
    // into them first; otherwise hits would be off by the distance scrolled.
    const engine::Vec2 local = yard->innerContainer()->convertToNodeSpace(world);
    return chara->boundingBox().containsPoint(local);
  };
  listener->hitTest = onChara;
  listener->onBegan = [onChara](const engine::Touch& touch) {
    if (!onChara(touch.location)) return false;
    // The food is looked up at each touch, not when the yard is built, because it can end while
    // the yard is on screen.
    return YardRows::foodOut().has_value();
  };
  listener->onEnded = [onChara, onTap = std::move(onTap)](const engine::Touch& touch) {
    // The finger may have slid away since the touch began; only a release on the cat counts as a
    // tap.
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

// The order matters: setBG makes the scroll view that the contents are added to, and setHeader
// makes the node that setCoins writes on. setCharaAppearanceTime comes after drawCharas, so that
// it can pick up arrivals that were only just drawn.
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
  // Area ids are taken to be the row numbers counted from 1; the rows' own id column is not read
  // here.
  const std::size_t areas = Common::getCSV(masters::Area::kFile).size();
  for (std::size_t row = 0; row < areas; ++row) {
    const int id = static_cast<int>(row) + 1;
    // Ids rise through the loop, so the last hit is the highest. With areas 1 and 3 owned the
    // result is 3, and the container becomes three screens wide.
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
  // The tag is how yardView() and the ticks find the yard again; without it they would all return
  // early.
  addChild(yard, kZBackground, kTagScrollView);

  engine::Sprite* background = engine::Sprite::create("background.png");
  background->setAnchorPoint(0.0f, 0.5f);
  background->setPosition(0, visible.height / 2);
  yard->addChild(background, kZBackground);
}

// Null when the layer has no child with the tag, or one of another type; callers that get null
// leave the yard as it is.
engine::ScrollView* Main::yardView() const {
  return dynamic_cast<engine::ScrollView*>(childByTag(kTagScrollView));
}

void Main::setContents() {
  // Taken before anything is settled, so the toy spots follow the mode the yard was entered in.
  const int placingSpotType = Common::getInstance()->placingSpotType;
  // Food that has run out is settled first, then the departures, and only then are cats and toys
  // drawn, so that a visit ended by either step is not shown.
  setFood();
  checkCharaDisappearance();
  setCharasAndToys();
  setToySpots(placingSpotType);
}

// The lower a thing stands, the nearer it seems and the later it is drawn. With a height of 1000,
// y 300 gives 700 above the base and y 500 gives 500, so the first covers the second.
int Main::getZOrder(float y) const {
  const float height = engine::Director::instance().visibleSize().height;
  return static_cast<int>(height - y) + kZYardBase;
}

// Runs every frame because actions move the invader between the one-second ticks, and it must pass
// behind or in front of toys at the right moment. Toys and cats get their depth once, when they
// are added.
void Main::updateZOrder(float /*dt*/) {
  if (invaderStatus == 0) return;
  engine::Node* yard = childByTag(kTagScrollView);
  if (yard == nullptr) return;
  engine::Node* invader = yard->childByTag(kTagInvader);
  if (invader == nullptr) return;
  invader->setLocalZOrder(getZOrder(invader->position().y));
}

// The coin digits and header buttons are children of the header and go with it.
void Main::unsetHeader() {
  removeChildByTag(kTagHeader);
}

void Main::unsetMenu() {
  for (int tag = kTagFooterFirst; tag <= kTagFooterLast; ++tag) removeChildByTag(tag);
  // The badge is a child of the layer and not of the gift button, so it has to be removed on its
  // own.
  removeChildByTag(kTagGiftBadge);
}

// --- food spot ---------------------------------------------------------------------------------

void Main::setFood() {
  // Runs at the build and again when the invader's leave has ended the food. Both possible nodes
  // are therefore removed first, or the old picture would stay under the new one. What follows is
  // one of three cases: no food, food still out, or food that has run out and must be settled.
  engine::ScrollView* yard = yardView();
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

  // Used both for an empty spot and for one that has just been settled; the tap leads to the food
  // screen in either case.
  const auto setFoodButton = [yard, place] {
    engine::Button* button = ScreenFrame::createButton("btn_food_setti.png", [] {
      Sound::playSE("se_kettei");
      openFoodScreen();
    });
    button->setAnchorPoint(0.5f, 0.0f);
    button->setPosition(place);
    yard->addChild(button, kZButtons, kTagFoodSpotButton);
    // The plus is a child of the button, so its place is a fraction of the button's size and not
    // of the screen.
    const engine::Size size = button->contentSize();
    engine::Sprite* plus = engine::Sprite::create("btn_food_setti_plus.png");
    plus->setPosition(size.width * 0.5f, size.height * 0.75f);
    button->addChild(plus, kZBadge);
    plus->runAction(Animations::foodPlusIconAction());
  };

  // Either value at zero counts as an empty spot, so there is nothing to settle.
  if (foodId == 0 || expiry == 0) {
    setFoodButton();
    return;
  }
  // The food lasts up to, but not including, its expiry second: with an expiry of 1000 it is still
  // out at 999 and over at 1000.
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

  // When the settlement fails no button is shown, so the player is not invited to put new food
  // over visits that are still unsettled.
  if (!VisitSettlement::settleExpiredFood(now, expiry)) return;
  setFoodButton();
}

// --- cat visits --------------------------------------------------------------------------------

void Main::checkCharaDisappearance() {
  // Takes its own reading of the clock, so a visit that ended while the food was being settled is
  // covered as well.
  VisitSettlement::settleDepartures(engine::WallClock::now());
}

void Main::setCharasAndToys() {
  const float height = engine::Director::instance().visibleSize().height;
  engine::ScrollView* yard = yardView();
  if (yard == nullptr) return;
  const std::time_t now = engine::WallClock::now();
  const CsvTable toyMaster = Common::getCSV(masters::Toy::kFile);
  const CsvTable spotMaster = Common::getCSV(masters::ToySpot::kFile);

  for (const std::vector<std::string>& toyRow : toyMaster) {
    const std::string& toyIdText = Common::csvCell(toyRow, masters::Toy::kId);
    const std::optional<YardRows::Toy> toy = YardRows::toy(Common::stoi(toyIdText));
    // Toys without a row, or owned but not standing in the yard, are passed over.
    if (!toy || !toy->placed()) continue;

    const int toyId = toy->toyId;
    const int spotId = toy->spotId;
    // Spot ids count from 1 and master rows from 0, so spot 3 is read from row 2.
    const engine::Vec2 place =
        spotPosition(Common::csvField(spotMaster, spotId - 1, masters::ToySpot::kX),
                     Common::csvField(spotMaster, spotId - 1, masters::ToySpot::kYFromTop), height);
    // Cat and toy share this depth, taken from the toy's point and not from the raised cat, so
    // that they sort as one thing against the rest of the yard.
    const int depth = getZOrder(place.y);
    const Visit visit = toy->visit;

    engine::Sprite* chara = nullptr;
    // A stored visit can lie in the future or carry no animation; the toy is then drawn alone.
    if (visit.animeId != 0 && visit.present(now)) {
      // updateChara() walks this map to keep the cats moving. Its key is the same number that is
      // added to kTagCharaBase below, so the two must stay in step.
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
    // The listener is added only now because its callback needs the toy's sprite too, which is
    // created after the cat.
    chara->addTouchListener(charaTouchListener(chara, yard, [this, chara, toySprite, visit] {
      camera_.openOnChara(chara, toySprite, visit.charaId, visit.animeId);
    }));
  }
}

// Runs after the cats are on screen, so a visit made here is not shown by this build;
// updateChara() brings it in through a scene change when its arrival time comes.
void Main::drawCharas() {
  VisitDraw::drawNext(engine::WallClock::now());
}

// Appends without clearing, so it is meant to run once per build.
void Main::setCharaAppearanceTime() {
  for (const std::time_t arrival : VisitDraw::arrivalsToCome(engine::WallClock::now())) {
    charaAppearanceTimes.push_back(static_cast<int>(arrival));
  }
}

// Does two jobs on each tick: it starts the idle animation again for every cat whose last one has
// ended, then checks whether a new cat has arrived, which needs a rebuilt yard.
void Main::updateChara(float /*dt*/) {
  engine::Node* yard = childByTag(kTagScrollView);
  for (const auto& [animeId, charaId] : presentCharas) {
    // A cat that was sent home is still in presentCharas but no longer in the yard, hence the null
    // check below.
    engine::Node* chara = yard != nullptr ? yard->childByTag(kTagCharaBase + animeId) : nullptr;
    if (chara == nullptr || chara->actionByTag(kActionCharaIdle) != nullptr) continue;
    chara->runAction(Animations::charaAction(charaId));
  }

  if (charaAppearanceTimes.empty()) return;
  const std::time_t now = engine::WallClock::now();
  // One arrival is enough, since the rebuilt yard reads all visits afresh. An arrival in this very
  // second counts too.
  const bool arrived = std::any_of(charaAppearanceTimes.begin(), charaAppearanceTimes.end(),
                                   [now](int arrival) { return arrival <= now; });
  if (!arrived) return;
  engine::Scene* interlude = Navigator::createScene(Screen::kTimeTravel);
  // Without an interlude the tick stays scheduled and tries again a second later.
  if (interlude == nullptr) return;
  // One fade is enough: the tick must not start another while this one runs.
  unschedule("updateChara");
  engine::Director::instance().replaceScene(
      engine::TransitionFade::create(kTimeTravelFadeSeconds, interlude, engine::Color4B::white()));
}

// --- invader -----------------------------------------------------------------------------------

namespace {

constexpr float kInvaderTargetRaise = 80;
constexpr float kSparkRaise = 80;
constexpr int kSparks = 4;
// The walk to the food ends a hundredth of a unit off its target when a shake moved the invader
// on the way; that still counts as standing at the food.
constexpr float kArrivalTolerance = 0.5f;

// Compares squared distances, which saves the square root: 0.01 off gives 0.0001, within 0.25,
// while 1 off gives 1 and is too far.
bool standsOn(const engine::Node* node, engine::Vec2 target) {
  const engine::Vec2 off = node->position() - target;
  return off.x * off.x + off.y * off.y <= kArrivalTolerance * kArrivalTolerance;
}

// A random point between 1 % and 99 % of the yard's width and 20 % and 50 % of its height.
engine::Vec2 randomInvaderPlace(engine::Size content) {
  // The remainder runs from 0 to 98, so adding 1 keeps the invader off both side edges.
  const std::uint32_t across = engine::Random::next() % 99 + 1;
  const std::uint32_t up = engine::Random::next() % 31 + 20;
  return {content.width * static_cast<float>(across) / 100,
          content.height * static_cast<float>(up) / 100};
}

// The sparks are spread by their index: even ones are large and odd ones small, and each gets its
// own variant of the action. They start invisible and leave it to the action to show them.
void addSparks(engine::ScrollView* view, engine::Vec2 at) {
  for (int i = 0; i < kSparks; ++i) {
    engine::Sprite* spark = engine::Sprite::create("effect_shougeki.png");
    spark->setScale(i % 2 == 0 ? 0.8f : 0.4f);
    spark->setOpacity(0);
    spark->setPosition(at.x, at.y + kSparkRaise);
    // Untagged, so that no lookup or removal by tag in the yard can hit a spark.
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
  // The cached visit is part of the test because the sprite outlives it: while a chased invader
  // runs off, the cache is already empty and touches pass through to the yard.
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
    // A tap during a shake still makes sparks and is still passed to Invasion::tap; only a second
    // shake on top of the first is held back.
    if (invader->actionByTag(kActionInvaderShock) == nullptr) {
      invader->runAction(Animations::invaderShockAction());
    }
    if (Invasion::tap(Common::getInstance()->currentInvasion)) layer->setInvaderEscape();
    return true;
  };
  return listener;
}

// Leaves the position to the caller, which knows whether the invader is still wandering or already
// at the food. The depth given here is only a start, as updateZOrder() corrects it on each frame.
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

// Works out the invader's state from the clock and the cached visit: 0 not here yet, 1 wandering,
// 2 on its way to the food, 3 eating, 4 time is up. With arrival 1000 and leave 5000, 999 gives 0,
// 5000 still finds it in the yard and 5001 gives 4. It also creates the sprite on first need,
// while updateInvader() turns the state into movement.
void Main::setInvaderStatus() {
  const std::time_t now = engine::WallClock::now();
  std::vector<int>& visit = Common::getInstance()->currentInvasion;
  // Any size other than the full set of fields means that nothing usable is cached, so the visit
  // is read from storage; later ticks then work on the cached copy.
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
    // If the food cannot be ended the state stays as it was, and the next tick comes back here,
    // since the cached visit is kept.
    if (!Invasion::endFoodBy(leave)) return;
    // The food may just have ended, so the spot is drawn anew to match.
    setFood();
    invaderStatus = 4;
    return;
  }

  engine::ScrollView* view = yardView();
  if (view == nullptr) return;
  auto* invader = dynamic_cast<engine::Sprite*>(view->childByTag(kTagInvader));
  const bool created = invader == nullptr;
  if (created) {
    // Tied to the creation of the sprite, so the music changes once per visit and not on each
    // tick.
    Sound::playBGM("bgm_noraneko");
    invader = createInvader(this, view);
  }
  if (now <= arrival + Invasion::kWalkSeconds) {
    // Only a new sprite gets a random place; otherwise the invader would jump on each tick.
    if (created) invader->setPosition(randomInvaderPlace(view->innerSize()));
    invaderStatus = 1;
    return;
  }
  // A zero vector stands for "not worked out yet", so the master is read once per yard. The raise
  // is added after y has been turned to count from the bottom.
  if (invaderTarget == engine::Vec2()) {
    const CsvTable spot = Common::getCSV(masters::FoodSpot::kFile);
    invaderTarget = {Common::stof(Common::csvField(spot, 0, masters::FoodSpot::kX)),
                     view->innerSize().height -
                         Common::stof(Common::csvField(spot, 0, masters::FoodSpot::kYFromTop)) +
                         kInvaderTargetRaise};
  }
  // A yard opened after the wandering time shows the invader at the food at once. The check below
  // then passes and it starts eating in the same call.
  if (created) invader->setPosition(invaderTarget);
  if (!standsOn(invader, invaderTarget)) {
    invaderStatus = 2;
    return;
  }
  // Reached on each update that finds the invader at the food, so about once a second while it
  // eats.
  Invasion::bite(visit, now);
  invaderStatus = 3;
}

// Runs once from init() and then on the tick. The state is refreshed first, so the actions chosen
// below fit the current second.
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
  // Looks for the action by its tag before making a new one; without this each tick would pile
  // another copy on those still running. Taking a function means the action is built only when it
  // is needed.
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
    // The aimless walk has to stop first, or two movements would pull at the same sprite.
    invader->stopActionByTag(kActionInvaderWalk);
    unlessRunning(kActionInvaderWalkCycle, [] { return Animations::invaderParaparaAction(2); });
    unlessRunning(kActionInvaderGoToFood, [this, invader] {
      return Animations::invaderGoToSpotAction(invader->position(), invaderTarget);
    });
    return;
  }
  // The state can already be 3 while the last bit of the walk is still running, because standsOn()
  // allows a small gap; eating waits for the walk to end.
  if (invader->actionByTag(kActionInvaderGoToFood) != nullptr) return;
  invader->stopActionByTag(kActionInvaderWalkCycle);
  unlessRunning(kActionInvaderEat, [] { return Animations::invaderEatAction(); });
}

// Called by the tap that chases the invader away and by the tick once its time is up. The running
// off is only for show; the second half settles the visit, and it does so even when there is no
// sprite, as in a yard opened after the leave.
void Main::setInvaderEscape() {
  engine::Node* view = childByTag(kTagScrollView);
  engine::Node* invader = view != nullptr ? view->childByTag(kTagInvader) : nullptr;
  if (invader != nullptr) {
    Sound::playSE("se_touso");
    // Walk, shake and eating all end here, so that only the two actions started next move the
    // sprite.
    invader->stopAllActions();
    invader->runAction(Animations::invaderParaparaAction(4));
    invader->runAction(Animations::invaderEscapeAction(invader->position()));
  }
  Common* common = Common::getInstance();
  if (common->currentInvasion.size() != Invasion::kFields) return;
  // If the end is not stored, the cache and the state stay as they are, so a later tick can try
  // again. insertInvasion is therefore reached only after the old visit has ended.
  if (!Invasion::end(common->currentInvasion)) return;
  common->currentInvasion.clear();
  invaderStatus = 0;
  common->insertInvasion(kInvasionInYard);
}

// --- header, footer and badges -----------------------------------------------------------------

void Main::setFoodConfirmationPopup(int foodId) {
  // Food with both prices at zero can be had again at no cost, so replacing it needs no question.
  // Prices of 0 and 5 do lead to the question, because that food was paid for.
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
  // Agreeing only opens the food screen; the food in the yard is not touched here.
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
    // x is a fraction of the header's width and may exceed 1: at 1.085 and 1.23 the buttons lie to
    // the right of the picture while still being its children.
    button->setPosition(size.width * x, size.height * 0.5f);
    header->addChild(button, kZButtons);
    return button;
  };

  addToHeader(ScreenFrame::createButton("btn_kakinplus.png",
                                        [] { Navigator::openPurchase(kPurchaseFromYard); }),
              0.86f);
  // While a toy is being placed only the coin-plus button is offered; camera and sound are left
  // out.
  if (placing()) return;
  addToHeader(ScreenFrame::createButton("btn_camera_off.png", "btn_camera_on.png",
                                        [this] {
                                          Sound::playSE("se_kettei");
                                          setCamera(1);
                                        }),
              1.085f);
  engine::Button* sound =
      addToHeader(engine::Button::create("btn_sound_on.png", "btn_sound_off.png"), 1.23f);
  // The stored flag says that sound is off, so it is negated: a bright button means sound on.
  sound->setBright(!DataControlUD::loadBool("SoundOffFlag"));
  sound->addTouchEventListener([sound](engine::Widget*, engine::TouchEventType type) {
    // Brightness follows the value returned by the toggle, so that the button and the setting
    // cannot drift apart.
    if (type == engine::TouchEventType::Ended) sound->setBright(Sound::toggleSoundSetting());
  });
}

// Shows the balances held in Common at this moment. The digits hang on the header, so without one
// there is nothing to draw on.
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
      // Has to be cleared before the new scene is created, because the yard reads the mode while
      // it builds and would otherwise open in placement mode again.
      Common::getInstance()->placingSpotType = 0;
      ScreenFrame::replaceScene(Main::createScene());
    });
    return;
  }
  // The toy screen, the shop, the picture book and the gift screen.
  const Screen screens[4] = {Screen::kToy, Screen::kShopParent, Screen::kBook, Screen::kGift};
  for (int i = 0; i < 4; ++i) {
    // The screen is copied into the callback, since the array is gone by the time a button is
    // tapped.
    const std::function<void()> open = [screen = screens[i]] {
      Sound::playSE("se_kettei");
      Navigator::open(screen);
    };
    // For i = 2 this gives "btn_footer_3.png" at 0.125 + 0.5 = 0.625 of the width, the middle of
    // the third quarter.
    engine::Button* button =
        ScreenFrame::addFooterButton(this, "btn_footer_" + str(i + 1) + ".png",
                                     {0.125f + 0.25f * static_cast<float>(i), 0.14f}, open);
    // These tags let unsetMenu() remove the four buttons by their range.
    button->setTag(kTagFooterFirst + i);
  }
}

// The badge has three forms: 7 gifts show one digit on the small badge, 42 show two digits on the
// wide one, and 100 or more show a single fixed picture on the small one. With no gifts there is
// no badge.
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
    // The second digit is fixed at 63 % of the width and the first stands one digit pitch to its
    // left, so the pair sits around the middle.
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

void Main::setCamera(int mode) {
  // The camera work is done by camera_; this method and those after it pass calls on to it.
  camera_.open(mode);
}

void Main::setShutterButton(engine::Node* scope, engine::Sprite* chara, engine::Sprite* toy,
                            int charaId, int animeId) {
  camera_.setShutterButton(scope, chara, toy, charaId, animeId);
}

void Main::resetScopeButtons(engine::Node* scrollView, const SqlRows& rows) {
  // Raw table rows are turned into YardRows::Toy first, the form that camera_ works with.
  std::vector<YardRows::Toy> visits;
  visits.reserve(rows.size());
  for (const SqlRow& row : rows) visits.push_back(YardRows::Toy(row));
  camera_.resetScopeButtons(scrollView, visits);
}

void Main::setCameraFailurePopup() {
  camera_.setFailurePopup();
}

void Main::setCameraConfirmationPopup(std::string path, int charaId) {
  camera_.setConfirmationPopup(path, charaId);
}

void Main::setCameraResultPopup(std::string path) {
  camera_.setResultPopup(path);
}

// --- souvenirs ---------------------------------------------------------------------------------

void Main::checkTreasures() {
  // The queue belongs to Common and outlives this screen, so new grants go behind those still
  // waiting to be shown.
  for (const SouvenirGrant::Grant& grant : SouvenirGrant::grantDue(engine::WallClock::now())) {
    Common::getInstance()->treasureQueue.push_back({grant.charaId, grant.animeId});
  }
}

// Shows only the front of the queue. Its close button drops that entry and calls this method
// again, so three souvenirs give three popups in a row until the queue is empty.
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
  // The id names the picture but the row counts from 0: souvenir "12" uses spitem_12.png and the
  // texts of row 11.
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
    // The entry is dropped on closing and not on showing, so a popup left open when the screen
    // changes comes up again in the next yard.
    if (!waiting.empty()) waiting.erase(waiting.begin());
    popup->removeFromParent();
    setTreasurePopup();
  });
  close->setPosition(x0, visible.height * 0.37f);
  popup->addChild(close, kZPopupContent);
}

// --- toy placement -----------------------------------------------------------------------------

void Main::setToySpots(int spotType) {
  // Type 0 is the normal yard, which gets no spot buttons; other values outside 1 to 3 are turned
  // away as well.
  if (spotType < 1 || spotType > 3) return;
  engine::ScrollView* yard = yardView();
  if (yard == nullptr) return;
  const float height = engine::Director::instance().visibleSize().height;
  const CsvTable spots = Common::getCSV(masters::ToySpot::kFile);
  for (const std::vector<std::string>& areaRow : Common::getCSV(masters::Area::kFile)) {
    const int areaId = Common::stoi(Common::csvCell(areaRow, masters::Area::kId));
    if (!YardRows::ownsArea(areaId)) continue;
    for (const std::vector<std::string>& spotRow : spots) {
      // A spot is offered only when it lies in the owned area and takes the type of toy being
      // placed. Spots already in use get a button too; checkToySpot() sorts those out on the tap.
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
      // setToy() removes the button by this tag once the spot is taken.
      yard->addChild(button, kZButtons, kTagToySpotBase + spotId);
    }
  }
}

void Main::checkToySpot(int spotId) {
  // Three cases follow: a free spot takes the toy at once, a spot with a cat present asks first,
  // and a spot with only an old toy swaps the two without asking.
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
    // A false from here stops the swap before anything is credited.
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
        // Reached only when the toy was placed, so a failed attempt leaves the popup standing.
        popup->removeFromParent();
      });
}

// Storage comes first: when the placement fails nothing on screen or in the mode has changed, and
// the caller may try again. makeRoom is handed on to clear the spot as part of the same placement.
// After success the yard is locked and left a second later.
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
    // Uses a depth of its own instead of getZOrder(), as the toy is shown like this only until the
    // screen changes.
    yard->addChild(toy, kZToyJustPlaced, kTagToyBase + toyId);
  }
  // The placement is done, so the mode ends here and the next yard opens as a normal one.
  Common::getInstance()->placingSpotType = 0;
  // Keeps taps away during the pause; otherwise another spot or a footer button could be pressed
  // before the return.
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
    // The yard is looked up when the outcome is known and not captured beforehand, so a missing
    // yard is simply skipped.
    if (engine::Node* yard = childByTag(kTagScrollView)) {
      yard->removeChildByTag(kTagToyBase + toyId);
    }
  });
  return true;
}

// The counterpart of resetToy() for a spot with a cat on it. The stay comes from the caller and is
// not measured again, and the cat's sprite goes only after the commit, so a rollback leaves it in
// place.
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

// Used by the back button and by the delayed return after a placement, so both ways out lead to
// the same place.
void Main::setBackToReferer() {
  Navigator::backFromPlacement();
}

// --- store-review prompt -----------------------------------------------------------------------

void Main::setStoreReviewPopup() {
  // Set by either answer, after which the prompt does not come again.
  if (DataControlUD::loadBool("StoreReviewFlag")) return;
  const int launches = DataControlUD::loadInt("AppLaunchCount");
  // Asks on launches 3, 6, 9 and so on. Zero needs its own test because 0 % 3 is 0 as well.
  if (launches == 0 || launches % 3 != 0) return;
  // The yard is built many times in one launch; this flag lets only the first build get past here.
  // The key must be spelled the same wherever it is used.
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
        // Stored before the store is opened, so the answer is kept even if the app does not come
        // back to the front.
        DataControlUD::saveBool("StoreReviewFlag", true);
        NativeBridge::openStore();
        popup->removeFromParent();
      },
      [popup] {
        Sound::playSE("se_cancel");
        DataControlUD::saveBool("StoreReviewFlag", true);
        popup->removeFromParent();
      });
  // Closing is not an answer: StoreReviewFlag stays unset, so the prompt may return at a later
  // third launch.
  engine::Button* close = ScreenFrame::createButton("btn_close.png", [popup] {
    Sound::playSE("se_cancel");
    popup->removeFromParent();
  });
  close->setPosition(x0, visible.height * 0.25f);
  popup->addChild(close, kZPopupContent);
}

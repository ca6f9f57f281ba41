/*
 * Leads a new player through a chain of step methods that draw on one tagged layer, where a tap or
 * a delayed call in one step starts the next. After step 1 has made the layer, a step empties it,
 * rebuilds its screen from the shared builders and the master tables, and gives a callback to the
 * element that leads on. The toy, spot position, food and coins are kept in members, because the
 * nodes of earlier steps are gone when later ones need them. The last tap joins those members with
 * the drawn visit into a seed, and the yard opens only if storing it succeeds.
 */
#include "Tutorial.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Animations.h"
#include "Common.h"
#include "DataControlUD.h"
#include "DigitCounter.h"
#include "Food.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "Popup.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "ShopChild.h"
#include "Sound.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

// Waits in front of a timed change: from placing the toy to step 6, from drawing step 8 to board
// 6, and from drawing step 9 to board 8.
constexpr float kStepFiveSeconds = 1.0f;
constexpr float kStepEightSeconds = 1.0f;
constexpr float kStepNineSeconds = 2.0f;

// Board heights are fractions of the visible height counted from the bottom, so boards on the yard
// copy sit higher than those on the list copies.
constexpr float kYardBoardY = 0.65f;
constexpr float kListBoardY = 0.45f;
constexpr float kFoodScale = 0.5f;
constexpr float kTriangleScale = 2.0f;
constexpr engine::Vec2 kTriangleAt{0.89f, 0.433f};
// Aimed at the first row's button in steps 3, 4 and 7. It is a fixed place on the screen and not
// read from the row, which works because the lists cannot scroll.
constexpr engine::Vec2 kRowButtonPointer{0.88f, 0.66f};
constexpr engine::Vec2 kYesPointer{0.32f, 0.3f};
// One height for each category button, 0.168 apart. The loop in setTutorial2 indexes it from 0 to
// 2, so its bound and this array must change together.
constexpr float kCategoryRowsY[] = {0.76f, 0.592f, 0.424f};

constexpr const char* kNormalName = "Normal dried bonito";
constexpr const char* kGoldenName = "Golden dried bonito";

using ToyMaster = masters::Toy;
using masters::ToySpot;

engine::Size visible() {
  return engine::Director::instance().visibleSize();
}

// Scales each axis by the visible size: on a 640 by 960 screen {0.5, 0.65} becomes (320, 624).
engine::Vec2 at(engine::Vec2 fraction) {
  const engine::Size size = visible();
  return {size.width * fraction.x, size.height * fraction.y};
}

std::string str(long long value) {
  return std::to_string(value);
}

// A master position: x from the left, y from the top of the visible height.
engine::Vec2 masterPoint(const std::string& x, const std::string& yFromTop) {
  // The engine counts y upwards, so the master value is subtracted from the height: 300 from the
  // top of a 960 high screen becomes 660.
  return {Common::stof(x), visible().height - Common::stof(yFromTop)};
}

engine::Vec2 foodSpotPoint() {
  const CsvTable spot = Common::getCSV(masters::FoodSpot::kFile);
  // The first row may be read only when there is one; an empty table sends blank cells through the
  // same conversion.
  if (spot.empty()) return masterPoint("", "");
  return masterPoint(Common::csvCell(spot[0], masters::FoodSpot::kX),
                     Common::csvCell(spot[0], masters::FoodSpot::kYFromTop));
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 anchor,
                          engine::Vec2 position, int z) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite;
}

// A step's own button: one picture for both states, centred at a fraction of the screen.
engine::Button* addButton(engine::Node* stage, const std::string& picture, engine::Vec2 fraction,
                          std::function<void()> onEnded) {
  engine::Button* button = ScreenFrame::createButton(picture, std::move(onEnded));
  button->setPosition(at(fraction));
  stage->addChild(button, kZButtons);
  return button;
}

void addToy(engine::Node* stage, int toyId, engine::Vec2 point, int z) {
  // The bottom-centre anchor makes the point the toy's foot, so toys of different heights stand on
  // the same spot.
  addSprite(stage, "toy/toy_" + str(toyId) + ".png", {0.5f, 0.0f}, point, z);
}

// The list of the shop and food copies: the item list of the menu screens, held still.
engine::ListView* addStillList(engine::Node* stage) {
  engine::ListView* list = ScreenFrame::setList(stage);
  // A drag would move the first row away from the pointer, whose place on the screen is fixed.
  list->setTouchEnabled(false);
  list->setBounceEnabled(false);
  return list;
}

// Replaces what a touch ending on the button does.
void onTap(engine::Button* button, std::function<void()> onEnded) {
  button->addTouchEventListener(
      [onEnded = std::move(onEnded)](engine::Widget*, engine::TouchEventType type) {
        // The listener hears the other phases of a touch too; without this check one tap could run
        // the callback more than once.
        if (type == engine::TouchEventType::Ended) onEnded();
      });
}

// Yes leads on; no takes touches and does nothing, so the popup cannot be closed.
void addYesAndInertNo(engine::ColorLayer* popup, std::function<void()> onYes) {
  Popup::addConfirmButtons(popup, std::move(onYes), nullptr);
}

}  // namespace

Tutorial* Tutorial::create() {
  return ScreenFactory<Tutorial>::create();
}

engine::Scene* Tutorial::createScene() {
  return ScreenFactory<Tutorial>::createScene();
}

Tutorial::~Tutorial() = default;

bool Tutorial::init() {
  if (!engine::Layer::init()) return false;
  // Applied before the music starts, so that playback begins under the player's stored setting.
  Sound::applySoundSetting();
  Sound::playBGM("bgm_main");
  setTutorial1();
  setAD();
  return true;
}

engine::Node* Tutorial::stage() const {
  return childByTag(kTagTutorialStage);
}

engine::Node* Tutorial::emptyStage() {
  // Only the children go. The layer itself lives on, so callbacks that captured its pointer in one
  // step can still use it later, and delays run on the tutorial itself are not stopped by the
  // emptying.
  engine::Node* layer = stage();
  if (layer != nullptr) layer->removeAllChildren();
  return layer;
}

// --- steps -------------------------------------------------------------------------------------

void Tutorial::setTutorial1() {
  // Later steps only empty this layer and fill it again, so it has to exist before any of them; a
  // second call would add another layer under the same tag.
  engine::Layer* layer = engine::Layer::create();
  layer->setContentSize(visible());
  addChild(layer, 0, kTagTutorialStage);
  // Live step 2 lets the second footer button lead on, while food 0 with false shows a set-food
  // button that takes no touches yet.
  setYardStage(layer, 2, 0, false);
  addBoard(layer, "tutorial1.png", kYardBoardY);
  // Lies close to footer button 2, whose centre is at 0.125 + 0.25 = 0.375 of the width.
  setPointer(layer, at({0.39f, 0.2f}), false);
}

void Tutorial::setTutorial2() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  setBGShop(layer);
  setHeader(layer, false);
  setCoins(layer);
  setTitle(layer, "ttl_shop.png");
  for (int i = 0; i < 3; ++i) {
    std::function<void()> onEnded;
    // Only the first category gets a callback; the other two keep an empty function and so lead
    // nowhere.
    if (i == 0) {
      onEnded = [this] {
        Sound::playSE("se_kettei");
        setTutorial3();
      };
    }
    addButton(layer, "btn_list_shop" + str(i + 1) + ".png", {0.5f, kCategoryRowsY[i]},
              std::move(onEnded));
  }
  setCloseButton(layer);
  setPointer(layer, at({0.5f, 0.65f}), true);
}

void Tutorial::setTutorial3() {
  engine::Node* layer = emptyStage();
  if (layer != nullptr) setToyList(layer, false);
}

void Tutorial::setTutorial4() {
  engine::Node* layer = emptyStage();
  if (layer != nullptr) setToyList(layer, true);
}

// Serves both the buying and the placing step. The first toy gets a live buy button in one and a
// place button in the other, and the rows below it carry a disabled buy button in both.
void Tutorial::setToyList(engine::Node* layer, bool placeStep) {
  setBGShop(layer);
  setHeader(layer, false);
  setCoins(layer);
  setTitle(layer, "ttl_shop_1.png");
  // Kept for the buy callback, which takes the board away because the popup is added to this
  // step's screen and does not replace it.
  engine::Button* board =
      addBoard(layer, placeStep ? "tutorial3.png" : "tutorial2.png", kListBoardY);

  engine::ListView* list = addStillList(layer);
  const CsvTable toys = Common::getCSV(masters::Toy::kFile);
  for (std::size_t i = 0; i < toys.size(); ++i) {
    const std::vector<std::string>& toy = toys[i];
    // The id is the table position plus one, counted before any row is skipped, so a toy without a
    // row does not shift the ones after it: with the third left out, the fourth still has id 4.
    const int id = static_cast<int>(i) + 1;
    const std::string& normal = Common::csvCell(toy, ToyMaster::kPriceNormal);
    const std::string& golden = Common::csvCell(toy, ToyMaster::kPriceGolden);
    // A toy with both prices 0 gets no row. The leading row is recognised by i == 0, so the first
    // toy in the table needs a price.
    if (Common::stoi(normal) == 0 && Common::stoi(golden) == 0) continue;
    // The normal price wins when both are set: prices 20 and 5 ask for 20 normal coins, while 0
    // and 5 ask for 5 golden ones.
    const int kind = Common::stoi(normal) != 0 ? kCoinNormal : kCoinGolden;
    const std::string& price = kind == kCoinNormal ? normal : golden;

    engine::Layout* row = ShopChild::createItemRow(ShopChild::pictureOf(kShopToys, id),
                                                   Common::csvCell(toy, ToyMaster::kName),
                                                   Common::csvCell(toy, ToyMaster::kDescription));
    if (placeStep && i == 0) {
      ShopChild::addRowButton(row, "btn_setti.png", [this, id] {
        Sound::playSE("se_kettei");
        chosenToyId = id;
        setTutorial5();
      });
    } else {
      ShopChild::addPrice(row, kind, price);
      std::function<void()> onBuy;
      if (!placeStep && i == 0) {
        // The texts are captured by value because the table they come from is local and gone by
        // the time of the tap.
        onBuy = [this, board, id, kind, name = Common::csvCell(toy, ToyMaster::kName), price] {
          Sound::playSE("se_kettei");
          board->removeFromParent();
          setBuyPopup(id, kind, name, price);
        };
      }
      engine::Button* buy = ShopChild::addRowButton(row, "btn_buy.png", std::move(onBuy));
      // In step 4 this disables each buy button, so the price cannot be taken a second time.
      buy->setEnabled(!placeStep && i == 0);
    }
    list->pushBackItem(row);
  }
  setReturnAndCloseButton(layer);
  setPointer(layer, at(kRowButtonPointer), true);
}

void Tutorial::setBuyPopup(int toyId, int coinKind, const std::string& name,
                           const std::string& price) {
  // One popup shows two contents in turn: the question, then after yes the purchased message with
  // a close button. The pointer moves with it, first to yes and then to close.
  engine::Node* layer = stage();
  const Popup::Content look = ShopChild::pictureOf(kShopToys, toyId);
  const std::string currency = coinKind == kCoinNormal ? kNormalName : kGoldenName;
  Popup::Content question = look;
  question.message = "Do you want to buy【" + name + "】with \"" + currency + "\" x " + price + "?";
  engine::ColorLayer* popup = Popup::create(layer, question, kTagPopup);
  addYesAndInertNo(popup, [this, layer, popup, look, coinKind, name, price] {
    Sound::playSE("se_kounyu");
    // The layer and its touch guard stay; only what is on it changes.
    popup->removeAllChildren();
    Popup::Content purchased = look;
    purchased.message = "You purchased【" + name + "】.";
    Popup::addContent(popup, purchased);
    // The coins are taken at the close and not at yes. Step 4 follows directly and redraws the
    // header, so the balance and the number on screen change together.
    Popup::addCloseButton(popup, [this, coinKind, price] {
      Sound::playSE("se_cancel");
      // Clamped as every balance is: a first toy dearer than the tutorial's coins leaves 0.
      std::int32_t& balance = coinKind == kCoinNormal ? tutorialNormalCoins : tutorialGoldenCoins;
      // Subtracted in 64 bits and clamped before it is narrowed back: 10 coins less a price of 30
      // gives -20, which is kept as 0.
      balance = static_cast<std::int32_t>(
          std::max(0LL, static_cast<long long>(balance) - Common::stoi(price)));
      setTutorial4();
    });
    setPointer(layer, at({0.5f, 0.3f}), true);
  });
  setPointer(layer, at(kYesPointer), true);
}

// Draws a button for each spot row of area 1 and type 1, but only the one with id 1 gets a
// callback. Without such a row no pointer is shown and nothing leads on, so the table has to
// contain it.
void Tutorial::setTutorial5() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  setYardStage(layer, 0, 0, false);
  bool spotOne = false;
  engine::Vec2 pointer;
  for (const std::vector<std::string>& spot : Common::getCSV(masters::ToySpot::kFile)) {
    if (Common::stoi(Common::csvCell(spot, ToySpot::kAreaId)) != 1 ||
        Common::stoi(Common::csvCell(spot, ToySpot::kSpotType)) != 1) {
      continue;
    }
    const int id = Common::stoi(Common::csvCell(spot, ToySpot::kId));
    const engine::Vec2 p =
        masterPoint(Common::csvCell(spot, ToySpot::kX), Common::csvCell(spot, ToySpot::kYFromTop));
    std::function<void()> onEnded;
    if (id == 1) {
      spotOne = true;
      // 10 to the right of the spot and 40 below it: a spot at (300, 500) puts the pointer at
      // (310, 460).
      pointer = {p.x + 10, p.y - 40};
      onEnded = [this, layer, p] {
        Sound::playSE("se_setti");
        // Steps 6, 8 and 9 stand the toy here again without reading the spot table, and step 9
        // puts the cat at the same point.
        chosenSpotPosition = p;
        // Removed at once, so the toy is placed once.
        layer->removeChildByTag(kTagToySpotBase + 1);
        addToy(layer, chosenToyId, p, kZToyJustPlaced);
        // Runs on the tutorial and not on a node of the stage, so it does not depend on what
        // happens to the stage's children in the meantime.
        runAction(engine::Sequence::create(engine::Delay::create(kStepFiveSeconds),
                                           engine::Call::create([this] { setTutorial6(); })));
      };
    }
    engine::Button* button = ScreenFrame::createButton("btn_space.png", std::move(onEnded));
    button->setAnchorPoint(0.5f, 0.0f);
    button->setPosition(p);
    // The tag is the base plus the spot's id, which is how the tap above finds the button of spot
    // 1 to remove it.
    layer->addChild(button, kZButtons, kTagToySpotBase + id);
  }
  if (spotOne) setPointer(layer, pointer, true);
}

void Tutorial::setTutorial6() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  // The one yard step that passes true: the set-food button already seen in steps 1 and 5 now
  // takes touches and opens step 7.
  setYardStage(layer, 0, 0, true);
  addToy(layer, chosenToyId, chosenSpotPosition, kZToyJustPlaced);
  addBoard(layer, "tutorial4.png", kYardBoardY);
  const engine::Vec2 food = foodSpotPoint();
  setPointer(layer, {food.x + 10, food.y - 60}, true);
}

void Tutorial::setTutorial7() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  setBGShop(layer);
  setHeader(layer, false);
  setCoins(layer);
  setTitle(layer, "ttl_food_setti.png");
  engine::Button* board = addBoard(layer, "tutorial5.png", kListBoardY);

  engine::ListView* list = addStillList(layer);
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  for (std::size_t i = 0; i < foods.size(); ++i) {
    const int id = static_cast<int>(i) + 1;
    std::function<void()> onPlace;
    if (i == 0) {
      // Captures the board so that it is gone before the question is shown over the list.
      onPlace = [this, board, id] {
        Sound::playSE("se_kettei");
        board->removeFromParent();
        setPlacePopup(id);
      };
    }
    // Nothing is bought here: every stock shows 0 and the first food is placed without one.
    const Food::Row row =
        Food::createRow(foods, static_cast<int>(i), "0", 18, nullptr, std::move(onPlace));
    // A row may come without a buy button, hence the null check; the place button is expected in
    // each row.
    if (row.buy != nullptr) row.buy->setEnabled(false);
    row.place->setEnabled(i == 0);
    list->pushBackItem(row.item);
  }
  setCloseButton(layer);
  setPointer(layer, at(kRowButtonPointer), true);
}

void Tutorial::setPlacePopup(int foodId) {
  engine::Node* layer = stage();
  engine::ColorLayer* popup = Popup::create(
      layer,
      {"food/food" + str(foodId) + ".png", kFoodScale, "Do you want to place this lucky cat?"},
      kTagPopup);
  // Yes remembers the food and moves on without closing the popup, which was made on the stage
  // that step 8 empties.
  addYesAndInertNo(popup, [this, foodId] {
    Sound::playSE("se_setti");
    chosenFoodId = foodId;
    setTutorial8();
  });
  setPointer(layer, at(kYesPointer), true);
}

void Tutorial::setTutorial8() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  // Passing the chosen food draws its picture in place of the set-food button, and false keeps it
  // from taking touches.
  setYardStage(layer, 0, chosenFoodId, false);
  addToy(layer, chosenToyId, chosenSpotPosition, kZToyJustPlaced);

  // The yard with toy and food is shown alone for a second. Board 6 then appears, its tap swaps it
  // for board 7, and board 7's tap starts the cover.
  runAction(engine::Sequence::create(
      engine::Delay::create(kStepEightSeconds), engine::Call::create([this, layer] {
        engine::Button* six = addBoard(layer, "tutorial6.png", kYardBoardY);
        // The callback is attached after the board is made because it needs the board's own
        // pointer to remove it.
        onTap(six, [this, layer, six] {
          Sound::playSE("se_kettei");
          six->removeFromParent();
          addBoard(layer, "tutorial7.png", kYardBoardY, [this, layer] { startWhiteCover(layer); });
        });
        // Added once with board 6 and left in place for board 7, which brings none of its own.
        addTriangle(layer);
      })));
}

void Tutorial::startWhiteCover(engine::Node* layer) {
  Sound::playSE("se_kettei");
  // Each tap adds a cover with its own call; step 9's emptying takes them all, calls included.
  engine::Sprite* cover =
      addSprite(layer, "white.png", {0.5f, 1.0f}, at({0.5f, 1.0f}), kZWhiteCover);
  // Starts invisible and is brought in by the action; the sequence calls step 9 only after that
  // action has ended, so the yard is exchanged behind the white picture.
  cover->setOpacity(0);
  cover->runAction(engine::Sequence::create(Animations::timeTravelStartAction(),
                                            engine::Call::create([this] { setTutorial9(); })));
}

void Tutorial::setTutorial9() {
  engine::Node* layer = emptyStage();
  if (layer == nullptr) return;
  // Emptying the stage took away the cover that had just come in, so a new one stands in its place
  // and clears to show the changed yard.
  engine::Sprite* cover =
      addSprite(layer, "white.png", {0.5f, 1.0f}, at({0.5f, 1.0f}), kZWhiteCover);
  cover->runAction(Animations::timeTravelEndAction());
  setYardStage(layer, 0, chosenFoodId, false);

  // Drawn once and used both for the cat on screen and for the seed, so the cat that gets stored
  // is the one the player saw.
  const std::optional<TutorialSeed::Visit> visit =
      TutorialSeed::drawVisit(chosenToyId, chosenFoodId);
  // When no visit could be drawn the yard stays without a cat, and board 8 still comes.
  if (visit) {
    engine::Sprite* cat = addSprite(layer, "anime/chara" + visit->charaId + "_eat1.png",
                                    {0.5f, 0.0f}, chosenSpotPosition, kZButtons);
    cat->runAction(Animations::charaAction(Common::stoi(visit->charaId)));
  }
  // After the cat, so that the toy is drawn over it where the two overlap.
  addToy(layer, chosenToyId, chosenSpotPosition, kZButtons);

  // A plain value taken out of the optional, so the delayed call and the board's tap each hold
  // their own copy after this method has returned.
  const TutorialSeed::Visit chosen = visit.value_or(TutorialSeed::Visit{});
  runAction(engine::Sequence::create(
      engine::Delay::create(kStepNineSeconds), engine::Call::create([this, layer, chosen] {
        addBoard(layer, "tutorial8.png", kYardBoardY, [this, chosen] {
          Sound::playSE("se_kettei");
          finish(chosen);
        });
        addTriangle(layer);
      })));
}

void Tutorial::finish(const TutorialSeed::Visit& visit) {
  TutorialSeed::Seed seed;
  seed.toyId = chosenToyId;
  seed.foodId = chosenFoodId;
  seed.visit = visit;
  // What is left after the purchase in step 3, so the price paid there carries over into the
  // stored balances.
  seed.normalCoins = tutorialNormalCoins;
  seed.goldenCoins = tutorialGoldenCoins;
  // The yard opens only on what is stored; otherwise board 8 stays for another tap.
  if (!TutorialSeed::store(seed, engine::WallClock::now())) return;
  Navigator::open(Screen::kYard);
}

engine::Button* Tutorial::addBoard(engine::Node* layer, const std::string& picture, float y,
                                   std::function<void()> onEnded) {
  // A board is a button made of its whole picture, centred across the screen. The pointer is
  // returned so that a caller can remove the board or attach a callback later.
  return addButton(layer, picture, {0.5f, y}, std::move(onEnded));
}

void Tutorial::addTriangle(engine::Node* layer) {
  // Placed on the screen and not relative to a board, which suits the callers in steps 8 and 9
  // because their boards share one height.
  engine::Sprite* triangle =
      addSprite(layer, "triangle.png", {0.5f, 0.5f}, at(kTriangleAt), kZBadge);
  triangle->setScale(kTriangleScale);
  triangle->runAction(Animations::triangleAction());
}

// --- stage builders ----------------------------------------------------------------------------

void Tutorial::setAD() {
  ScreenFrame::setAD(this, kTagAdFrame);
}

void Tutorial::setBGMain(engine::Node* layer) {
  // Anchored at its left middle, so a picture wider than the screen shows its left part and any
  // extra height is shared between top and bottom.
  addSprite(layer, "background.png", {0.0f, 0.5f}, {0, visible().height * 0.5f}, kZBackground);
}

void Tutorial::setBGShop(engine::Node* layer) {
  ScreenFrame::setBG(layer);
}

void Tutorial::setHeader(engine::Node* layer, bool yardButtons) {
  engine::Sprite* header =
      addSprite(layer, "header_main.png", {0.5f, 0.5f}, at({0.39f, 0.965f}), kZHeader);
  // setCoins finds the header through this tag.
  header->setTag(kTagHeader);
  const engine::Size size = header->contentSize();
  // Buttons are placed in fractions of the header's own size. Values above 1 lie beyond its right
  // edge: on a header 400 wide, 1.085 and 1.23 give 434 and 492.
  const auto addToHeader = [header, size](engine::Button* button, float x) {
    button->setPosition(size.width * x, size.height * 0.5f);
    header->addChild(button, kZButtons);
    return button;
  };
  addToHeader(ScreenFrame::createButton("btn_kakinplus.png", nullptr), 0.86f);
  if (!yardButtons) return;
  addToHeader(ScreenFrame::createButton("btn_camera_off.png", "btn_camera_on.png", nullptr),
              1.085f);
  engine::Button* sound = addToHeader(
      ScreenFrame::createButton("btn_sound_on.png", "btn_sound_off.png", nullptr), 1.23f);
  // The stored flag means sound off, so it is negated to get the brightness. After that the button
  // takes its look from what each toggle returns.
  sound->setBright(!DataControlUD::loadBool("SoundOffFlag"));
  sound->addTouchEventListener([sound](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) sound->setBright(Sound::toggleSoundSetting());
  });
}

void Tutorial::setCoins(engine::Node* layer) {
  // The digits become children of the header and go with it at the next emptying, so a step that
  // draws a new header has to call this again. Without a header nothing is drawn.
  engine::Node* header = layer->childByTag(kTagHeader);
  if (header == nullptr) return;
  const engine::Size size = header->contentSize();
  DigitCounter::addNumber(header, tutorialNormalCoins, {size.width * 0.34f, size.height * 0.5f},
                          {"number/number%c.png", ScreenFrame::kPitch, 1, kZCoinDigits});
  DigitCounter::addNumber(header, tutorialGoldenCoins, {size.width * 0.7f, size.height * 0.5f},
                          {"number/spnumber%c.png", ScreenFrame::kPitch, 1, kZCoinDigits});
}

void Tutorial::setMenu(engine::Node* layer, int liveStep) {
  for (int i = 0; i < 4; ++i) {
    std::function<void()> onEnded;
    // The index starts at 0, so 1 is the second button, the one with picture btn_footer_2.png.
    if (i == 1 && liveStep == 2) {
      onEnded = [this] {
        Sound::playSE("se_kettei");
        setTutorial2();
      };
    }
    // Four equal columns with a button at the centre of each: 0.125, 0.375, 0.625 and 0.875 of the
    // width.
    engine::Button* button = ScreenFrame::addFooterButton(
        layer, "btn_footer_" + str(i + 1) + ".png", {0.125f + 0.25f * static_cast<float>(i), 0.14f},
        std::move(onEnded));
    button->setTag(kTagFooterFirst + i);
  }
}

void Tutorial::setFood(engine::Node* layer, int foodId, bool enabled) {
  // Either of the two may stand at the food spot, so both tags are cleared first and a repeated
  // call does not leave two buttons there.
  layer->removeChildByTag(kTagFood);
  layer->removeChildByTag(kTagFoodSpotButton);
  const engine::Vec2 point = foodSpotPoint();
  if (foodId != 0) {
    engine::Button* food = ScreenFrame::createButton("food/food" + str(foodId) + ".png", nullptr);
    food->setScale(kFoodScale);
    food->setAnchorPoint(0.5f, 0.0f);
    food->setPosition(point);
    food->setEnabled(enabled);
    layer->addChild(food, kZButtons, kTagFood);
    return;
  }
  engine::Button* button = ScreenFrame::createButton("btn_food_setti.png", [this] {
    Sound::playSE("se_kettei");
    setTutorial7();
  });
  button->setAnchorPoint(0.5f, 0.0f);
  button->setPosition(point);
  button->setEnabled(enabled);
  layer->addChild(button, kZButtons, kTagFoodSpotButton);
  const engine::Size size = button->contentSize();
  // The plus is a child of the button and is placed in its coordinates: on a button 100 by 80 it
  // sits at (50, 60).
  engine::Sprite* plus = addSprite(button, "btn_food_setti_plus.png", {0.5f, 0.5f},
                                   {size.width * 0.5f, size.height * 0.75f}, kZBadge);
  plus->runAction(Animations::foodPlusIconAction());
}

void Tutorial::setYardStage(engine::Node* stage, int liveStep, int foodId, bool foodEnabled) {
  setBGMain(stage);
  // Has to come before setCoins, which looks the header up on the stage.
  setHeader(stage, true);
  setCoins(stage);
  setMenu(stage, liveStep);
  setFood(stage, foodId, foodEnabled);
}

void Tutorial::setPointer(engine::Node* layer, engine::Vec2 point, bool upper) {
  // Popups change the target without emptying the stage, so the old pointer is taken away here
  // before the new one is added.
  layer->removeChildByTag(kTagTutorialPointer);
  engine::Sprite* pointer =
      engine::Sprite::create(upper ? "yajirushi_upper.png" : "yajirushi_lower.png");
  pointer->setAnchorPoint(0.5f, 0.5f);
  pointer->setPosition(point);
  layer->addChild(pointer, kZCameraButtons, kTagTutorialPointer);
  pointer->runAction(Animations::pointerAction());
}

void Tutorial::setTitle(engine::Node* layer, const std::string& picture) {
  addSprite(layer, picture, {0.5f, 0.5f}, at({0.5f, 0.885f}), kZHeader);
}

void Tutorial::setCloseButton(engine::Node* layer) {
  ScreenFrame::addFooterButton(layer, "btn_footer_close.png", {0.5f, 0.12f}, nullptr);
}

void Tutorial::setReturnAndCloseButton(engine::Node* layer) {
  // Neither button gets a callback, so the steps can only run forwards.
  ScreenFrame::addFooterButton(layer, "btn_footer_back.png", {0.25f, 0.12f}, nullptr);
  ScreenFrame::addFooterButton(layer, "btn_footer_closemini.png", {0.75f, 0.12f}, nullptr);
}

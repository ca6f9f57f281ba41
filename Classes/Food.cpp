/*
 * Builds the list of foods from the master table and the stored stock, and carries out the two
 * deals it offers: buying units with coins and placing one unit on the food spot. A row's button
 * leads to a popup, and confirming there runs setDeal or setFood, which each group their writes in
 * one transaction. A food's id is its master row index plus one, and the methods convert between
 * the two. The stock is read while the list is built, so a purchase shows only once the result
 * popup has rebuilt the screen; a placement leaves for the yard instead.
 */
#include "Food.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "Common.h"
#include "DataControlSQL.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "Popup.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

using FoodMaster = masters::Food;

constexpr float kPictureScale = 0.5f;
// Fraction of the row width at which the price and the place button end; the buy button is
// measured back from the same edge.
constexpr float kPriceRight = 0.965f;
constexpr float kButtonGap = 8;
constexpr const char* kNormalName = "Normal dried bonito";
constexpr const char* kGoldenName = "Golden dried bonito";

std::string str(long long value) {
  return std::to_string(value);
}

std::string picture(int foodId) {
  return "food/food" + str(foodId) + ".png";
}

// A food with neither price counts as unlimited. This one test decides that its stock is not
// looked up, that the endless mark replaces the digits and that no buy button is made.
bool unlimited(const CsvTable& foods, int row) {
  return Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceNormal)) == 0 &&
         Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceGolden)) == 0;
}

// The stock as the row shows it: the stored number, "0" without a row (or on a failed select).
std::string stockText(int foodId) {
  const SqlRows rows = DataControlSQL::getInstance()->selectData("food", "id = " + str(foodId));
  if (rows.empty()) return "0";
  return str(DataControlSQL::valueOf(rows[0], "number"));
}

// Ends every visit still to come or in progress whose pattern does not accept the food; a visit
// in progress is credited up to now once its clearing is stored.
void sendAwayCharas(int foodId, std::time_t now) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const SqlRows toys = db->selectData("toy", "spot_id > 0 and chara_id > 0 and anime_id > 0");
  if (toys.empty()) return;
  const CsvTable anime = Common::getCSV(masters::Anime::kFile);
  for (const SqlRow& toy : toys) {
    const std::time_t a = DataControlSQL::valueOf(toy, "appearance_time");
    const std::time_t d = DataControlSQL::valueOf(toy, "disappearance_time");
    // A visit already over is left alone here, neither cleared nor credited. One that ends exactly
    // now still counts as in progress.
    if (now > d) continue;
    const int animeId = DataControlSQL::valueOf(toy, "anime_id");
    // Anime ids start at 1 and table rows at 0. The select's anime_id > 0 keeps this index from
    // going below 0.
    if (Common::acceptsFood(Common::csvField(anime, animeId - 1, masters::Anime::kFoodFilter),
                            foodId))
      continue;
    // Each cat's clearing and credit are one deal inside the placement's: a cat whose either
    // write fails stays, neither paid nor sent away.
    db->runTransaction([&] {
      // Ids and times are zeroed together, so no old arrival or leave time stays behind on the
      // emptied spot. The values needed for the credit come from the toy row selected earlier,
      // which this update does not change.
      if (!db->updateData("toy",
                          "chara_id = 0, anime_id = 0, appearance_time = 0, disappearance_time = 0",
                          "spot_id = " + str(DataControlSQL::valueOf(toy, "spot_id")))) {
        return false;
      }
      // A cat that has not arrived yet loses its visit without credit; returning true keeps the
      // clearing.
      if (now < a) return true;
      const int charaId = DataControlSQL::valueOf(toy, "chara_id");
      // Seconds stayed so far: an arrival at 1000 with now at 1600 gives 600. Visits past their
      // leave time were skipped above, so the stay never exceeds the planned visit.
      const int stay = static_cast<int>(now - a);
      return Common::getInstance()->creditVisit(charaId, animeId, stay);
    });
  }
}

}  // namespace

Food* Food::create() {
  return ScreenFactory<Food>::create();
}

engine::Scene* Food::createScene() {
  return ScreenFactory<Food>::createScene();
}

Food::~Food() = default;

bool Food::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  return true;
}

void Food::setBG() {
  ScreenFrame::setBG(this);
}

void Food::setHeader() {
  ScreenFrame::Header header;
  header.title = "ttl_food_setti.png";
  header.purchaseReferer = kPurchaseFromFood;
  ScreenFrame::setHeader(this, header);
}

void Food::setCoins() {
  ScreenFrame::setCoins(this);
}

void Food::setList() {
  engine::ListView* list = ScreenFrame::setList(this);
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  for (std::size_t i = 0; i < foods.size(); ++i) {
    const int row = static_cast<int>(i);
    // The id is derived from the position, not read from the master, so the master's rows must
    // stay in id order without gaps.
    const int id = row + 1;
    // An unlimited food gets a count of 1 so that it passes the zero check in
    // setSetConfirmationPopup without having any stock.
    const std::string count = unlimited(foods, row) ? "1" : stockText(id);
    const int units = Common::stoi(count);
    // The place action keeps the count as it was when the row was drawn, and setFood writes that
    // count less one without reading the stock again. The list must therefore be rebuilt after any
    // change of stock, as the result popup does after a purchase.
    const Row drawn = createRow(
        foods, row, count, 20,
        [this, id] {
          Sound::playSE("se_kettei");
          setBuyConfirmationPopup(id);
        },
        [this, id, units] {
          Sound::playSE("se_kettei");
          setSetConfirmationPopup(id, units);
        });
    list->pushBackItem(drawn.item);
  }
}

Food::Row Food::createRow(const CsvTable& foods, int row, const std::string& stock, float nameSize,
                          std::function<void()> onBuy, std::function<void()> onPlace) {
  const int id = row + 1;
  Row drawn;
  engine::Layout* item = ScreenFrame::createOneItemRow();
  drawn.item = item;
  const float w = item->contentSize().width;
  const float h = item->contentSize().height;
  const bool isUnlimited = unlimited(foods, row);

  engine::Sprite* food = engine::Sprite::create(picture(id));
  food->setScale(kPictureScale);
  food->setAnchorPoint(0.5f, 0.5f);
  food->setPosition(0.15f * w, 0.5f * h);
  item->addChild(food, kZListRowContent);

  engine::Label* name =
      ScreenFrame::createLabel(Common::csvField(foods, row, FoodMaster::kName), nameSize);
  name->setAnchorPoint(0.0f, 0.5f);
  name->setPosition(0.27f * w, 0.7f * h);
  item->addChild(name, kZListRowContent);

  engine::Label* description =
      ScreenFrame::createLabel(Common::csvField(foods, row, FoodMaster::kDescription), 18);
  description->setMaxLineWidth(row == 0 ? 300 : 170);
  description->setLineHeight(20);
  // Anchoring the top edge makes a wrapped description grow downwards, away from the name above
  // it.
  description->setAnchorPoint(0.0f, 1.0f);
  description->setPosition(0.27f * w, 0.57f * h);
  item->addChild(description, kZListRowContent);

  engine::Sprite* mark = engine::Sprite::create("food_shoji.png");
  mark->setAnchorPoint(0.5f, 0.5f);
  mark->setPosition(0.08f * w, 0.18f * h);
  item->addChild(mark, kZListRowContent);

  const engine::Vec2 stockAt{0.27f * w, 0.18f * h};
  if (isUnlimited) {
    engine::Sprite* endless = engine::Sprite::create("mugen.png");
    // Right-aligned like the digits in the other branch, so the mark and a stock number end at the
    // same x.
    endless->setAnchorPoint(1.0f, 0.5f);
    endless->setPosition(stockAt);
    item->addChild(endless, kZListRowContent);
  } else {
    DigitCounter::addText(item, stock, stockAt,
                          {"number/number%c.png", ScreenFrame::kPitch, 1, kZListRowContent});
  }

  const engine::Vec2 priceAt{kPriceRight * w, 0.78f * h};
  // When both prices are set, the normal one wins. setBuyConfirmationPopup and setDeal follow the
  // same order, so the price shown is the one charged; change all three together.
  const bool normalPrice =
      Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceNormal)) != 0;
  const bool goldenPrice =
      Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceGolden)) != 0;
  if (normalPrice || goldenPrice) {
    engine::Sprite* icon =
        engine::Sprite::create(normalPrice ? "icon_buy_nomal.png" : "icon_buy_special.png");
    icon->setAnchorPoint(1.0f, 0.5f);
    icon->setPosition(priceAt);
    item->addChild(icon, kZListRowContent);
    DigitCounter::addText(
        item,
        Common::csvField(foods, row,
                         normalPrice ? FoodMaster::kPriceNormal : FoodMaster::kPriceGolden),
        priceAt,
        {normalPrice ? "number/number%c.png" : "number/spnumber%c.png", ScreenFrame::kPitch, 1,
         kZListRowContent});
  }

  if (!isUnlimited) {
    engine::Button* buy = ScreenFrame::createButton("btn_buy.png", std::move(onBuy));
    buy->setAnchorPoint(1.0f, 0.5f);
    // The buy button ends one button width and the gap left of the place button's right edge. In a
    // row 600 wide with buttons 100 wide, place ends at 579 and buy at 579 - 108 = 471. The gap
    // comes out as kButtonGap only while both pictures are equally wide, because the buy button's
    // own width is used.
    buy->setPosition(kPriceRight * w - (buy->contentSize().width + kButtonGap), 0.31f * h);
    item->addChild(buy, kZButtons);
    drawn.buy = buy;
  }

  engine::Button* place = ScreenFrame::createButton("btn_setti.png", std::move(onPlace));
  place->setAnchorPoint(1.0f, 0.5f);
  place->setPosition(kPriceRight * w, 0.31f * h);
  item->addChild(place, kZButtons);
  drawn.place = place;
  return drawn;
}

void Food::setCloseButton() {
  ScreenFrame::setCloseButton(this);
}

void Food::setAD() {
  ScreenFrame::setAD(this);
}

void Food::setBuyConfirmationPopup(int foodId) {
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  const int row = foodId - 1;
  const std::string& name = Common::csvField(foods, row, FoodMaster::kName);
  const std::string& normal = Common::csvField(foods, row, FoodMaster::kPriceNormal);
  const std::string& golden = Common::csvField(foods, row, FoodMaster::kPriceGolden);
  const Common* common = Common::getInstance();
  std::string currency;
  std::string amount;
  if (Common::stoi(normal) != 0) {
    // Only a price above the balance is refused: a price of 30 passes with exactly 30 coins. The
    // shortage message then takes the place of the confirmation.
    if (Common::stoi(normal) > common->normalCoins) return setResultPopup(2, foodId);
    currency = kNormalName;
    amount = normal;
  } else if (Common::stoi(golden) != 0) {
    if (Common::stoi(golden) > common->goldenCoins) return setResultPopup(2, foodId);
    currency = kGoldenName;
    amount = golden;
  } else {
    // A food without a price cannot be bought, so no popup opens.
    return;
  }
  const std::string message =
      "Do you want to buy【" + name + "】with \"" + currency + "\" x " + amount + "?";
  engine::ColorLayer* popup =
      Popup::create(this, {picture(foodId), kPictureScale, message}, kTagPopup);
  Popup::addConfirmButtons(popup, [this, popup, foodId] {
    Sound::playSE("se_kounyu");
    // The confirmation goes before the deal is tried, so it is gone whether or not the purchase
    // succeeds, and the result popup can take over its tag.
    popup->removeFromParent();
    // A purchase is reported only once its stock is stored; a failed write leaves the screen
    // as it was.
    if (setDeal(foodId)) setResultPopup(1, foodId);
  });
}

bool Food::setDeal(int foodId) {
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  const int row = foodId - 1;
  const int normal = Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceNormal));
  // Any food without a normal price is charged in golden coins. One with neither price would be
  // stocked for 0 coins, but setBuyConfirmationPopup turns it away before this point.
  const int kind = normal != 0 ? kCoinNormal : kCoinGolden;
  const int price =
      normal != 0 ? normal : Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceGolden));
  const std::string& unitsText = Common::csvField(foods, row, FoodMaster::kUnitsPerPurchase);

  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string condition = "id = " + str(foodId);
  // The stock and its price in one deal: units are never had unpaid, nor paid for and missing.
  return db->runTransaction([&] {
    const SqlRows stock = db->selectData("food", condition);
    bool stored = false;
    // A food never bought may have no row, which the list shows as "0"; an update would then have
    // nothing to change, so the first purchase inserts the row.
    if (!stock.empty()) {
      const long long old = DataControlSQL::valueOf(stock[0], "number");
      // With 3 in stock and 5 units per purchase the row is set to 8. The old number is held as
      // long long, so the sum is formed in that width.
      stored = db->updateData("food", "number = " + str(Common::stoi(unitsText) + old), condition);
    } else {
      stored = db->insertData("food", "id, number", str(foodId) + ", " + unitsText);
    }
    // The coins are touched only if the stock write succeeded. If taking them fails, the false
    // result drops the new stock as well.
    return stored && Common::getInstance()->updateCoin(kind, price, false);
  });
}

void Food::setResultPopup(int kind, int foodId) {
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  const int row = foodId - 1;
  std::string message;
  if (kind == 1) {
    message = "You purchased【" + Common::csvField(foods, row, FoodMaster::kName) + "】.";
  } else {
    // Names the currency by the same rule that picked the price, so the message speaks of the coin
    // that was short.
    const bool normal = Common::stoi(Common::csvField(foods, row, FoodMaster::kPriceNormal)) != 0;
    message = std::string(normal ? kNormalName : kGoldenName) + " is running short.";
  }
  Popup::showResult(this, {picture(foodId), kPictureScale, message}, &Food::createScene, kTagPopup);
}

void Food::setSetConfirmationPopup(int foodId, int count) {
  if (count == 0) {
    Popup::showResult(
        this, {picture(foodId), kPictureScale, "To put the lucky cat, you need to buy it first."},
        &Food::createScene, kTagPopup);
    return;
  }
  Popup::showConfirmation(
      this, {picture(foodId), kPictureScale, "Do you want to place this lucky cat?"},
      [this, foodId, count] {
        Sound::playSE("se_setti");
        setFood(foodId, count);
      },
      kTagPopup);
}

bool Food::setFood(int foodId, int count) {
  const std::time_t now = engine::WallClock::now();
  const CsvTable foods = Common::getCSV(masters::Food::kFile);
  // The master holds minutes and the expiry is in seconds; 60LL makes the product long long. A
  // food of 180 minutes lasts 10800 seconds.
  const long long duration =
      Common::stoi(Common::csvField(foods, foodId - 1, FoodMaster::kDurationMinutes)) * 60LL;
  DataControlSQL* db = DataControlSQL::getInstance();

  // Without the spot's row there is nowhere to put the food: nothing is placed or taken.
  const SqlRows spot = db->selectData("food_spot", "food_id >= 0");
  if (spot.empty()) return false;
  // The old food must be read before the transaction overwrites it, since it decides whether
  // visits are sent away.
  const int oldFood = DataControlSQL::valueOf(spot[0], "food_id");
  const bool changes = oldFood != foodId;

  // One deal: the unit is taken only with the food out, so a failure anywhere leaves the spot,
  // the stock and the visits as they were and a retry starts from the same state.
  const bool stored = db->runTransaction([&] {
    // An invader that left before this food came out never met it: its row goes first, or the
    // yard about to open would end the new food at that leave time.
    if (!db->deleteData("invasion", "disappearance_time < " + str(now))) return false;
    // The condition also matches a spot whose food_id is 0. The expiry is counted from now, so
    // whatever time the previous food had left is lost: 180 minutes placed at 1000 run out at
    // 11800.
    if (!db->updateData("food_spot",
                        "food_id = " + str(foodId) + ", expiration_time = " + str(now + duration),
                        "food_id >= 0")) {
      return false;
    }
    // Writes the count handed in less one, so 3 becomes 2. The count must be at least 1, which the
    // zero check in setSetConfirmationPopup ensures.
    if (!db->updateData("food", "number = " + str(count - 1L), "id = " + str(foodId))) {
      return false;
    }
    // Placing the same food again renews its expiry and uses a unit but leaves the visits alone.
    // sendAwayCharas returns nothing, so a cat that could not be cleared does not undo the
    // placement.
    if (changes) sendAwayCharas(foodId, now);
    return true;
  });
  if (!stored) return false;
  // The shared state is reset only after the deal is stored, so that a failed placement leaves it
  // untouched, and before the yard opens, so that the yard starts from the reset values.
  Common::getInstance()->currentInvasion.clear();
  Common::getInstance()->placingSpotType = 0;
  Navigator::open(Screen::kYard);
  return true;
}

/*
 * Lists the items of the current shop category and carries a purchase from the tap to the
 * database. setList gives each row a button that passes on only the item's id;
 * setBuyConfirmationPopup checks and asks, setDeal stores, and setResultPopup reports and leads to
 * a fresh scene, which is how the list and balances get redrawn. Common's shopCategory has to be
 * set before the screen is created, because init already picks the title, the master and the table
 * by it. An item's id is its position in the master counted from 1, so row and id differ by one
 * throughout.
 */
#include "ShopChild.h"

#include <functional>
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
#include "ToyPutAway.h"
#include "engine/app/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

// Every sold master opens with the same columns; the rest are read through their own master.
using Item = masters::ShopItem;

// The exchange master's two rows: golden coins for normal ones, and the other way round.
constexpr int kExchangeToNormal = 1;
// Also the highest exchange id that setList offers; pictureOf knows just these two pictures as
// well.
constexpr int kExchangeToGolden = 2;

// The picture scale is a plain factor and kFooterY a fraction of the screen's height. The others
// are fractions of the row's own width or height, so a row's content keeps its arrangement when
// the row's size changes.
constexpr float kToyPictureScale = 1.8f;
constexpr float kPictureX = 0.15f;
constexpr float kTextX = 0.28f;
constexpr float kNameY = 0.79f;
constexpr float kDescriptionY = 0.55f;
constexpr float kRightEdge = 0.965f;
constexpr float kPriceY = 0.78f;
constexpr float kButtonY = 0.31f;
constexpr float kPurchasedX = 0.035f;
constexpr float kPurchasedY = 0.11f;
constexpr float kFooterY = 0.12f;

constexpr const char* kNormalName = "Normal dried bonito";
constexpr const char* kGoldenName = "Golden dried bonito";

std::string str(long long value) {
  return std::to_string(value);
}

int category() {
  return Common::getInstance()->shopCategory;
}

// The master of a category, and the table of what is owned (none for the exchange).
std::string masterOf(int shopCategory) {
  switch (shopCategory) {
    case kShopToys:
      return masters::Toy::kFile;
    case kShopAreas:
      return masters::Area::kFile;
    case kShopExchange:
      return masters::Exchange::kFile;
    default:
      return "";
  }
}
std::string tableOf(int shopCategory) {
  // The master's file name doubles as the name of the database table. It therefore has to match
  // the table names \"toy\" and \"area\" that setDeal writes to, or bought items would not show as
  // owned.
  return shopCategory == kShopExchange ? "" : masterOf(shopCategory);
}

// A number of coins of one kind as the master writes it; kind 0 when there is none.
struct Coins {
  // The text is what rows and messages show, taken unchanged from the master; the amount is the
  // same field as a number, for comparing and booking.
  int kind = 0;
  std::string text;
  int amount = 0;
};

// Coins of the first of two columns that is not 0 (normal coins first).
Coins firstOf(const CsvTable& master, int row, std::size_t normalColumn, std::size_t goldenColumn) {
  // With \"0\" and \"30\" in the two columns the result is 30 golden coins; with \"500\" and
  // \"30\" it is 500 normal coins and the golden column is ignored. Two zeros give kind 0, which
  // callers must test before using the rest.
  const std::string& normal = Common::csvField(master, row, normalColumn);
  if (Common::stoi(normal) != 0) return {kCoinNormal, normal, Common::stoi(normal)};
  const std::string& golden = Common::csvField(master, row, goldenColumn);
  if (Common::stoi(golden) != 0) return {kCoinGolden, golden, Common::stoi(golden)};
  return {};
}

// What an item costs: its normal-coin price when it has one, else its golden-coin price.
Coins priceOf(const CsvTable& master, int itemId) {
  // Item 3 is read from row 2. Inserting or reordering master rows would therefore change which
  // item an id already stored in the database stands for.
  return firstOf(master, itemId - 1, Item::kPriceNormal, Item::kPriceGolden);
}

// What an exchange pays out, by the same rule.
Coins receiveOf(const CsvTable& master, int itemId) {
  return firstOf(master, itemId - 1, masters::Exchange::kAmountNormal,
                 masters::Exchange::kAmountGolden);
}

// Every kind but kCoinNormal is named golden, kind 0 included, so a missing price has to be turned
// away before this is called.
const char* coinName(int kind) {
  return kind == kCoinNormal ? kNormalName : kGoldenName;
}

bool affordable(const Coins& price) {
  const Common* common = Common::getInstance();
  // A balance equal to the price is enough: 300 coins buy an item that costs 300. Kind 0 would be
  // compared with the golden balance, which is why the purchase path rejects it first.
  return price.amount <= (price.kind == kCoinNormal ? common->normalCoins : common->goldenCoins);
}

// Fills *out with the row of an owned toy or area; false when the item is not owned.
bool ownedRow(const std::string& table, int itemId, SqlRow* out) {
  const SqlRows rows = DataControlSQL::getInstance()->selectData(table, "id = " + str(itemId));
  // A row whose number is 0 counts as not owned, just like no row at all. In both cases *out is
  // left as it was.
  if (rows.empty() || DataControlSQL::valueOf(rows[0], "number") == 0) return false;
  *out = rows[0];
  return true;
}

Popup::Content popupContent(int shopCategory, int itemId, std::string message) {
  // pictureOf leaves the message empty, so the popup shows the same picture and scale as the list
  // row and only the text is filled in here.
  Popup::Content content = ShopChild::pictureOf(shopCategory, itemId);
  content.message = std::move(message);
  return content;
}

void addPurchasedMark(engine::Layout* row) {
  const engine::Size size = row->contentSize();
  // White with a black outline, unlike every other label: it stands over the row's picture.
  engine::Label* mark = engine::Label::createTTF("Purchased", ScreenFrame::kFont, 24);
  mark->enableOutline(engine::Color4B::black(), 2);
  mark->setAnchorPoint(0.0f, 0.5f);
  mark->setPosition(kPurchasedX * size.width, kPurchasedY * size.height);
  row->addChild(mark, kZListRowContent);
}

}  // namespace

Popup::Content ShopChild::pictureOf(int shopCategory, int itemId) {
  // Toy 3 gives \"shop/shop_item_3.png\" and area 3 \"shop/shop_area_3.png\"; a new master row
  // thus needs a picture file with its id. An unknown category gives a default Content.
  switch (shopCategory) {
    case kShopToys:
      return {"shop/shop_item_" + str(itemId) + ".png", kToyPictureScale, ""};
    case kShopAreas:
      return {"shop/shop_area_" + str(itemId) + ".png", 1, ""};
    case kShopExchange:
      return {
          itemId == kExchangeToNormal ? "shop/shop_change_nomal.png" : "shop/shop_change_sp.png", 1,
          ""};
    default:
      return {};
  }
}

engine::Layout* ShopChild::createItemRow(const Popup::Content& look, const std::string& name,
                                         const std::string& description) {
  engine::Layout* item = ScreenFrame::createOneItemRow();
  const float w = item->contentSize().width;
  const float h = item->contentSize().height;

  engine::Sprite* picture = engine::Sprite::create(look.picture);
  picture->setScale(look.pictureScale);
  picture->setAnchorPoint(0.5f, 0.5f);
  picture->setPosition(kPictureX * w, 0.5f * h);
  item->addChild(picture, kZListRowContent);

  engine::Label* nameLabel = ScreenFrame::createLabel(name, 18);
  // The name is anchored at its vertical middle, so a name that wraps at this width spreads both
  // up and down from its place.
  nameLabel->setMaxLineWidth(280);
  nameLabel->setLineHeight(16);
  nameLabel->setAnchorPoint(0.0f, 0.5f);
  nameLabel->setPosition(kTextX * w, kNameY * h);
  item->addChild(nameLabel, kZListRowContent);

  engine::Label* descriptionLabel = ScreenFrame::createLabel(description, 18);
  descriptionLabel->setMaxLineWidth(300);
  descriptionLabel->setLineHeight(24);
  // The description is anchored at its top left, so further lines grow downwards, away from the
  // name. In a row 100 high the name is centred at 79 and the description starts at 55.
  descriptionLabel->setAnchorPoint(0.0f, 1.0f);
  descriptionLabel->setPosition(nameLabel->position().x, kDescriptionY * h);
  item->addChild(descriptionLabel, kZListRowContent);
  return item;
}

// The text is drawn as given, without conversion. Any kind other than kCoinNormal gets the golden
// icon and digits.
void ShopChild::addPrice(engine::Layout* row, int coinKind, const std::string& text) {
  const engine::Size size = row->contentSize();
  const engine::Vec2 at{kRightEdge * size.width, kPriceY * size.height};
  const bool normal = coinKind == kCoinNormal;
  engine::Sprite* icon =
      engine::Sprite::create(normal ? "icon_buy_nomal.png" : "icon_buy_special.png");
  icon->setAnchorPoint(1.0f, 0.5f);
  icon->setPosition(at);
  row->addChild(icon, kZListRowContent);
  DigitCounter::addText(row, text, at,
                        {normal ? "number/number%c.png" : "number/spnumber%c.png",
                         ScreenFrame::kPitch, 1, kZListRowContent});
}

engine::Button* ShopChild::addRowButton(engine::Layout* row, const std::string& picture,
                                        std::function<void()> onEnded) {
  const engine::Size size = row->contentSize();
  engine::Button* button = ScreenFrame::createButton(picture, std::move(onEnded));
  // The right anchor and kRightEdge line the button up with the price icon above it, whatever the
  // width of the button's picture.
  button->setAnchorPoint(1.0f, 0.5f);
  button->setPosition(kRightEdge * size.width, kButtonY * size.height);
  row->addChild(button, kZButtons);
  return button;
}

ShopChild* ShopChild::create() {
  return ScreenFactory<ShopChild>::create();
}

engine::Scene* ShopChild::createScene() {
  return ScreenFactory<ShopChild>::createScene();
}

ShopChild::~ShopChild() = default;

bool ShopChild::init() {
  // The base layer has to be ready before children are added. This is the one step that can make
  // init fail; the parts after it report nothing back.
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setBackButton();
  setCloseButton();
  setAD();
  return true;
}

void ShopChild::setBG() {
  ScreenFrame::setBG(this);
}

void ShopChild::setHeader() {
  ScreenFrame::Header header;
  // Category 2, for example, asks for \"ttl_shop_2.png\", so each category needs its own title
  // picture.
  header.title = "ttl_shop_" + str(category()) + ".png";
  header.purchaseReferer = kPurchaseFromShopChild;
  ScreenFrame::setHeader(this, header);
}

void ShopChild::setCoins() {
  ScreenFrame::setCoins(this);
}

void ShopChild::setList() {
  engine::ListView* list = ScreenFrame::setList(this);
  const int shopCategory = category();
  const CsvTable master = Common::getCSV(masterOf(shopCategory));
  const std::string table = tableOf(shopCategory);
  for (std::size_t i = 0; i < master.size(); ++i) {
    const int row = static_cast<int>(i);
    const int id = row + 1;
    const Coins price = priceOf(master, id);
    // A row without a price is skipped but still counts for the ids: if row 1 has none, the list
    // shows items 1 and 3, not 1 and 2.
    if (price.kind == 0) continue;
    // Only the two exchanges have a deal; a further row would offer one it cannot keep.
    if (shopCategory == kShopExchange && id > kExchangeToGolden) continue;

    engine::Layout* item =
        createItemRow(pictureOf(shopCategory, id), Common::csvField(master, row, Item::kName),
                      Common::csvField(master, row, Item::kDescription));

    // Only the id is captured, by value, since the loop variables are gone when the button is
    // touched. The price is read again from the master at that point.
    const auto buy = [this, id] {
      Sound::playSE("se_kettei");
      setBuyConfirmationPopup(id);
    };
    SqlRow owned;
    if (shopCategory == kShopExchange) {
      // Each exchange shows the currency it is paid with.
      const bool toNormal = id == kExchangeToNormal;
      addPrice(item, toNormal ? kCoinGolden : kCoinNormal,
               Common::csvField(master, row, toNormal ? Item::kPriceGolden : Item::kPriceNormal));
      addRowButton(item, "btn_change.png", buy);
    } else if (!ownedRow(table, id, &owned)) {
      addPrice(item, price.kind, price.text);
      addRowButton(item, "btn_buy.png", buy);
    } else {
      addPurchasedMark(item);
      // A spot_id other than 0 means the toy is out in the yard and can be put away; 0 means it
      // can be placed. setDeal stores new toys with 0, so a toy just bought gets the place button.
      // An owned area has only the mark.
      if (shopCategory == kShopToys && DataControlSQL::valueOf(owned, "spot_id") != 0) {
        addRowButton(item, "btn_kataduke.png", [this, id] {
          Sound::playSE("se_kettei");
          setTidyConfirmationPopup(id);
        });
      } else if (shopCategory == kShopToys) {
        addRowButton(item, "btn_setti.png", [this, id] {
          Sound::playSE("se_kettei");
          setToySpotScene(id);
        });
      }
    }
    list->pushBackItem(item);
  }
}

// The back and close buttons sit at a quarter and three quarters of the width, on one line at
// kFooterY.
void ShopChild::setBackButton() {
  ScreenFrame::addFooterButton(this, "btn_footer_back.png", {0.25f, kFooterY}, [] {
    Sound::playSE("se_cancel");
    Navigator::open(Screen::kShopParent);
  });
}

void ShopChild::setCloseButton() {
  ScreenFrame::addFooterButton(this, "btn_footer_closemini.png", {0.75f, kFooterY}, [] {
    Sound::playSE("se_cancel");
    Navigator::openYard();
  });
}

void ShopChild::setAD() {
  ScreenFrame::setAD(this);
}

void ShopChild::setBuyConfirmationPopup(int itemId) {
  const int shopCategory = category();
  const CsvTable master = Common::getCSV(masterOf(shopCategory));
  const std::string& name = Common::csvField(master, itemId - 1, Item::kName);

  // Area N follows area N - 1; the first area has none before it.
  SqlRow previous;
  // The predecessor is checked before the balance, so a player who lacks both is told about the
  // area first. Area 3 needs an owned row for area 2; area 1 skips the lookup.
  if (shopCategory == kShopAreas && itemId > 1 && !ownedRow("area", itemId - 1, &previous)) {
    return setResultPopup(kResultPreviousArea, itemId);
  }
  const Coins price = priceOf(master, itemId);
  // An item without a price has no buy button in the list; should its id arrive here all the same,
  // no popup opens.
  if (price.kind == 0) return;
  if (!affordable(price)) return setResultPopup(kResultShort, itemId);

  const bool exchange = shopCategory == kShopExchange;
  const std::string currency = coinName(price.kind);
  const std::string message =
      exchange
          ? "Are you sure you want to exchange the【" + name + " x " +
                receiveOf(master, itemId).text + "】and " + currency + " x " + price.text + "?"
          : "Do you want to buy【" + name + "】with \"" + currency + "\" x " + price.text + "?";
  engine::ColorLayer* popup =
      Popup::create(this, popupContent(shopCategory, itemId, message), kTagPopup);
  // The question itself changes nothing: the callback hands setDeal the id alone, and setDeal
  // looks up price and payout again.
  Popup::addConfirmButtons(popup, [this, popup, itemId, exchange] {
    Sound::playSE(exchange ? "se_kettei" : "se_kounyu");
    popup->removeFromParent();
    // Success is reported only for what was stored; otherwise the list shows the database as
    // it stands.
    if (setDeal(itemId)) {
      setResultPopup(kResultDone, itemId);
    } else {
      ScreenFrame::replaceScene(ShopChild::createScene());
    }
  });
}

// The price is worked out afresh by the same priceOf as in the question, so both name the same
// amount. The balance is not compared here; that check belongs to setBuyConfirmationPopup.
bool ShopChild::setDeal(int itemId) {
  const int shopCategory = category();
  const CsvTable master = Common::getCSV(masterOf(shopCategory));
  const Coins price = priceOf(master, itemId);
  if (price.kind == 0) return false;
  Common* common = Common::getInstance();
  DataControlSQL* db = DataControlSQL::getInstance();
  // Each deal is stored whole or not at all: an item is never had without its price taken, nor
  // a price taken without the item or the exchange's payout.
  switch (shopCategory) {
    case kShopToys:
      // The number 1 is what makes ownedRow find the toy, and spot_id 0 marks it as not placed.
      // Because of the && the price is not touched when the insert fails, and a false from either
      // step makes the whole deal count as failed.
      return db->runTransaction([&] {
        return db->insertData("toy",
                              "id, number, spot_id, chara_id, anime_id, appearance_time, "
                              "disappearance_time",
                              str(itemId) + ", 1, 0, 0, 0, 0, 0") &&
               common->updateCoin(price.kind, price.amount, false);
      });
    case kShopAreas:
      return db->runTransaction([&] {
        return db->insertData("area", "id, number", str(itemId) + ", 1") &&
               common->updateCoin(price.kind, price.amount, false);
      });
    case kShopExchange: {
      const Coins receive = receiveOf(master, itemId);
      // A missing payout is refused before the transaction starts, so no price is taken for
      // nothing.
      if (receive.kind == 0) return false;
      // The last argument of updateCoin gives the direction: false takes coins, true adds them. An
      // exchange of 10 golden for 500 normal coins first takes the 10, and only if that succeeds
      // adds the 500.
      return db->runTransaction([&] {
        return common->updateCoin(price.kind, price.amount, false) &&
               common->updateCoin(receive.kind, receive.amount, true);
      });
    }
    default:
      return false;
  }
}

void ShopChild::setResultPopup(int kind, int itemId) {
  const int shopCategory = category();
  const CsvTable master = Common::getCSV(masterOf(shopCategory));
  std::string message;
  switch (kind) {
    case kResultDone:
      message = shopCategory == kShopExchange
                    ? "Exchanged."
                    : "You purchased【" + Common::csvField(master, itemId - 1, Item::kName) + "】.";
      break;
    case kResultShort:
      // Reached only after setBuyConfirmationPopup has found a price, so the kind is a real
      // currency here.
      message = std::string(coinName(priceOf(master, itemId).kind)) + " is running short.";
      break;
    case kResultPreviousArea:
      // For area 3, itemId - 2 is row 1, which holds area 2, and itemId - 1 is row 2, area 3
      // itself. The id must be at least 2, which the caller's itemId > 1 test ensures.
      message = "At first, you need to purchase " +
                Common::csvField(master, itemId - 2, Item::kName) + " to purchase " +
                Common::csvField(master, itemId - 1, Item::kName) + ".";
      break;
    case kResultPutAway:
      message = "You put this food away.";
      break;
    // An unknown kind returns before any popup is made.
    default:
      return;
  }
  // createScene is handed over as a function, not called here: the new list is built when the
  // popup closes and so reads the balances and ownership of that moment.
  Popup::showResult(this, popupContent(shopCategory, itemId, message), &ShopChild::createScene,
                    kTagPopup);
}

void ShopChild::setTidyConfirmationPopup(int toyId) {
  // The toy's id is copied into the callback, which runs resetToy once the question has been
  // answered.
  ToyPutAway::showConfirmation(this, toyId, [this, toyId] { resetToy(toyId); });
}

void ShopChild::resetToy(int toyId) {
  // When this returns false, no result is shown and the popup is not removed here.
  if (!ToyPutAway::clearAndCredit(toyId)) return;
  // The question has to go before the result opens, because the result popup carries the same tag
  // and a removal by tag could no longer tell them apart.
  removeChildByTag(kTagPopup);
  setResultPopup(kResultPutAway, toyId);
}

void ShopChild::setToySpotScene(int toyId) {
  const CsvTable toys = Common::getCSV(masters::Toy::kFile);
  // The test for less than 1 comes first because a negative id cast to size_t would become a huge
  // number. With 40 toys in the master, ids 1 to 40 pass.
  if (toyId < 1 || static_cast<std::size_t>(toyId) > toys.size()) return;
  Common* common = Common::getInstance();
  common->placingSpotType =
      Common::stoi(Common::csvField(toys, toyId - 1, masters::Toy::kSpotType));
  // Toy, spot type and referer are all written to Common before the yard is opened, since
  // Navigator::open is given only the screen and these values travel through Common.
  common->placingToyId = toyId;
  common->yardReferer = kYardFromShopChild;
  Navigator::open(Screen::kYard);
}

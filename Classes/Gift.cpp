/*
 * Lists the rows of the gift table and pays them out as coins from a footer button. In init,
 * setList deletes incomplete rows before listing the others, and setCloseButton then reads the
 * waiting rows anew to pick its button. Those rows travel inside the button's callback to
 * receiveCoins, which looks each one up again before deleting and crediting it. The table is the
 * only lasting state: the class has no fields of its own.
 */
#include "Gift.h"

#include <string>
#include <utility>

#include "Common.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

constexpr const char* kAllGifts = "id > 0";
constexpr std::size_t kCharaName = 1;
constexpr float kNameWidth = 240;
constexpr float kNameLineHeight = 24;
// A share of the row's height, like kCoinsY: in a row 200 high the name is centred at 170 and the
// coins at 20.
constexpr float kNameY = 0.85f;
constexpr float kCharaScale = 0.8f;
constexpr float kCoinsY = 0.1f;
constexpr float kCoinsRightOffset = 60;

std::string str(int value) {
  return std::to_string(value);
}

// A zero in one of the four columns counts as missing, so a gift of 0 coins is incomplete too.
bool isComplete(const SqlRow& row) {
  for (const char* column : {"chara_id", "anime_id", "coin_type", "number"}) {
    if (DataControlSQL::valueOf(row, column) == 0) return false;
  }
  return true;
}

// The gifts to list once the incomplete rows are gone. A row whose delete failed is listed with
// the others and tried again at the next build.
SqlRows cleanedGifts() {
  DataControlSQL* db = DataControlSQL::getInstance();
  const SqlRows rows = db->selectData("gift", kAllGifts);
  bool deleted = false;
  for (const SqlRow& row : rows) {
    if (isComplete(row)) continue;
    if (db->deleteData("gift", "id = " + str(DataControlSQL::valueOf(row, "id")))) deleted = true;
  }
  // With nothing deleted the first read still holds, so the table is read again only after a
  // successful delete.
  return deleted ? db->selectData("gift", kAllGifts) : rows;
}

// Ids start at 1 and table rows at 0, so id 3 reads row 2. An id outside the table, or a row
// without the name field, gives the empty string, which is static because a reference is returned.
// Otherwise the reference points into charas, which must outlive its use.
const std::string& charaName(const CsvTable& charas, int charaId) {
  static const std::string empty;
  const int row = charaId - 1;
  if (row < 0 || static_cast<std::size_t>(row) >= charas.size()) return empty;
  const std::vector<std::string>& fields = charas[static_cast<std::size_t>(row)];
  return kCharaName < fields.size() ? fields[kCharaName] : empty;
}

void addCentred(engine::Node* row, const std::string& picture, engine::Vec2 at, float scale = 1) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  if (scale != 1) sprite->setScale(scale);
  sprite->setAnchorPoint(0.5f, 0.5f);
  sprite->setPosition(at);
  row->addChild(sprite, kZListRowContent);
}

// The cell is 0 or 1, as setList counts it. Its centre gives the x of each piece, with the coin
// digits starting from a point 60 to the right.
void addCell(engine::Layout* row, int cell, const SqlRow& gift, const CsvTable& charas) {
  const engine::Vec2 centre = ScreenFrame::cellCentre(row, cell);
  const float h = row->contentSize().height;
  const int charaId = DataControlSQL::valueOf(gift, "chara_id");
  const int coinType = DataControlSQL::valueOf(gift, "coin_type");

  addCentred(row, "list_zukan.png", centre);

  engine::Label* name = ScreenFrame::createLabel(charaName(charas, charaId), 24);
  name->setMaxLineWidth(kNameWidth);
  name->setLineHeight(kNameLineHeight);
  name->setAnchorPoint(0.5f, 0.5f);
  name->setPosition(centre.x, h * kNameY);
  row->addChild(name, kZListRowContent);

  addCentred(row, "anime/chara" + str(charaId) + "_eat1.png", centre, kCharaScale);

  // Only the two currencies have an icon and digits; any other kind is credited nothing either.
  if (coinType != kCoinNormal && coinType != kCoinGolden) return;
  const bool normal = coinType == kCoinNormal;
  addCentred(row, normal ? "icon_buy_nomal.png" : "icon_buy_special.png", {centre.x, h * kCoinsY});
  DigitCounter::addNumber(row, DataControlSQL::valueOf(gift, "number"),
                          {centre.x + kCoinsRightOffset, h * kCoinsY},
                          {normal ? "number/number%c.png" : "number/spnumber%c.png",
                           ScreenFrame::kPitch, 1, kZListRowContent});
}

}  // namespace

Gift* Gift::create() {
  return ScreenFactory<Gift>::create();
}

engine::Scene* Gift::createScene() {
  return ScreenFactory<Gift>::createScene();
}

Gift::~Gift() = default;

bool Gift::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  return true;
}

void Gift::setBG() {
  ScreenFrame::setBG(this);
}

void Gift::setHeader() {
  ScreenFrame::Header header;
  header.title = "ttl_orei.png";
  header.purchaseReferer = kPurchaseFromGift;
  ScreenFrame::setHeader(this, header);
}

void Gift::setCoins() {
  ScreenFrame::setCoins(this);
}

void Gift::setList() {
  engine::ListView* list = ScreenFrame::setList(this);
  const SqlRows gifts = cleanedGifts();
  if (gifts.empty()) return;
  const CsvTable charas = Common::getCSV(masters::Chara::kFile);
  engine::Layout* row = nullptr;
  for (std::size_t j = 0; j < gifts.size(); ++j) {
    const int cell = static_cast<int>(j % 2);
    if (cell == 0) row = ScreenFrame::createTwoCellRow();
    addCell(row, cell, gifts[j], charas);
    // A row is pushed once its second cell is filled or the gifts run out: with three gifts, j = 1
    // pushes the first row, and j = 2 makes a second row and pushes it with one cell.
    if (cell == 1 || j + 1 == gifts.size()) list->pushBackItem(row);
  }
}

void Gift::setCloseButton() {
  // Read after setList's cleanup, so the rows it deleted are not among those handed to the
  // collect.
  SqlRows waiting = DataControlSQL::getInstance()->selectData("gift", "chara_id > 0");
  if (waiting.empty()) {
    ScreenFrame::setCloseButton(this);
    return;
  }
  ScreenFrame::addFooterButton(this, "btn_footer_get.png", {0.5f, 0.12f},
                               [this, waiting = std::move(waiting)] {
                                 Sound::playSE("se_nakigoe");
                                 // The rows are passed by value, so the callback keeps its own. If
                                 // it runs again, receiveCoins finds the collected rows gone and
                                 // pays only for those that stayed behind.
                                 receiveCoins(waiting);
                                 Navigator::openYard();
                               });
}

void Gift::setAD() {
  ScreenFrame::setAD(this);
}

void Gift::receiveCoins(SqlRows rows) {
  DataControlSQL* db = DataControlSQL::getInstance();
  Common* common = Common::getInstance();
  // The collect is one deal and each gift a deal inside it: a gift whose delete or credit fails
  // stays whole for the next collect while the others are paid, and a kill between a delete and
  // its credit loses nothing.
  db->runTransaction([&] {
    for (const SqlRow& row : rows) {
      const std::string condition = "id = " + str(DataControlSQL::valueOf(row, "id"));
      // A delete that matches nothing succeeds too: a gift already collected must not pay again.
      if (db->selectData("gift", condition).empty()) continue;
      db->runTransaction([&] {
        if (!db->deleteData("gift", condition)) return false;
        const int kind = DataControlSQL::valueOf(row, "coin_type");
        // A gift of no known currency is credited nothing, yet collected.
        if (kind != kCoinNormal && kind != kCoinGolden) return true;
        // The credit's result decides the inner deal: false brings back the row just deleted. If
        // the second of three gifts fails here, the first and third are still paid and the second
        // stays in the table.
        return common->updateCoin(kind, DataControlSQL::valueOf(row, "number"), true);
      });
    }
    // True whatever became of the single gifts, since false would undo those already paid.
    return true;
  });
}

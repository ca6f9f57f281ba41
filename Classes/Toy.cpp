/*
 * Lists the toys the player owns and lets each be placed in the yard or put away. setList joins
 * the toy master with the `toy` rows and gives each cell one button, chosen by whether the toy
 * stands on a spot. Placing goes through setToySpotScene, which leaves the toy and its spot type
 * in Common and opens the yard. Putting away goes from the question through resetToy to the
 * result, with the database work done by ToyPutAway. Cells are not updated in place; the rebuilt
 * screen reads the rows again.
 */
#include "Toy.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Common.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "Popup.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "ToyPutAway.h"
#include "engine/app/Director.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

using ToyMaster = masters::Toy;

constexpr float kShopButtonScale = 0.6f;
constexpr float kShopButtonX = 0.88f;
constexpr float kShopButtonY = 0.97f;
constexpr float kNameWidth = 300;
constexpr float kNameLineHeight = 24;
constexpr float kNameY = 0.85f;
constexpr float kPictureScale = 1.8f;
constexpr float kButtonY = 0.15f;

struct OwnedToy {
  std::int32_t id;
  std::int32_t spotId;  // 0: put away
};

std::string str(long long value) {
  return std::to_string(value);
}

std::string toyPicture(int toyId) {
  return "shop/shop_item_" + str(toyId) + ".png";
}

// Walks the master and runs one query per toy, so the result keeps the master's order whatever
// order the table has. A toy without a row, or with a number of 0, is left out.
std::vector<OwnedToy> ownedToys(const CsvTable& toys) {
  std::vector<OwnedToy> owned;
  DataControlSQL* db = DataControlSQL::getInstance();
  for (const std::vector<std::string>& master : toys) {
    const std::string& id = Common::csvCell(master, ToyMaster::kId);
    const SqlRows rows = db->selectData("toy", "id = " + id);
    if (rows.empty() || DataControlSQL::valueOf(rows[0], "number") == 0) continue;
    owned.push_back({Common::stoi(id), DataControlSQL::valueOf(rows[0], "spot_id")});
  }
  return owned;
}

}  // namespace

Toy* Toy::create() {
  return ScreenFactory<Toy>::create();
}

engine::Scene* Toy::createScene() {
  return ScreenFactory<Toy>::createScene();
}

Toy::~Toy() = default;

bool Toy::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  return true;
}

void Toy::setBG() {
  ScreenFrame::setBG(this);
}

void Toy::setHeader() {
  ScreenFrame::Header header;
  header.title = "ttl_shop_1.png";
  header.purchaseReferer = kPurchaseFromToy;
  ScreenFrame::setHeader(this, header);

  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Button* shop = ScreenFrame::createButton("btn_footer_2.png", [] {
    Sound::playSE("se_kettei");
    Navigator::open(Screen::kShopParent);
  });
  shop->setScale(kShopButtonScale);
  shop->setPosition(visible.width * kShopButtonX, visible.height * kShopButtonY);
  addChild(shop, kZButtons);
}

void Toy::setCoins() {
  ScreenFrame::setCoins(this);
}

void Toy::setList() {
  engine::ListView* list = ScreenFrame::setList(this);
  const CsvTable toys = Common::getCSV(masters::Toy::kFile);
  const std::vector<OwnedToy> owned = ownedToys(toys);
  engine::Layout* row = nullptr;
  // Two toys share a row: an even j starts one, an odd j fills it. With three toys, j = 0 and 1
  // make the first row and j = 2 stands alone in the second. With none, the list stays empty.
  for (std::size_t j = 0; j < owned.size(); ++j) {
    const int cell = static_cast<int>(j % 2);
    if (cell == 0) row = ScreenFrame::createTwoCellRow();
    const engine::Vec2 centre = ScreenFrame::cellCentre(row, cell);
    const float h = row->contentSize().height;
    const int toyId = owned[j].id;

    engine::Sprite* background = engine::Sprite::create("list_zukan.png");
    background->setAnchorPoint(0.5f, 0.5f);
    background->setPosition(centre);
    row->addChild(background, kZListRowContent);

    // The id serves as a row index, which relies on the master listing its toys as 1, 2, 3 and so
    // on without gaps.
    engine::Label* name =
        ScreenFrame::createLabel(Common::csvField(toys, toyId - 1, ToyMaster::kName), 24);
    name->setMaxLineWidth(kNameWidth);
    name->setLineHeight(kNameLineHeight);
    name->setAnchorPoint(0.5f, 0.5f);
    name->setPosition(centre.x, h * kNameY);
    row->addChild(name, kZListRowContent);

    engine::Sprite* picture = engine::Sprite::create(toyPicture(toyId));
    picture->setScale(kPictureScale);
    picture->setAnchorPoint(0.5f, 0.5f);
    picture->setPosition(centre);
    row->addChild(picture, kZListRowContent);

    engine::Button* button = nullptr;
    if (owned[j].spotId != 0) {
      // toyId is captured by value, because the owned vector is gone once setList returns, while
      // the button stays.
      button = ScreenFrame::createButton("btn_kataduke.png", [this, toyId] {
        Sound::playSE("se_kettei");
        setTidyConfirmationPopup(toyId);
      });
    } else {
      button = ScreenFrame::createButton("btn_setti.png", [this, toyId] {
        Sound::playSE("se_kettei");
        setToySpotScene(toyId);
      });
    }
    button->setPosition(centre.x, h * kButtonY);
    row->addChild(button, kZButtons);

    // A row goes into the list when its second cell is filled or the toys run out; without the
    // second condition the last toy of an odd count would never be shown.
    if (cell == 1 || j + 1 == owned.size()) list->pushBackItem(row);
  }
}

void Toy::setCloseButton() {
  ScreenFrame::setCloseButton(this);
}

void Toy::setAD() {
  ScreenFrame::setAD(this);
}

void Toy::setToySpotScene(int toyId) {
  const CsvTable toys = Common::getCSV(masters::Toy::kFile);
  // Checked before Common is touched, so a bad id cannot leave half a placement behind. Id 1 is
  // row 0, so the highest valid id equals the number of rows.
  if (toyId < 1 || static_cast<std::size_t>(toyId) > toys.size()) return;
  Common* common = Common::getInstance();
  // All three values are stored before the yard is opened, since they are how the placement
  // reaches it.
  common->placingSpotType = Common::stoi(Common::csvField(toys, toyId - 1, ToyMaster::kSpotType));
  common->placingToyId = toyId;
  common->yardReferer = kYardFromToy;
  Navigator::open(Screen::kYard);
}

void Toy::setTidyConfirmationPopup(int toyId) {
  ToyPutAway::showConfirmation(this, toyId, [this, toyId] { resetToy(toyId); });
}

void Toy::resetToy(int toyId) {
  // False also covers a toy that is no longer owned, not just a failed write.
  if (!ToyPutAway::clearAndCredit(toyId)) return;
  // The question is found by the tag ToyPutAway::showConfirmation gave it, and goes before the
  // result is added. toyId is this function's own copy, so it stays valid although the popup that
  // started the call is removed.
  removeChildByTag(kTagPopup);
  setResultPopup(toyId);
}

void Toy::setResultPopup(int toyId) {
  Popup::showResult(this, ToyPutAway::content(toyId, "You put this food away."),
                    [] { return Toy::createScene(); });
}

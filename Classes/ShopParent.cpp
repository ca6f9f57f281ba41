/*
 * Builds the shop's entry screen from the shared frame, a list of three category rows and a panel
 * of house ads, all children of one layer. init adds the parts in order and stops before the first
 * if the base layer fails. A tapped row goes through the list's event to callbackListView, which
 * leaves the category in Common and opens the next screen. A tapped icon goes through its own
 * touch listener to the browser page instead. Picture and page addresses both come from
 * houseAdHost, so a stored host moves the two together.
 */
#include "ShopParent.h"

#include <array>
#include <string>

#include "Common.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "LazySprite.h"
#include "Navigator.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Layout.h"

namespace {

constexpr int kListGravity = 5;  // centre vertical
constexpr float kListMargin = 32;
// Three rows take 3 x 0.14 = 0.42 of the visible height and the two gaps 64 units, so they fit
// into this half once the visible height is at least 800. A fourth row would not fit without
// scrolling.
constexpr float kListHeight = 0.5f;
// The list's top edge; its bottom lies at 0.83 - 0.5 = 0.33, just above the banner's centre at
// 0.31.
constexpr float kListTop = 0.83f;
constexpr float kRowHeight = 0.14f;

constexpr float kBannerY = 0.31f;
constexpr float kIconScale = 0.79f;
constexpr float kIconY = 0.22f;
// The icons' centres, 0.19 of the width apart around the middle. Raising kHouseAdIcons without
// adding a value here would still compile and put the new icon at 0, on the left edge.
constexpr std::array<float, ShopParent::kHouseAdIcons> kIconX{0.12f, 0.31f, 0.50f, 0.69f, 0.88f};
constexpr const char* kIconFolder = "LazySprite/";

// The category rows, top to bottom; row i stores category i + 1.
constexpr std::array<const char*, 3> kRowPictures{"btn_list_shop1.png", "btn_list_shop2.png",
                                                  "btn_list_shop3.png"};

// Whether a touch at the world point lies on the icon as drawn; an icon without its picture
// yet has no size and takes none.
bool onIcon(const engine::Node* icon, engine::Vec2 world) {
  const engine::Node* parent = icon->parent();
  if (parent == nullptr) return false;
  // The bounding box is in the parent's coordinates, so the point is converted through the parent
  // and not through the icon.
  return icon->boundingBox().containsPoint(parent->convertToNodeSpace(world));
}

// A tap that begins and ends on the icon opens its page; one that begins on it is swallowed
// wherever it ends. The listener lives in the icon, so the icon outlives every call of it.
void listenForTaps(engine::Node* icon, const std::string& page) {
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallow(true);
  listener->onBegan = [icon](const engine::Touch& touch) { return onIcon(icon, touch.location); };
  listener->hitTest = [icon](engine::Vec2 world) { return onIcon(icon, world); };
  // The page is captured by copy, because the caller's string is gone long before a tap arrives.
  listener->onEnded = [icon, page](const engine::Touch& touch) {
    if (onIcon(icon, touch.location)) engine::UrlOpener::openURL(page);
  };
  icon->addTouchListener(listener);
}

}  // namespace

ShopParent* ShopParent::create() {
  return ScreenFactory<ShopParent>::create();
}

engine::Scene* ShopParent::createScene() {
  return ScreenFactory<ShopParent>::createScene();
}

ShopParent::~ShopParent() = default;

bool ShopParent::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  return true;
}

void ShopParent::setBG() {
  ScreenFrame::setBG(this);
}

void ShopParent::setHeader() {
  ScreenFrame::Header header;
  header.title = "ttl_shop.png";
  header.purchaseReferer = kPurchaseFromShopParent;
  ScreenFrame::setHeader(this, header);
}

void ShopParent::setCoins() {
  ScreenFrame::setCoins(this);
}

void ShopParent::setList() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::ListView* list = engine::ListView::create();
  list->setGravity(kListGravity);
  list->setBounceEnabled(false);
  list->setItemsMargin(kListMargin);
  list->setContentSize(engine::Size(visible.width, visible.height * kListHeight));
  list->setAnchorPoint(0.5f, 1.0f);
  list->setPosition(visible.width * 0.5f, visible.height * kListTop);
  addChild(list, kZItemList);

  for (const char* picture : kRowPictures) {
    engine::Layout* row = engine::Layout::create();
    row->setContentSize(engine::Size(visible.width, visible.height * kRowHeight));
    row->setBackgroundImage(picture);
    row->setTouchEnabled(true);
    list->pushBackItem(row);
  }
  list->onEvent([this](engine::ListView* view, engine::ListView::EventType type) {
    callbackListView(view, type);
  });
}

void ShopParent::setCloseButton() {
  ScreenFrame::setCloseButton(this);
}

void ShopParent::setAD() {
  ScreenFrame::setAD(this);
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Sprite* banner = engine::Sprite::create("recommend.png");
  banner->setAnchorPoint(0.5f, 0.5f);
  banner->setPosition(visible.width * 0.5f, visible.height * kBannerY);
  addChild(banner, kZAdFrame);

  for (int number = 1; number <= kHouseAdIcons; ++number) {
    LazySprite* icon = LazySprite::createWithURL(houseAdIconURL(number), nullptr, kIconFolder);
    // An icon that cannot be made leaves a gap: places come from the number and not from a count
    // of icons added, so the others keep theirs.
    if (icon == nullptr) continue;
    icon->setScale(kIconScale);
    // Numbers start at 1 as in the addresses, the array at 0: icon 3 takes kIconX[2], the middle
    // of the screen.
    icon->setPosition(visible.width * kIconX[static_cast<std::size_t>(number - 1)],
                      visible.height * kIconY);
    addChild(icon, kZAdFrame);
    listenForTaps(icon, houseAdPageURL(number));
  }
}

void ShopParent::callbackListView(engine::ListView* list, engine::ListView::EventType type) {
  if (list == nullptr) return;
  // Rows count from 0 and categories from 1, so the top row stores 1. This comes before the check
  // of the type, so the category is in place by the time the next screen is opened.
  Common::getInstance()->shopCategory = list->selectedIndex() + 1;
  // Without this check the events before the end of a selection would also play the sound and open
  // the screen.
  if (type != engine::ListView::EventType::SelectionEnd) return;
  Sound::playSE("se_kettei");
  Navigator::open(Screen::kShopChild);
}

std::string ShopParent::houseAdHost() {
  const std::string host = DataControlUD::loadString(kHouseAdHostKey);
  return host.empty() ? kHouseAdHost : host;
}

std::string ShopParent::houseAdIconURL(int icon) {
  return "http://" + houseAdHost() + "/us/pelomira_android/img/homeicon" + std::to_string(icon) +
         ".png";
}

std::string ShopParent::houseAdPageURL(int icon) {
  return "http://" + houseAdHost() + "/us/pelomira_android/homeicon" + std::to_string(icon) +
         ".html";
}

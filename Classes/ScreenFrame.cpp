/*
 * Builds the parts that menu screens have in common and adds them to the node the caller passes
 * in. Places and sizes are worked out from the director's visible size at the moment of the call,
 * so a part stays where it was first put. No state is kept here: balances are read from Common
 * when setCoins runs, and what a button does arrives as a callback. Buttons from createButton,
 * labels and list rows come back unattached and the caller has to add them, while setList and
 * addFooterButton attach theirs before returning them.
 */
#include "ScreenFrame.h"

#include <utility>

#include "Common.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Navigator.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

// Apart from kListGravity and kListMargin, which go to the list unscaled, these are fractions of
// the visible width (X) or height (Y, Height, Top).
constexpr float kCoinPlusX = 0.66f;
constexpr float kTitleY = 0.885f;
constexpr float kCoinsY = 0.965f;
constexpr float kNormalCoinsX = 0.27f;
constexpr float kGoldenCoinsX = 0.54f;
constexpr int kListGravity = 5;  // centre vertical
constexpr float kListMargin = 10;
constexpr float kListHeight = 0.67f;
constexpr float kListTop = 0.83f;
constexpr float kOneItemRowHeight = 0.14f;
constexpr float kTwoCellRowHeight = 0.27f;
constexpr float kCloseY = 0.12f;

engine::Size visibleSize() {
  return engine::Director::instance().visibleSize();
}

engine::Sprite* addCentred(engine::Node* parent, const std::string& picture, engine::Vec2 at,
                           int z) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint(0.5f, 0.5f);
  sprite->setPosition(at);
  parent->addChild(sprite, z);
  return sprite;
}

// The row takes the full visible width; cellCentre relies on this when it places cells by the
// visible width instead of the row's own.
engine::Layout* createRow(float heightFraction) {
  const engine::Size visible = visibleSize();
  engine::Layout* row = engine::Layout::create();
  row->setContentSize(engine::Size(visible.width, visible.height * heightFraction));
  row->setTouchEnabled(false);
  return row;
}

}  // namespace

void ScreenFrame::setBG(engine::Node* screen) {
  const engine::Size visible = visibleSize();
  addCentred(screen, "menu_background.png", {visible.width * 0.5f, visible.height * 0.5f},
             kZBackground);
}

void ScreenFrame::setHeader(engine::Node* screen, const Header& header) {
  const engine::Size visible = visibleSize();
  // The plate is kept because the coin-plus button takes its height from it, so a screen that
  // moves its plate moves the button along.
  const engine::Sprite* plate =
      addCentred(screen, header.plate,
                 {visible.width * header.plateAt.x, visible.height * header.plateAt.y}, kZHeader);
  if (header.purchaseReferer != 0) {
    // The code is captured by value: the header may be a local of the caller, as in
    // ShopChild::setHeader, and is gone by the time the button is touched.
    engine::Button* coinPlus = createButton(
        "btn_kakinplus.png", [code = header.purchaseReferer] { Navigator::openPurchase(code); });
    coinPlus->setPosition(visible.width * kCoinPlusX, plate->position().y);
    screen->addChild(coinPlus, kZButtons);
  }
  if (!header.title.empty()) {
    addCentred(screen, header.title, {visible.width * 0.5f, visible.height * kTitleY}, kZHeader);
  }
}

// The sprites of both counters are dropped here. A caller that needs them later uses
// addNormalCoins or addGoldenCoins itself and keeps the returned vector.
void ScreenFrame::setCoins(engine::Node* screen, int goldenFirstTag) {
  const Common* common = Common::getInstance();
  addNormalCoins(screen, common->normalCoins);
  addGoldenCoins(screen, common->goldenCoins, goldenFirstTag);
}

std::vector<engine::Sprite*> ScreenFrame::addNormalCoins(engine::Node* screen, long long value) {
  const engine::Size visible = visibleSize();
  return DigitCounter::addNumber(screen, value,
                                 {visible.width * kNormalCoinsX, visible.height * kCoinsY},
                                 {"number/number%c.png", kPitch, 1, kZCoinDigits});
}

std::vector<engine::Sprite*> ScreenFrame::addGoldenCoins(engine::Node* screen, long long value,
                                                         int firstTag) {
  const engine::Size visible = visibleSize();
  return DigitCounter::addNumber(screen, value,
                                 {visible.width * kGoldenCoinsX, visible.height * kCoinsY},
                                 {"number/spnumber%c.png", kPitch, 1, kZCoinDigits, firstTag});
}

engine::ListView* ScreenFrame::setList(engine::Node* screen) {
  const engine::Size visible = visibleSize();
  engine::ListView* list = engine::ListView::create();
  list->setGravity(kListGravity);
  list->setBounceEnabled(true);
  list->setItemsMargin(kListMargin);
  list->setContentSize(engine::Size(visible.width, visible.height * kListHeight));
  // With the anchor at the top middle, kListTop marks the upper edge. On a screen 1000 high the
  // list is 670 tall and runs from 830 down to 160, just above the close button's centre at 120.
  list->setAnchorPoint(0.5f, 1.0f);
  list->setPosition(visible.width * 0.5f, visible.height * kListTop);
  screen->addChild(list, kZItemList);
  return list;
}

engine::Layout* ScreenFrame::createOneItemRow() {
  engine::Layout* row = createRow(kOneItemRowHeight);
  row->setBackgroundImage("list_shop.png");
  return row;
}

engine::Layout* ScreenFrame::createTwoCellRow() {
  return createRow(kTwoCellRowHeight);
}

engine::Vec2 ScreenFrame::cellCentre(const engine::Layout* row, int cell) {
  const engine::Size size = row->contentSize();
  // The centres lie at one and three quarters of the width: at 640 wide, cell 0 is at x 160 and
  // cell 1 at x 480. Any cell other than 0 counts as the right one.
  const float k = cell == 0 ? 1.0f : 3.0f;
  return {0.25f * visibleSize().width * k, 0.5f * size.height};
}

void ScreenFrame::setCloseButton(engine::Node* screen) {
  addFooterButton(screen, "btn_footer_close.png", {0.5f, kCloseY}, [] {
    Sound::playSE("se_cancel");
    Navigator::openYard();
  });
}

engine::Button* ScreenFrame::addFooterButton(engine::Node* screen, const std::string& picture,
                                             engine::Vec2 at, std::function<void()> onEnded) {
  const engine::Size visible = visibleSize();
  engine::Button* button = createButton(picture, std::move(onEnded));
  // On a visible size of 640 x 960, {0.25, 0.12} puts the centre at (160, 115.2).
  button->setPosition(visible.width * at.x, visible.height * at.y);
  screen->addChild(button, kZButtons);
  return button;
}

void ScreenFrame::setAD(engine::Node* screen, int tag) {
  const engine::Size visible = visibleSize();
  engine::Sprite* frame = engine::Sprite::create("bg_ad.png");
  frame->setAnchorPoint(0.5f, 0.0f);
  frame->setPosition(visible.width * 0.5f, 0);
  screen->addChild(frame, kZAdFrame, tag);
}

engine::Button* ScreenFrame::createButton(const std::string& picture,
                                          std::function<void()> onEnded) {
  return createButton(picture, picture, std::move(onEnded));
}

engine::Button* ScreenFrame::createButton(const std::string& normal, const std::string& pressed,
                                          std::function<void()> onEnded) {
  engine::Button* button = engine::Button::create(normal, pressed);
  button->addTouchEventListener(
      [onEnded = std::move(onEnded)](engine::Widget*, engine::TouchEventType type) {
        // Calling an empty std::function throws, so the test for onEnded is what allows a button
        // without an action.
        if (type == engine::TouchEventType::Ended && onEnded) onEnded();
      });
  return button;
}

engine::Label* ScreenFrame::createLabel(const std::string& text, float size) {
  engine::Label* label = engine::Label::createTTF(text, kFont, size);
  label->setTextColor(engine::Color4B::black());
  return label;
}

void ScreenFrame::replaceScene(engine::Scene* scene) {
  // Callers can pass the result of a createScene straight in: when that failed, the current screen
  // simply stays.
  if (scene == nullptr) return;
  engine::Director::instance().replaceScene(scene);
}

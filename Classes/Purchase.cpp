/*
 * Shows the coin packs and follows a purchase until its coins appear in the header. init builds
 * the frame and the rows, then makes the screen the plugin's listener. A buy button starts the
 * purchase and a repeating poll. A success report goes to PurchaseCredit, which raises the balance
 * in Common on the main thread. The poll notices the growth by comparing that balance with
 * goldenCoinsShown, so the report itself never touches the screen's nodes.
 */
#include "Purchase.h"

#include "Common.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "PurchaseCredit.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PurchasePlugin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

constexpr float kPollInterval = 0.5f;
constexpr float kCurrencyMarkOffset = 50;
constexpr const char* kPollKey = "updateCoin";
// The line that says a paid pack is still on its way; above the close button, clear of the list.
constexpr int kTagCreditWaiting = 3000;
constexpr const char* kCreditWaitingText = "Your \"Golden dried bonito\" will arrive soon.";

using Pack = masters::Purchase;

}  // namespace

Purchase* Purchase::create() {
  return ScreenFactory<Purchase>::create();
}

engine::Scene* Purchase::createScene() {
  return ScreenFactory<Purchase>::createScene();
}

// The test matters when another purchase screen has registered itself before this one is
// destroyed: its registration must stay, and only the screen's own is replaced.
Purchase::~Purchase() {
  engine::PurchasePlugin& plugin = engine::PurchasePlugin::instance();
  // Waits for a report in progress; from here on reports go to the listener that needs no
  // screen.
  if (plugin.listener() == this) plugin.setListener(&PurchaseCredit::instance());
}

bool Purchase::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setHeader();
  setCoins();
  setList();
  setCloseButton();
  setAD();
  engine::PurchasePlugin& plugin = engine::PurchasePlugin::instance();
  // The listener goes in before init, so that whatever the plugin reports while starting already
  // reaches this screen.
  plugin.setListener(this);
  plugin.init();
  plugin.enableUserSideVerification();
  showCreditWaiting();
  return true;
}

void Purchase::setBG() {
  ScreenFrame::setBG(this);
}

void Purchase::setHeader() {
  ScreenFrame::Header header;
  header.plate = "header_main_kakin.png";
  header.plateAt = {0.308f, 0.965f};
  header.title = "ttl_kakin.png";
  header.purchaseReferer = 0;
  ScreenFrame::setHeader(this, header);
}

void Purchase::setCoins() {
  ScreenFrame::setCoins(this, kTagGoldenDigitBase);
  goldenCoinsShown = Common::getInstance()->goldenCoins;
}

void Purchase::setList() {
  engine::ListView* list = ScreenFrame::setList(this);
  for (const std::vector<std::string>& pack : Common::getCSV(masters::Purchase::kFile)) {
    engine::Layout* row = ScreenFrame::createOneItemRow();
    const engine::Size size = row->contentSize();
    const float w = size.width;
    const float h = size.height;

    // The pack's key ties the row together: key 3 would show "kakin3.png" here and buy the product
    // "coin3" below.
    engine::Sprite* picture =
        engine::Sprite::create("kakin" + Common::csvCell(pack, Pack::kKey) + ".png");
    picture->setAnchorPoint(0.5f, 0.5f);
    picture->setPosition(0.15f * w, 0.5f * h);
    row->addChild(picture, kZListRowContent);

    engine::Label* name = ScreenFrame::createLabel(Common::csvCell(pack, Pack::kName), 20);
    name->setAnchorPoint(0.0f, 0.5f);
    name->setPosition(0.27f * w, 0.7f * h);
    row->addChild(name, kZListRowContent);

    engine::Label* description =
        ScreenFrame::createLabel(Common::csvCell(pack, Pack::kDescription), 20);
    description->setMaxLineWidth(300);
    description->setLineHeight(24);
    description->setAnchorPoint(0.0f, 1.0f);
    description->setPosition(name->position().x, 0.55f * h);
    row->addChild(description, kZListRowContent);

    const std::string& price = Common::csvCell(pack, Pack::kPriceDigits);
    const float priceRight = 0.965f * w;
    DigitCounter::addText(row, price, {priceRight, 0.78f * h},
                          {"number/spnumber%c.png", ScreenFrame::kPitch, 1, kZListRowContent});
    // The price is laid out from its right edge, so the currency mark has to move with its length:
    // four digits put the first one three pitches left of priceRight, and the mark 50 units
    // further left. The empty case is tested because size() - 1 is unsigned and would wrap to a
    // huge number.
    const float firstRight =
        priceRight - ScreenFrame::kPitch * static_cast<float>(price.empty() ? 0 : price.size() - 1);
    engine::Sprite* mark = engine::Sprite::create("kakin_en.png");
    mark->setAnchorPoint(0.5f, 0.5f);
    mark->setPosition(firstRight - kCurrencyMarkOffset, 0.78f * h);
    row->addChild(mark, kZListRowContent);

    const std::string product = "coin" + Common::csvCell(pack, Pack::kKey);
    // The handler runs long after this loop has ended, so it holds its own copy of product.
    engine::Button* buy = ScreenFrame::createButton("btn_buy.png", [this, product] {
      Sound::playSE("se_kettei");
      engine::PurchasePlugin::instance().purchase(product);
      // Nothing here stops the poll once it has started, so a credit is noticed however late the
      // store reports it while the screen is up.
      schedule(
          kPollKey, [this](float dt) { updateCoin(dt); }, kPollInterval);
    });
    buy->setAnchorPoint(1.0f, 0.5f);
    buy->setPosition(0.965f * w, 0.31f * h);
    row->addChild(buy, kZButtons);

    list->pushBackItem(row);
  }
}

void Purchase::setCloseButton() {
  ScreenFrame::addFooterButton(this, "btn_footer_close.png", {0.5f, 0.12f}, [] {
    Sound::playSE("se_cancel");
    Navigator::closePurchase();
  });
}

void Purchase::setAD() {
  ScreenFrame::setAD(this);
}

// The tagged child is itself the record of whether the line is shown. Repeated calls are therefore
// harmless: the line is added only when absent and removed only when present.
void Purchase::showCreditWaiting() {
  const bool waiting = PurchaseCredit::instance().creditsWaiting();
  engine::Node* shown = childByTag(kTagCreditWaiting);
  if (!waiting) {
    if (shown != nullptr) removeChildByTag(kTagCreditWaiting);
    return;
  }
  if (shown != nullptr) return;
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Label* line = ScreenFrame::createLabel(kCreditWaitingText, 24);
  line->setAnchorPoint(0.5f, 0.5f);
  line->setPosition(0.5f * visible.width, 0.2f * visible.height);
  line->setTag(kTagCreditWaiting);
  addChild(line, kZButtons);
}

void Purchase::updateCoin(float /*dt*/) {
  // Comes before the balance test, because a credit that could not be stored leaves the balance
  // unchanged and would otherwise never show its line.
  showCreditWaiting();
  const int balance = Common::getInstance()->goldenCoins;
  // Only growth is redrawn; an equal or lower balance leaves the digits as they are.
  if (goldenCoinsShown >= balance) return;
  // Each digit is a child with its own tag, so the number to remove comes from the old value and
  // must be counted before goldenCoinsShown changes. Going from 95 to 105 removes tags base + 0
  // and base + 1, then draws three new digits.
  const std::size_t shown = std::to_string(goldenCoinsShown).size();
  for (std::size_t i = 0; i < shown; ++i)
    removeChildByTag(kTagGoldenDigitBase + static_cast<int>(i));
  goldenCoinsShown = balance;
  ScreenFrame::addGoldenCoins(this, goldenCoinsShown, kTagGoldenDigitBase);
}

// May run off the main thread, so it uses no member of the screen; PurchaseCredit posts the work
// to the main thread.
void Purchase::onSuccess(const engine::Product& product) {
  PurchaseCredit::instance().onSuccess(product);
}

// After a failure or a cancel the poll simply goes on and finds no growth to draw.
void Purchase::onInitialized(bool /*ok*/) {}
void Purchase::onFailure(const engine::Product& /*product*/, const std::string& /*message*/) {}
void Purchase::onCancelled(const engine::Product& /*product*/) {}
void Purchase::onRestored(const engine::Product& /*product*/) {}
void Purchase::onProductRequestSuccess(const std::vector<engine::Product>& /*products*/) {}
void Purchase::onProductRequestFailure(const std::string& /*message*/) {}
void Purchase::onRestoreComplete(bool /*ok*/, const std::string& /*message*/) {}

#include "LoginEvent.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Common.h"
#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Masters.h"
#include "Navigator.h"
#include "ScreenFactory.h"
#include "ScreenFrame.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using masters::Login;

constexpr float kBoardY = 0.555f;
constexpr float kIconY = 0.6f;
constexpr float kAmountY = 0.605f;
constexpr float kAmountRightOffset = 60;
constexpr float kAmountPitch = 34;
constexpr float kAmountScale = 1.2f;
constexpr float kTextY = 0.53f;
constexpr float kTextWidth = 480;
constexpr float kTextLineHeight = 40;
constexpr float kTextSize = 24;
constexpr float kCloseY = 0.37f;

constexpr const char* kLoginRecorded = "login_time > 0";

struct Bonus {
  int kind = 0;  // a CoinKind; 0 when the drawn row gives nothing
  int amount = 0;
};

int number(const std::vector<std::string>& row, std::size_t column) {
  return column < row.size() ? Common::stoi(row[column]) : 0;
}

// In 64 bits, so that no master can overflow the sum.
long long weightTotal(const CsvTable& rows) {
  long long total = 0;
  for (const std::vector<std::string>& row : rows) total += number(row, Login::kWeight);
  return total;
}

// One draw by weight, made even for a single row; the rows' weights must add up to at least 1.
const std::vector<std::string>& drawRow(const CsvTable& rows, long long total) {
  const long long r = static_cast<long long>(engine::Random::next() % total) + 1;
  long long remaining = total;
  for (const std::vector<std::string>& row : rows) {
    remaining -= number(row, Login::kWeight);
    if (remaining < r) return row;
  }
  // Only negative weights can leave the walk here; the last row ends it as a zero total would.
  return rows.back();
}

// A row gives its normal amount when it has one, else its golden amount; an amount below 1
// would take coins, so it counts as none.
Bonus bonusOf(const std::vector<std::string>& row) {
  const int normal = number(row, Login::kAmountNormal);
  if (normal > 0) return {kCoinNormal, normal};
  const int golden = number(row, Login::kAmountGolden);
  if (golden > 0) return {kCoinGolden, golden};
  return {};
}

// Records this login and credits the bonus as one deal; true when both are stored. A login
// recorded unpaid would lose the bonus, and one paid unrecorded would be paid again by the next
// routing, which finds the bonus still due.
bool giveBonus(const Bonus& bonus, std::time_t last, std::time_t now) {
  if (bonus.kind == 0) return false;
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string nowText = std::to_string(now);
  return db->runTransaction([&] {
    const bool recorded = last != 0
                              ? db->updateData("login", "login_time = " + nowText, kLoginRecorded)
                              : db->insertData("login", "login_time", nowText);
    return recorded && Common::getInstance()->updateCoin(bonus.kind, bonus.amount, true);
  });
}

std::string bonusText(const Bonus& bonus) {
  const char* currency = bonus.kind == kCoinNormal ? "Normal dried bonito" : "Golden dried bonito";
  char text[128];
  std::snprintf(text, sizeof text, "Log in bonus! You got \"%s\" x %d!", currency, bonus.amount);
  return text;
}

engine::Sprite* addCentred(engine::Node* screen, const std::string& picture, engine::Vec2 at) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint(0.5f, 0.5f);
  sprite->setPosition(at);
  screen->addChild(sprite, kZPopupContent);
  return sprite;
}

// The icon, the amount and the text of a bonus that was given.
void addBonusPieces(engine::Node* screen, const Bonus& bonus, float boardX) {
  const engine::Size visible = engine::Director::instance().visibleSize();
  const float w = visible.width;
  const float h = visible.height;
  const bool normal = bonus.kind == kCoinNormal;
  addCentred(screen, normal ? "icon_buy_nomal.png" : "icon_buy_special.png",
             {0.5f * w, kIconY * h});
  DigitCounter::addNumber(screen, bonus.amount, {0.5f * w + kAmountRightOffset, kAmountY * h},
                          {normal ? "number/number%c.png" : "number/spnumber%c.png", kAmountPitch,
                           kAmountScale, kZPopupContent});
  engine::Label* text = ScreenFrame::createLabel(bonusText(bonus), kTextSize);
  text->setMaxLineWidth(kTextWidth);
  text->setLineHeight(kTextLineHeight);
  text->setAnchorPoint(0.5f, 1.0f);
  text->setPosition(boardX, kTextY * h);
  screen->addChild(text, kZPopupContent);
}

}  // namespace

LoginEvent* LoginEvent::create() {
  return ScreenFactory<LoginEvent>::create();
}

engine::Scene* LoginEvent::createScene() {
  return ScreenFactory<LoginEvent>::createScene();
}

LoginEvent::~LoginEvent() = default;

bool LoginEvent::init() {
  if (!engine::Layer::init()) return false;
  // No row can be drawn: there is no bonus to give, and the routing opens the yard instead.
  if (weightTotal(Common::getCSV(masters::Login::kFile)) < 1) return false;
  Sound::applySoundSetting();
  Sound::playBGM("bgm_main");
  setBG();
  setHeader();
  setCoins();
  setAD();
  setLoginBonusPopup();
  return true;
}

void LoginEvent::setBG() {
  ScreenFrame::setBG(this);
}

void LoginEvent::setHeader() {
  ScreenFrame::Header header;
  header.purchaseReferer = kPurchaseFromLoginEvent;
  ScreenFrame::setHeader(this, header);
}

void LoginEvent::setCoins() {
  ScreenFrame::setCoins(this);
}

void LoginEvent::setAD() {
  ScreenFrame::setAD(this);
}

void LoginEvent::setLoginBonusPopup() {
  const std::time_t now = engine::WallClock::now();
  const SqlRows logins = DataControlSQL::getInstance()->selectData("login", kLoginRecorded);
  const std::time_t last = logins.empty() ? 0 : DataControlSQL::valueOf(logins[0], "login_time");

  Bonus bonus;
  const CsvTable rows = Common::getCSV(masters::Login::kFile);
  const long long total = weightTotal(rows);
  if (total >= 1) bonus = bonusOf(drawRow(rows, total));
  const bool given = giveBonus(bonus, last, now);

  const engine::Size visible = engine::Director::instance().visibleSize();
  const engine::Sprite* board =
      addCentred(this, "loginbord.png", {0.5f * visible.width, kBoardY * visible.height});
  const float boardX = board->position().x;
  if (given) addBonusPieces(this, bonus, boardX);

  engine::Button* close = ScreenFrame::createButton("btn_close.png", [] {
    Sound::playSE("se_cancel");
    Navigator::open(Screen::kYard);
  });
  close->setPosition(boardX, kCloseY * visible.height);
  addChild(close, kZPopupContent);
}

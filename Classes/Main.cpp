#include "Main.h"

#include <string>

#include "Common.h"
#include "DataControlSQL.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "ScreenFactory.h"
#include "Sound.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

Main* Main::create() {
  return ScreenFactory<Main>::create();
}

engine::Scene* Main::createScene() {
  return ScreenFactory<Main>::createScene();
}

Main::~Main() = default;

bool Main::init() {
  if (!engine::Layer::init()) return false;
  const bool soundOn = !DataControlUD::loadBool("SoundOffFlag");
  Sound::switchBGM(soundOn);
  Sound::switchSE(soundOn);
  setBG();
  setContents();
  scheduleEveryFrame("updateZOrder", [this](float dt) { updateZOrder(dt); });
  return true;
}

void Main::setBG() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  // The container reaches to the last owned area, so a gap in the areas bought still leaves the
  // later one reachable. One select per area of the master, by id, as the yard's statements go.
  int lastOwned = 0;
  const std::size_t areas = Common::getCSV("area").size();
  for (std::size_t row = 0; row < areas; ++row) {
    const int id = static_cast<int>(row) + 1;
    const SqlRows owned =
        DataControlSQL::getInstance()->selectData("area", "id = " + std::to_string(id));
    if (!owned.empty() && DataControlSQL::valueOf(owned[0], "number") != 0) lastOwned = id;
  }

  engine::ScrollView* yard = engine::ScrollView::create();
  yard->setDirection(engine::ScrollView::Direction::Horizontal);
  yard->setBounceEnabled(false);
  yard->setContentSize(visible);
  yard->setInnerContainerSize(
      engine::Size(visible.width * static_cast<float>(lastOwned), visible.height));
  yard->setAnchorPoint(0.0f, 0.5f);
  yard->setPosition(0, visible.height / 2);
  addChild(yard, kZBackground, kTagScrollView);

  engine::Sprite* background = engine::Sprite::create("background.png");
  background->setAnchorPoint(0.0f, 0.5f);
  background->setPosition(0, visible.height / 2);
  yard->addChild(background, kZBackground);
}

void Main::setContents() {
  // Taken before anything is settled, so the toy spots follow the mode the yard was entered in.
  [[maybe_unused]] const int placingSpotType = Common::getInstance()->placingSpotType;
}

int Main::getZOrder(float y) const {
  const float height = engine::Director::instance().visibleSize().height;
  return static_cast<int>(height - y) + kZYardBase;
}

void Main::updateZOrder(float /*dt*/) {
  if (invaderStatus == 0) return;
  engine::Node* yard = childByTag(kTagScrollView);
  if (yard == nullptr) return;
  engine::Node* invader = yard->childByTag(kTagInvader);
  if (invader == nullptr) return;
  invader->setLocalZOrder(getZOrder(invader->position().y));
}

void Main::unsetHeader() {
  removeChildByTag(kTagHeader);
}

void Main::unsetMenu() {
  for (int tag = kTagFooterFirst; tag <= kTagFooterLast; ++tag) removeChildByTag(tag);
  removeChildByTag(kTagGiftBadge);
}

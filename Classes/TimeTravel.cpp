/*
 * Shows a white screen for a moment and then replaces it with a new yard. init draws the picture
 * and the ad frame and queues a delay followed by returnToYard, so no input is needed to leave.
 * With the fade the whole passage takes 1.5 + 0.5 = 2 seconds.
 */
#include "TimeTravel.h"

#include "Common.h"
#include "GameTypes.h"
#include "Navigator.h"
#include "ScreenFactory.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {

constexpr float kReturnDelay = 1.5f;
constexpr float kFadeSeconds = 0.5f;

// Back to the yard in its normal mode, where the arrived cat is drawn. Without a yard the white
// screen stays rather than leave the player nowhere.
void returnToYard() {
  // Common outlives the screens, so a spot type left from an earlier placement would still be
  // there. It is cleared before the yard is created, so that the new scene starts without it.
  Common::getInstance()->placingSpotType = 0;
  engine::Scene* yard = Navigator::createScene(Screen::kYard);
  if (yard == nullptr) return;
  // The fade runs through white to carry on from the white picture without a dark flash.
  engine::Director::instance().replaceScene(
      engine::TransitionFade::create(kFadeSeconds, yard, engine::Color4B::white()));
}

}  // namespace

TimeTravel* TimeTravel::create() {
  return ScreenFactory<TimeTravel>::create();
}

engine::Scene* TimeTravel::createScene() {
  return ScreenFactory<TimeTravel>::createScene();
}

TimeTravel::~TimeTravel() = default;

bool TimeTravel::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  setAD();
  runAction(engine::Sequence::create(engine::Delay::create(kReturnDelay),
                                     engine::Call::create(returnToYard)));
  return true;
}

void TimeTravel::setBG() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Sprite* white = engine::Sprite::create("white.png");
  white->setAnchorPoint(0.5f, 1.0f);
  white->setPosition(visible.width * 0.5f, visible.height);
  addChild(white, kZBackground);
}

void TimeTravel::setAD() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Sprite* frame = engine::Sprite::create("bg_ad.png");
  frame->setAnchorPoint(0.5f, 0.0f);
  frame->setPosition(visible.width * 0.5f, 0);
  addChild(frame, kZAdFrame, kTagAdFrame);
}

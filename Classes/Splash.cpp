#include "Splash.h"

#include <optional>

#include "Common.h"
#include "Constants.h"
#include "DataControlUD.h"
#include "GameTypes.h"
#include "Navigator.h"
#include "ScreenFactory.h"
#include "TutorialSeed.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {

constexpr float kRouteDelay = 1.0f;
constexpr float kFadeSeconds = 0.5f;

// The first run: the tutorial, or, when the host asked to start past it, the yard over the seed a
// walk-through would have left (the tutorial when that cannot be stored).
engine::Scene* firstRunScene() {
  if (DataControlUD::loadBool(kSkipTutorialKey)) {
    const std::optional<TutorialSeed::Seed> seed = TutorialSeed::walkThrough();
    if (seed && TutorialSeed::store(*seed, engine::WallClock::now()))
      return Navigator::createScene(Screen::kYard);
  }
  return Navigator::createScene(Screen::kTutorial);
}

// The screen that is due: the tutorial until it is complete, then the login bonus on a new
// local day, else the yard. A bonus that cannot be given (no weight to draw by) opens the yard.
engine::Scene* firstScene() {
  Common* common = Common::getInstance();
  if (!common->checkTutorialComplete()) return firstRunScene();
  if (common->checkLoginEvents()) {
    if (engine::Scene* bonus = Navigator::createScene(Screen::kLoginEvent)) return bonus;
  }
  return Navigator::createScene(Screen::kYard);
}

void route() {
  engine::Scene* next = firstScene();
  if (next == nullptr) return;
  engine::Director::instance().replaceScene(
      engine::TransitionFade::create(kFadeSeconds, next, engine::Color4B::black()));
}

}  // namespace

Splash* Splash::create() {
  return ScreenFactory<Splash>::create();
}

engine::Scene* Splash::createScene() {
  return ScreenFactory<Splash>::createScene();
}

Splash::~Splash() = default;

bool Splash::init() {
  if (!engine::Layer::init()) return false;
  setBG();
  runAction(
      engine::Sequence::create(engine::Delay::create(kRouteDelay), engine::Call::create(route)));
  return true;
}

void Splash::setBG() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  engine::Sprite* picture = engine::Sprite::create("bg_splash.png");
  picture->setAnchorPoint(0.5f, 0.5f);
  picture->setPosition(visible.width * 0.5f, visible.height * 0.5f);
  addChild(picture, kZBackground);
}

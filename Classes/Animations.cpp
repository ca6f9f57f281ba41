/*
 * Composes engine actions into ready-made animations, and keeps no state between calls. The
 * file-local helpers supply the shared parts: random draws, the yard's width, the facing flip and
 * the tag. Cat and invader actions pass through tagged on their way out, so the caller can later
 * find or stop the running action by its number. Invader moves take the current position as an
 * argument and work out the target when the action is built, so an action must be built just
 * before it is run.
 */
#include "Animations.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DataControlSQL.h"
#include "GameTypes.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FlipX.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/app/Director.h"
#include "engine/platform/Random.h"

namespace {

using engine::Action;
using engine::Vec2;

// The values are the remainders of a draw mod 3 in charaAction, which tests for eat and sleep and
// takes walk as the rest.
enum IdleKind : std::uint32_t { kIdleWalk = 0, kIdleEat = 1, kIdleSleep = 2 };

constexpr float kFrameTime = 0.5f;
constexpr float kFastFrameTime = 0.25f;
constexpr int kFastSpeed = 4;

// A pattern with a single placeholder ignores b, as the sleep picture's does. A result longer than
// 63 characters would be cut, not overrun the buffer.
std::string format(const char* pattern, int a, int b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// The pictures face left, so the node is mirrored while it heads towards larger x.
Action* faceTowards(float dx) {
  return engine::FlipX::create(dx >= 0);
}

// A null action passes through untouched, so the factories can wrap a create call without checking
// it first.
Action* tagged(Action* action, int tag) {
  if (action != nullptr) action->setTag(tag);
  return action;
}

// A uniform draw from -100 to +100: the value mod 101, negative when even.
int signedStep() {
  const int step = static_cast<int>(engine::Random::next() % 101);
  return step % 2 == 0 ? -step : step;
}

// The coin toss for a facing or a walking direction: odd (random mod 10) + 1 means right.
bool drawOdd() {
  return ((engine::Random::next() % 10) + 1) % 2 == 1;
}

// W × n: the visible width times the number of owned areas.
float yardWidth() {
  // The area table is read at each call, so a change in the number of areas counts from the next
  // action built.
  const int areas = DataControlSQL::getInstance()->getMaxID("area");
  return engine::Director::instance().visibleSize().width * static_cast<float>(areas);
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

Action* walkAction(int charaId) {
  // Two pictures of 0.5 s make a cycle of 1 s, and eight cycles last 8 s. That equals the 2 + 4 +
  // 2 s of the moves below, so legs and path stop together; change one and the other must follow.
  Action* frames = engine::Repeat::create(
      engine::Animate::create({format("anime/chara%d_move%d.png", charaId, 1),
                               format("anime/chara%d_move%d.png", charaId, 2)},
                              kFrameTime),
      8);
  const bool right = drawOdd();
  const float sign = right ? 1.0f : -1.0f;
  // The offsets 50, -100 and 50 add up to zero, so the cat ends where it began however often the
  // action is run. Each leg has its own flip first, because the middle one heads the other way.
  Action* moves = engine::Sequence::create(
      engine::FlipX::create(right), engine::MoveBy::create(2.0f, Vec2(sign * 50, 0)),
      engine::FlipX::create(!right), engine::MoveBy::create(4.0f, Vec2(sign * -100, 0)),
      engine::FlipX::create(right), engine::MoveBy::create(2.0f, Vec2(sign * 50, 0)));
  return engine::Spawn::create(frames, moves);
}

}  // namespace

Action* Animations::charaAction(int charaId) {
  const std::uint32_t kind = engine::Random::next() % 3;
  // The draw gives 0 to 20 tenths of a second, so cats that get their actions at the same moment
  // do not move in step.
  Action* start = engine::Delay::create(static_cast<float>(engine::Random::next() % 21) * 0.1f);
  Action* idle = nullptr;
  if (kind == kIdleEat) {
    idle = engine::Sequence::create(
        start, engine::Repeat::create(
                   engine::Animate::create({format("anime/chara%d_eat%d.png", charaId, 1),
                                            format("anime/chara%d_eat%d.png", charaId, 2)},
                                           kFrameTime),
                   5));
  } else if (kind == kIdleSleep) {
    Action* facing = engine::FlipX::create(drawOdd());
    idle = engine::Sequence::create(
        start, facing,
        engine::Repeat::create(
            engine::Animate::create({format("anime/chara%d_sleep.png", charaId)}, 1.0f), 10));
  } else {
    idle = engine::Sequence::create(start, walkAction(charaId));
  }
  return tagged(idle, kActionCharaIdle);
}

Action* Animations::popupBGAction() {
  return engine::RepeatForever::create(
      engine::Animate::create({"bg_huntsuccess1.png", "bg_huntsuccess2.png"}, kFrameTime));
}

Action* Animations::invaderParaparaAction(int speed) {
  const float frameTime = speed == kFastSpeed ? kFastFrameTime : kFrameTime;
  return tagged(engine::RepeatForever::create(
                    engine::Animate::create({"invader/move1.png", "invader/move2.png"}, frameTime)),
                kActionInvaderWalkCycle);
}

Action* Animations::invaderWalkAction(Vec2 position) {
  const float width = yardWidth();
  const float height = engine::Director::instance().visibleSize().height;
  int dx = signedStep();
  // A step that would reach an end of the yard is turned round, not shortened. At x = 50 a draw of
  // 60 is even and becomes -60, which would lead to -10, so the invader walks +60 to 110.
  if (position.x + static_cast<float>(dx) <= 0 || position.x + static_cast<float>(dx) >= width) {
    dx = -dx;
  }
  int dy = signedStep();
  const float y = position.y + static_cast<float>(dy);
  // The walking band lies between 20% and 50% of the visible height. With a height of 1000, y =
  // 480 and a step of 31 would give 511, so the step becomes -31 and leads to 449.
  if (y <= 0.2f * height || y >= 0.5f * height) dy = -dy;
  return tagged(
      engine::Sequence::create(
          faceTowards(static_cast<float>(dx)),
          engine::Spawn::create(engine::MoveBy::create(2.0f, Vec2(static_cast<float>(dx), 0)),
                                engine::MoveBy::create(2.0f, Vec2(0, static_cast<float>(dy))))),
      kActionInvaderWalk);
}

// The time grows with the distance, which keeps the speed constant: 250 units take 5 s.
Action* Animations::invaderGoToSpotAction(Vec2 from, Vec2 to) {
  return tagged(
      engine::Sequence::create(faceTowards(to.x - from.x),
                               engine::MoveTo::create(2.0f * (distance(from, to) / 100), to)),
      kActionInvaderGoToFood);
}

Action* Animations::invaderEatAction() {
  return tagged(engine::RepeatForever::create(
                    engine::Animate::create({"invader/eat1.png", "invader/eat2.png"}, kFrameTime)),
                kActionInvaderEat);
}

// The target lies 200 units beyond the end and keeps the same y, so the run is level. In a yard
// 1280 wide, an invader at x = 300 runs 500 units to -200 in 1.25 s; one exactly in the middle
// goes left.
Action* Animations::invaderEscapeAction(Vec2 position) {
  const float width = yardWidth();
  const Vec2 target =
      position.x <= 0.5f * width ? Vec2(-200, position.y) : Vec2(width + 200, position.y);
  return tagged(engine::Sequence::create(
                    faceTowards(target.x - position.x),
                    engine::MoveTo::create(0.25f * (distance(position, target) / 100), target),
                    engine::RemoveSelf::create()),
                kActionInvaderEscape);
}

// Each shake goes out and back by 5 units in 0.1 s, so the node is not displaced after the four
// repeats.
Action* Animations::invaderShockAction() {
  Action* shake = engine::Sequence::create(engine::MoveBy::create(0.05f, Vec2(5, 0)),
                                           engine::MoveBy::create(0.05f, Vec2(-5, 0)));
  return tagged(
      engine::Sequence::create(engine::Repeat::create(shake, 4), engine::Delay::create(0.1f)),
      kActionInvaderShock);
}

// Sparks 0 and 1 fly to opposite corners, and 2 and 3 to the other two. The caller must test for
// null before running the result.
Action* Animations::shockAction(int index) {
  static constexpr std::array<Vec2, 4> kOffsets = {Vec2(60, 60), Vec2(-60, -60), Vec2(-60, 60),
                                                   Vec2(60, -60)};
  if (index < 0 || index >= static_cast<int>(kOffsets.size())) return nullptr;
  std::vector<Action*> steps;
  // The last two sparks come a moment later, so the four do not burst at once.
  if (index >= 2) steps.push_back(engine::Delay::create(0.1f));
  steps.push_back(engine::Spawn::create(
      engine::FadeIn::create(0.25f),
      engine::MoveBy::create(0.2f, kOffsets[static_cast<std::size_t>(index)])));
  // Removal comes after the spawn, which lasts as long as its longer part, the 0.25 s fade.
  steps.push_back(engine::RemoveSelf::create());
  return engine::Sequence::create(steps);
}

// The scales are absolute: whatever scale the node had, it swings between 0.7 and 1.0 once the
// loop is running.
Action* Animations::foodPlusIconAction() {
  return engine::RepeatForever::create(
      engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(1.0f, 0.7f)),
                               engine::EaseSineInOut::create(engine::ScaleTo::create(1.0f, 1.0f))));
}

// The two moves are relative and cancel out, so the pointer does not drift while the loop repeats.
Action* Animations::pointerAction() {
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::EaseSineInOut::create(engine::MoveBy::create(0.6f, Vec2(0, 20))),
      engine::EaseSineInOut::create(engine::MoveBy::create(0.6f, Vec2(0, -20)))));
}

Action* Animations::triangleAction() {
  return engine::RepeatForever::create(
      engine::Sequence::create(engine::Delay::create(0.5f), engine::Hide::create(),
                               engine::Delay::create(0.5f), engine::Show::create()));
}

Action* Animations::timeTravelStartAction() {
  return engine::Sequence::create(engine::FadeIn::create(0.5f), engine::Delay::create(1.5f));
}

Action* Animations::timeTravelEndAction() {
  return engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create());
}

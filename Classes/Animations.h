#pragma once
// Every timed animation of the game that is more than a one-line move: the
// cats' idle animations, the invader's moves, the tap sparks, the food icon's
// pulse, the tutorial's pointer, triangle and white cover, and the souvenir
// popup's background. Static functions only; each returns a new action,
// autoreleased, for the caller to run on its node. Random draws come from
// engine::Random; the invader's bounds read table `area` on every call.
// Main thread only.

#include "engine/core/Geometry.h"

namespace engine {
class Action;
}

class Animations {
 public:
  Animations() = delete;

  // The cat's idle action (tag 10000): eat, sleep or a walk there and back, after a random
  // start delay of 0.0 to 2.0 s; draws two or three random numbers.
  static engine::Action* charaAction(int charaId);
  // The souvenir popup's two-picture background, forever.
  static engine::Action* popupBGAction();
  // The invader's walk cycle (tag 20000), forever: 0.25 s a picture at speed 4, else 0.5 s.
  static engine::Action* invaderParaparaAction(int speed);
  // One random 2 s step of the invader (tag 20001) that stays inside the yard's walking band.
  static engine::Action* invaderWalkAction(engine::Vec2 position);
  // The invader's walk to the food (tag 20002), 2 s per 100 units.
  static engine::Action* invaderGoToSpotAction(engine::Vec2 from, engine::Vec2 to);
  // The invader's eating (tag 20003), forever.
  static engine::Action* invaderEatAction();
  // The invader's run past the nearer end of the yard (tag 20004), then its node's removal.
  static engine::Action* invaderEscapeAction(engine::Vec2 position);
  // The invader's 0.5 s shake when tapped (tag 20005).
  static engine::Action* invaderShockAction();
  // Tap spark 0 to 3: fade in moving outwards, then removal; null for any other index.
  static engine::Action* shockAction(int index);
  // The empty food spot's plus icon pulse, forever.
  static engine::Action* foodPlusIconAction();
  // The tutorial pointer's bob, forever.
  static engine::Action* pointerAction();
  // The tutorial triangle's blink, forever.
  static engine::Action* triangleAction();
  // The tutorial's white cover: fade in over 0.5 s, then hold 1.5 s.
  static engine::Action* timeTravelStartAction();
  // The tutorial's white cover: fade out over 0.5 s, then removal of its node.
  static engine::Action* timeTravelEndAction();
};

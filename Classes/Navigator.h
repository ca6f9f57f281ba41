#pragma once
// Owns every change of screen: which screen comes next, the purchase screen with the screen it
// was opened from and the way back to it, and the way back from the yard's placement mode. The
// screens register how each is made at start (GameApplication::registerScreens), so that a
// screen asks for another by name and never includes it. A process-wide table; main thread only.

#include "engine/scene/Scene.h"

enum class Screen {
  kSplash,
  kTutorial,
  kLoginEvent,
  kYard,
  kTimeTravel,
  kToy,
  kFood,
  kGift,
  kBook,
  kShopParent,
  kShopChild,
  kPurchase,
};

class Navigator {
 public:
  using SceneMaker = engine::Scene* (*)();

  Navigator() = delete;

  // Records how screen is made; a later call for the same screen replaces the earlier one.
  static void registerScreen(Screen screen, SceneMaker make);
  // A new scene of screen, autoreleased; null when the screen is unregistered or cannot be made.
  static engine::Scene* createScene(Screen screen);
  // Replaces the running scene by a new one of screen; nothing when it cannot be made.
  static void open(Screen screen);
  // The yard outside placement mode.
  static void openYard();
  // The purchase screen, with a decision sound; its close returns to purchaseReferer (a
  // PurchaseReferer).
  static void openPurchase(int purchaseReferer);
  // Leaves the purchase screen for the screen its referer names; nothing for an unknown one.
  static void closePurchase();
  // Leaves placement mode for the list the toy was chosen on (the toy box, or the shop's toys);
  // without a known one, for the yard, so that a toy placed never leaves the player under the
  // layer that holds every touch.
  static void backFromPlacement();
};

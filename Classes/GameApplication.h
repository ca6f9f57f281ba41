#pragma once
// The game's application object: the engine's launch, background and
// foreground callbacks, the drawing-surface attributes, and the local
// notifications that bring the player back. libraryInit makes the single
// instance, which registers itself with the engine and lives until the
// process ends. The engine calls every method on its main thread.

#include "engine/app/Application.h"
#include "engine/render/PictureHeader.h"

class GameApplication : private engine::Application {
 public:
  // Registers the object as the engine's running application.
  GameApplication() = default;
  ~GameApplication() override = default;

  // Starts the purchase plugin with PurchaseCredit as its listener, sets up the engine and the
  // settings, cancels the notifications of the last session, preloads the sounds and starts the
  // splash scene; always true.
  bool onLaunch() override;
  // Stops the frame loop and the sounds, schedules the away invader and hands the notifications
  // to the host.
  void onEnterBackground() override;
  // Replaces the yard, and only the yard, by a new splash scene at once; restarts the loop and
  // the sounds; asks the store to hand over the unfinished transactions again.
  void onEnterForeground() override;
  // 8 bits per colour channel and alpha, 24 depth bits, 8 stencil bits; before the surface is made.
  void initContextAttributes() override;
  // Tells the navigator how each screen is made; at launch, before the first scene (and by tests
  // that open screens without a launch). Idempotent.
  static void registerScreens();
  // The largest picture of the asset pack: the yard's background, one design width for each
  // area of the master and the design height. The launch refuses to decode any larger asset.
  static engine::PictureSize largestPicture();

  // Daily reminders 1, 2 and 3, one, two and three days ahead.
  void setDailyLocalNotifications();
  // Cancels ids 1, 2 and 3.
  void resetDailyLocalNotifications();
  // Id 5 at the away invader's arrival, when one is stored and still to come.
  void setInvasionNotification();
  // Cancels id 5.
  void resetInvasionNotification();
  // Id 4 when the food on the spot runs out, or when the away invader leaves if that is earlier.
  void setFoodNotification();
  // Cancels id 4.
  void resetFoodNotification();
  // Ids 6 upwards, one per cat arrival still to come before the away invader leaves; the settings
  // keep the most ids handed over since the last launch.
  void setCharaNotification();
  // Cancels ids from 6 upwards: every id handed over since the last launch, and at least as many
  // as setCharaNotification would schedule now.
  void resetCharaNotification();
};

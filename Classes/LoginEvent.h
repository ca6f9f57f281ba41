#pragma once
// The daily login bonus, opened by the splash routing at its first routing of
// a local day: while it is built it draws one row of the master "login" by
// weight, records the time of this login in table `login`, credits the row's
// coins and shows them on a board over the menu screens' frame (no title, no
// list, no footer). The board's close button opens the yard; the coin-plus
// button stays usable. The engine owns the screen through its scene; nothing
// of it outlives the next screen change. Main thread only.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class LoginEvent : public engine::Layer {
 public:
  // A new login bonus screen, autoreleased; null when it cannot be initialised or the master
  // has no weight to draw by.
  static LoginEvent* create();
  // A new scene holding a new login bonus screen, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~LoginEvent() override;
  // Sound by "SoundOffFlag" and "bgm_main", then the frame and the bonus; false, building
  // nothing, when the layer fails or the weights of the master "login" add up to less than 1.
  bool init() override;
  void setBG();
  // The coin header without a title; coin-plus hands over code 7.
  void setHeader();
  // The balances as they stand before the bonus.
  void setCoins();
  void setAD();
  // Draws the bonus, records the login and credits the coins, then shows the board. The coins
  // and "You got" come only once the login is stored and the coins are too; otherwise the
  // board holds its close button alone and the bonus stays due.
  void setLoginBonusPopup();

 protected:
  LoginEvent() = default;

 private:
  friend class engine::Creator;
};

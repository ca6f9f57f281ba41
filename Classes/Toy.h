#pragma once
// The toy screen: every owned toy, two to a row, on the menu screens' frame,
// each with a button that either hands the toy to the yard's placement mode
// or puts it away, crediting the cat that visits it. The header carries an
// extra button to the shop. Placement state travels through Common only. The
// engine owns the screen through its scene; nothing of it outlives the next
// screen change. Main thread only.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class Toy : public engine::Layer {
 public:
  // A new toy screen, autoreleased; null when it cannot be initialised.
  static Toy* create();
  // A new scene holding a new toy screen, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Toy() override;
  // The frame in its fixed order; false only when the layer fails.
  bool init() override;
  void setBG();
  // The coin header with the title "ttl_shop_1.png" (coin-plus hands over code 4) and the shop
  // button.
  void setHeader();
  void setCoins();
  // One cell per owned toy (a `toy` row with a non-zero number), in master order.
  void setList();
  // The frame's close button back to the yard.
  void setCloseButton();
  void setAD();
  // Hands the toy and the spot type it needs to the yard and opens it in placement mode, to come
  // back here; a toy missing from the master changes nothing.
  void setToySpotScene(int toyId);
  // The put-away question (tag 2); its yes runs resetToy and leaves the popup to it.
  void setTidyConfirmationPopup(int toyId);
  // Clears the toy's spot and visit, then credits the visit's stay and gift and shows the
  // result; a failed clear credits nothing and leaves the question up, so yes can be retried
  // without paying twice.
  void resetToy(int toyId);
  // The put-away result, whose close rebuilds this screen.
  void setResultPopup(int toyId);

 protected:
  Toy() = default;

 private:
  friend class engine::Creator;
};

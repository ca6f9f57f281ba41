#pragma once
// The gift screen: the gifts that visiting cats left, two to a row (the cat's
// name and picture, the coin kind and the coins), on the menu screens' frame,
// with a footer button that collects them all and returns to the yard. Rows
// that lack a field are deleted while the screen is built. The engine owns the
// screen through its scene; nothing of it outlives the next screen change.
// Main thread only.

#include "DataControlSQL.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class Gift : public engine::Layer {
 public:
  // A new gift screen, autoreleased; null when it cannot be initialised.
  static Gift* create();
  // A new scene holding a new gift screen, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~Gift() override;
  // The frame in its fixed order, the list before the footer; false only when the layer fails.
  bool init() override;
  void setBG();
  // The coin header with the title "ttl_orei.png"; coin-plus hands over code 6.
  void setHeader();
  void setCoins();
  // Deletes the incomplete gift rows, then lists the gifts, two to a row.
  void setList();
  // The collect button while gifts wait (it collects the rows it saw then), else the close button.
  void setCloseButton();
  void setAD();
  // Collects each row still in the table: its row's delete and its credit are stored together or
  // not at all, so a gift that stays behind was never paid and none pays twice; the balances
  // change once the collect is committed.
  void receiveCoins(SqlRows rows);

 protected:
  Gift() = default;

 private:
  friend class engine::Creator;
};

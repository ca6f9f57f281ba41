#pragma once
// The shop's item list for the category in Common's shopCategory: the toys,
// the yard areas or the two currency exchanges, one row each with its price
// and buy (or exchange) button, or, once owned, "Purchased" and for a toy its
// put-away or place button. A purchase asks first and checks the balance and,
// for an area, that the area before it is owned; a result popup rebuilds the
// list. The screen keeps no state; every step reads the category, the master
// and the database again. The engine owns it through its scene. Main thread
// only.

#include <functional>
#include <string>

#include "Popup.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Layout;
class Scene;
}  // namespace engine
template <class Screen>
class ScreenFactory;

class ShopChild : public engine::Layer {
 public:
  // Result kinds of setResultPopup.
  enum Result : int {
    kResultDone = 1,
    kResultShort = 2,
    kResultPreviousArea = 3,
    kResultPutAway = 4,
  };

  // The pieces of a row as the list draws them, for the tutorial's copy of the toy list too.
  // The item's picture and its scale (toys 1.8), as in the list and on the popups.
  static Popup::Content pictureOf(int shopCategory, int itemId);
  // A one-item row with the picture, the name and the description; the caller appends it.
  static engine::Layout* createItemRow(const Popup::Content& look, const std::string& name,
                                       const std::string& description);
  // The price mark of a CoinKind and the price's digits at the row's price place.
  static void addPrice(engine::Layout* row, int coinKind, const std::string& text);
  // A button at the row's button place acting as onEnded says (empty: it does nothing).
  static engine::Button* addRowButton(engine::Layout* row, const std::string& picture,
                                      std::function<void()> onEnded);

  // A new item list, autoreleased; null when it cannot be initialised.
  static ShopChild* create();
  // A new scene holding a new item list, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  ~ShopChild() override;
  // The frame with a back button before the close button; false only when the layer fails.
  bool init() override;
  void setBG();
  // The coin header titled "ttl_shop_%d.png" with the category (coin-plus hands over code 2).
  void setHeader();
  void setCoins();
  // One row per master row with a price, in master order.
  void setList();
  // The footer button back to the category list.
  void setBackButton();
  // The footer button back to the yard, placement off.
  void setCloseButton();
  void setAD();
  // The balance check (and for an area the one before it), then the question (tag 2) whose yes
  // runs the deal and shows its result, or rebuilds the list when nothing was stored.
  void setBuyConfirmationPopup(int itemId);
  // Writes the purchase (the item's row, then its price) or the exchange (the price, then the
  // payout) as one deal; true when all of it was stored, and when it was not nothing is, the
  // balances included.
  bool setDeal(int itemId);
  // The result popup of a Result kind (tag 2), whose close rebuilds the list.
  void setResultPopup(int kind, int itemId);
  // The toy screen's put-away question and put-away, ending in the result of kind 4.
  void setTidyConfirmationPopup(int toyId);
  void resetToy(int toyId);
  // Hands the toy and the spot type it needs to the yard and opens it in placement mode, to come
  // back to the shop's toys; a toy missing from the master changes nothing.
  void setToySpotScene(int toyId);

 protected:
  ShopChild() = default;

 private:
  friend class engine::Creator;
};

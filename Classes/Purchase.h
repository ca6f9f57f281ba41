#pragma once
// The coin-pack purchase screen: the screen frame with the golden-coin header,
// one row per pack of master "purchase" with its buy button, and a close
// button that returns to the screen named by Common's purchaseReferer. It is
// the purchase plugin's listener while it is on display; on going it hands the
// plugin to the screen-independent PurchaseCredit, so no report reaches a
// screen that has gone and a late success still credits. The engine owns the
// screen through its scene. Main thread only, the listener callbacks aside.

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/services/InAppPurchaseListener.h"

namespace engine {
class Scene;
}
template <class Screen>
class ScreenFactory;

class Purchase : public engine::Layer, public engine::InAppPurchaseListener {
 public:
  // A new purchase screen, autoreleased; null when it cannot be initialised.
  static Purchase* create();
  // A new scene holding a new purchase screen, autoreleased; null when either cannot be made.
  static engine::Scene* createScene();

  // Hands the plugin to PurchaseCredit when this screen is still its listener.
  ~Purchase() override;
  // The frame, then the plugin: listener, default configuration, user-side verification; then
  // the line of a credit that waits.
  bool init() override;
  void setBG();
  // "header_main_kakin.png" at (0.308 W, 0.965 H) and the title, without a coin-plus button.
  void setHeader();
  // Both balances; the golden digits tagged 2000 + index; goldenCoinsShown := goldenCoins.
  void setCoins();
  // One row per pack, in master order, each with its buy button.
  void setList();
  // Returns by purchaseReferer; a code whose screen does not exist yet plays the sound only.
  void setCloseButton();
  void setAD();
  // The 0.5 s poll after a buy: redraws the golden digits when the balance grew, and says so
  // while a paid pack's credit waits to be stored.
  void updateCoin(float dt);
  // A line saying the coins will arrive while PurchaseCredit has a credit waiting; gone once it
  // has none.
  void showCreditWaiting();

  // Any thread: handed to the main thread, where the pack is credited (PurchaseCredit).
  void onSuccess(const engine::Product& product) override;
  // The other reports change nothing and show nothing.
  void onInitialized(bool ok) override;
  void onFailure(const engine::Product& product, const std::string& message) override;
  void onCancelled(const engine::Product& product) override;
  void onRestored(const engine::Product& product) override;
  void onProductRequestSuccess(const std::vector<engine::Product>& products) override;
  void onProductRequestFailure(const std::string& message) override;
  void onRestoreComplete(bool ok, const std::string& message) override;

  // The golden balance the header's digits show.
  int goldenCoinsShown = 0;

 protected:
  Purchase() = default;

 private:
  friend class engine::Creator;
};

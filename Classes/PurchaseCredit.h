#pragma once
// The purchase plugin's listener that needs no screen: it credits a coin
// pack's golden coins for every success report, wherever the player is. The
// purchase screen forwards its reports here while it is on display and hands
// the plugin over to it when it goes, so a slow store's late report still
// credits. One instance for the process, never destroyed.
//
// Reports may come on any thread; the crediting is posted to the main thread
// before it reads a master or touches Common or the database.

#include <string>
#include <vector>

#include "engine/services/InAppPurchaseListener.h"

class PurchaseCredit : public engine::InAppPurchaseListener {
 public:
  static PurchaseCredit& instance();

  // Main thread: the pack whose key is the identifier from its sixteenth character on gets its
  // golden coins added through Common; false (nothing changes) for a shorter identifier or a
  // key that matches no row of master "purchase".
  static bool credit(const std::string& storeIdentifier);

  // Any thread: posts credit(product.identifier) to the main thread.
  void onSuccess(const engine::Product& product) override;
  // The other reports change nothing and show nothing.
  void onInitialized(bool ok) override;
  void onFailure(const engine::Product& product, const std::string& message) override;
  void onCancelled(const engine::Product& product) override;
  void onRestored(const engine::Product& product) override;
  void onProductRequestSuccess(const std::vector<engine::Product>& products) override;
  void onProductRequestFailure(const std::string& message) override;
  void onRestoreComplete(bool ok, const std::string& message) override;

 private:
  PurchaseCredit() = default;
};

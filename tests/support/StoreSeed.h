#pragma once
// Leaves an unfinished transaction in a stand-in store's folder, as a
// purchase whose credit never ran (a kill, a full disk) leaves it for the
// next process. No state; for tests.

#include <chrono>
#include <string>
#include <vector>

#include "engine/services/InAppPurchaseListener.h"
#include "engine/services/StandInStore.h"

namespace engine::testing {

// Takes every report and does nothing with it: the game that should have credited is gone.
class LostReports final : public InAppPurchaseListener {
 public:
  void onInitialized(bool) override {}
  void onSuccess(const Product&) override {}
  void onFailure(const Product&, const std::string&) override {}
  void onCancelled(const Product&) override {}
  void onRestored(const Product&) override {}
  void onProductRequestSuccess(const std::vector<Product>&) override {}
  void onProductRequestFailure(const std::string&) override {}
  void onRestoreComplete(bool, const std::string&) override {}
};

// The product bought through a store on folder whose report reached nobody; its transaction id,
// empty when the store could not keep it.
inline std::string seedUnfinishedTransaction(const std::string& folder, const Product& product) {
  LostReports lost;
  StandInStore store;
  store.setFolder(folder);
  store.setAutoComplete(true, std::chrono::milliseconds(0));
  store.start({product}, lost);
  store.purchase(product);
  if (!store.waitUntilIdle(std::chrono::seconds(10))) return {};
  const std::vector<Product> held = store.unfinished();
  return held.empty() ? std::string() : held.back().transaction;
}

}  // namespace engine::testing

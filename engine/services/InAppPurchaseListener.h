#pragma once
// What the purchase plugin reports, in this order of callbacks. The game owns
// its listener and registers it with PurchasePlugin::setListener. Reports may
// arrive on any thread (a store's own thread), so an implementation hands its
// work to the main thread (engine::postToMain) and must not block.

#include <string>
#include <vector>

#include "engine/services/Product.h"

namespace engine {

class InAppPurchaseListener {
 public:
  virtual ~InAppPurchaseListener() = default;
  // The store is ready (or not).
  virtual void onInitialized(bool ok) = 0;
  // A purchase went through; the product carries its store identifier.
  virtual void onSuccess(const Product& product) = 0;
  // A purchase failed, with the store's reason.
  virtual void onFailure(const Product& product, const std::string& message) = 0;
  // The player cancelled a purchase.
  virtual void onCanceled(const Product& product) = 0;
  // An earlier purchase came back from a restore.
  virtual void onRestored(const Product& product) = 0;
  // The store's list of products arrived.
  virtual void onProductRequestSuccess(const std::vector<Product>& products) = 0;
  virtual void onProductRequestFailure(const std::string& message) = 0;
  // A restore ended.
  virtual void onRestoreComplete(bool ok, const std::string& message) = 0;
};

}  // namespace engine

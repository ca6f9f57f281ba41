#pragma once
// The store behind the purchase plugin: the system's billing on a phone, a
// stand-in on the desktop and in tests. A paid purchase is a transaction with
// an id that the store keeps until the game finishes it, and hands over again
// while it is unfinished, so a purchase whose credit could not be stored is
// not lost. The host installs its backend on the plugin (PurchasePlugin::
// setBackend) and keeps it alive while it is installed; the plugin makes
// every call on the main thread.
//
// Reports go to the listener given to start, on any thread and never from
// inside a call; a success carries the transaction id in Product::transaction.

#include <string>
#include <vector>

#include "engine/services/InAppPurchaseListener.h"
#include "engine/services/Product.h"

namespace engine {

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // Starts the store for the products (again, when called again) and reports through reports
  // from now on, first every unfinished transaction (onSuccess with its id); false when the
  // store cannot be reached. reports outlives the backend's use of it.
  virtual bool start(const std::vector<Product>& products, InAppPurchaseListener& reports) = 0;
  // Asks for the product (one the configuration names, or a bare name it does not know); the
  // outcome comes through the reports only.
  virtual void purchase(const Product& product) = 0;
  // The game has stored what the transaction gave: the store forgets it. An unknown id does
  // nothing.
  virtual void finish(const std::string& transaction) = 0;
  // Reports every unfinished transaction again (onSuccess with its id).
  virtual void redeliver() = 0;
  // Ends the reports: none reaches the listener once this returns; start begins them again.
  virtual void stop() = 0;
};

}  // namespace engine

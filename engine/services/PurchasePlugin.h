#pragma once
// The in-app purchase plugin: the game's one entry point to a store's billing
// (a configuration of products, one listener, purchase by product name,
// finishing a transaction once its credit is stored). What answers is the
// store backend the host installs (engine::StoreBackend: the stand-in on the
// desktop, the host activity's billing on a phone); until one is installed a
// neutral store fails every purchase. The engine owns the single instance for
// the life of the process.
//
// Its default configuration is the asset "plugin/purchase.cfg": one product a
// line, "name,identifier,price", "#" starting a comment. Only one purchase is
// in flight at a time: a purchase asked for while another waits for the
// store's answer does nothing, so two fast taps buy once.
//
// Reports reach the listener under the plugin's lock, on whatever thread the
// store answers: once setListener has returned, no report reaches the
// listener that was replaced.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/InAppPurchaseListener.h"
#include "engine/services/Product.h"
#include "engine/services/StoreBackend.h"
#include "engine/services/WorkerThreads.h"

namespace engine {

class PurchasePlugin {
 public:
  static constexpr const char* kDefaultConfig = "plugin/purchase.cfg";

  static PurchasePlugin& instance();
  ~PurchasePlugin();
  PurchasePlugin(const PurchasePlugin&) = delete;
  PurchasePlugin& operator=(const PurchasePlugin&) = delete;

  // The store that answers from the next init on; null goes back to the neutral one. The old one
  // is stopped first. The caller keeps backend alive while it is installed. Main thread.
  void setBackend(StoreBackend* backend);
  // The installed store, null for the neutral one.
  StoreBackend* backend() const;

  // Reads the default configuration through the asset search and starts the store with it, which
  // reports every unfinished transaction again; false when there are no products or the store
  // cannot be reached. Calling it again reads the file and starts the store again.
  bool init();
  // As init, from a file path (absolute, or an asset name).
  bool initFromFile(const std::string& path);
  const std::vector<Product>& products() const { return products_; }
  std::optional<Product> productNamed(const std::string& name) const;

  // The listener for every later report; null stops reports. The caller keeps ownership.
  void setListener(InAppPurchaseListener* listener);
  InAppPurchaseListener* listener() const;
  void enableUserSideVerification();
  bool userSideVerification() const { return userSideVerification_; }

  // Asks the store for the product; the outcome comes through the listener only (never from this
  // call). False (nothing asked) before init and while another purchase waits for its answer.
  bool purchase(const std::string& name);
  // True from an accepted purchase until the store reports its success, failure or cancel.
  bool purchasePending() const;
  // The credit of the transaction is stored: the store may forget it. Any thread.
  void finish(const std::string& transaction);
  // Asks the store to report every unfinished transaction again (onSuccess with its id).
  void redeliver();

  // Calls fn with the listener on the calling thread, now; false when no listener is set.
  bool report(const std::function<void(InAppPurchaseListener&)>& fn);
  // Calls fn with the listener from a new worker thread after delay.
  void reportFromWorker(std::function<void(InAppPurchaseListener&)> fn,
                        std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Bounded wait for the plugin's own worker threads; true when none is left.
  bool waitUntilIdle(std::chrono::milliseconds timeout);
  // Stops the store and cancels the plugin's own waiting reports.
  void shutdown();
  // Shuts down, then back to the state of a new process: no listener, products, store or
  // purchase in flight, no user-side verification. For tests that share a process.
  void reset();

 private:
  class Relay;
  PurchasePlugin();
  StoreBackend& store() const;
  // The store answered the product's purchase.
  void answered(const Product& product);

  mutable std::recursive_mutex listenerMutex_;
  InAppPurchaseListener* listener_ = nullptr;

  mutable std::mutex mutex_;  // guards everything below but the workers
  std::condition_variable wake_;
  std::vector<Product> products_;
  StoreBackend* backend_ = nullptr;
  bool started_ = false;
  std::optional<std::string> pending_;
  bool userSideVerification_ = false;
  bool stopping_ = false;
  // What the store reports to: ends the purchase in flight, then hands over to the listener.
  std::unique_ptr<Relay> relay_;
  // Last: destroyed first, so no worker outlives the state it uses.
  WorkerThreads workers_;
};

}  // namespace engine

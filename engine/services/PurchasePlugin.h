#pragma once
// The in-app purchase plugin of the desktop and of tests: a stand-in for a
// store's billing with the same shape (a configuration of products, one
// listener, purchase by product name, reports on a thread of its own). The
// engine owns the single instance for the life of the process.
//
// Its default configuration is the asset "plugin/purchase.cfg": one product a
// line, "name,identifier,price", "#" starting a comment. With auto-completion
// on (the default) a purchase succeeds after a short delay and is reported from
// a worker thread, as a store would; an unknown product fails the same way.
//
// Reports reach the listener under the plugin's lock: once setListener has
// returned, no report reaches the listener that was replaced.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/CallRecord.h"
#include "engine/services/InAppPurchaseListener.h"
#include "engine/services/Product.h"
#include "engine/services/WorkerThreads.h"

namespace engine {

class PurchasePlugin {
 public:
  static constexpr const char* kDefaultConfig = "plugin/purchase.cfg";

  static PurchasePlugin& instance();
  ~PurchasePlugin();
  PurchasePlugin(const PurchasePlugin&) = delete;
  PurchasePlugin& operator=(const PurchasePlugin&) = delete;

  // Reads the default configuration through the asset search; false (no products) when it is
  // missing or has no valid line. Calling it again reads the file again.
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

  // Asks for the product; the outcome comes through the listener only (never from this call).
  void purchase(const std::string& name);
  // On: purchase reports from a worker thread after the delay; off: only tests report.
  void setAutoComplete(bool on, std::chrono::milliseconds delay = std::chrono::milliseconds(500));

  // Calls fn with the listener on the calling thread, now; false when no listener is set.
  bool report(const std::function<void(InAppPurchaseListener&)>& fn);
  // Calls fn with the listener from a new worker thread after delay.
  void reportFromWorker(std::function<void(InAppPurchaseListener&)> fn,
                        std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Bounded wait for the worker threads; true when none is left.
  bool waitUntilIdle(std::chrono::milliseconds timeout);
  // Cancels waiting reports and joins the workers.
  void shutdown();
  // Shuts down, then back to the state of a new process: no listener, products or record,
  // auto-completion on with its default delay, no user-side verification. For tests that share
  // a process.
  void reset();

  // The latest calls made to the plugin (at most CallRecord::kLimit), in order: "init",
  // "setListener", "enableUserSideVerification", "purchase NAME".
  std::vector<std::string> calls() const;

 private:
  PurchasePlugin() = default;
  void record(const std::string& call);

  mutable std::recursive_mutex listenerMutex_;
  InAppPurchaseListener* listener_ = nullptr;

  mutable std::mutex mutex_;  // guards everything below but the workers
  std::condition_variable wake_;
  std::vector<Product> products_;
  bool userSideVerification_ = false;
  bool autoComplete_ = true;
  std::chrono::milliseconds delay_{500};
  CallRecord calls_;
  bool stopping_ = false;
  // Last: destroyed first, so no worker outlives the state it uses.
  WorkerThreads workers_;
};

}  // namespace engine

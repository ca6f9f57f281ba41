#pragma once
// A store with no billing behind it: the desktop's backend of the purchase
// plugin, and the one tests drive. A purchase of a product the configuration
// names gets a fresh transaction id, is written whole to the store's own
// folder (a temporary file, synced, renamed over the old one) and only then
// reported as a success from a worker thread, as a store answers from its
// own. The transaction stays in the folder until finish(id), and start
// reports every unfinished one again, so a game killed or unable to store a
// credit gets it back at its next start. Without a folder the transactions
// live in memory only. The host (or a test) owns it and installs it on the
// plugin; thread-safe.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/CallRecord.h"
#include "engine/services/StoreBackend.h"
#include "engine/services/WorkerThreads.h"

namespace engine {

class StandInStore final : public StoreBackend {
 public:
  // The file in the folder that holds the unfinished transactions.
  static constexpr const char* kFileName = "transactions";

  StandInStore() = default;
  // Stops: no report after it.
  ~StandInStore() override;
  StandInStore(const StandInStore&) = delete;
  StandInStore& operator=(const StandInStore&) = delete;

  // The folder the transactions are kept in (empty: memory only); read at the next start, made
  // then when missing.
  void setFolder(const std::string& folder);
  // With a trailing "/" when set.
  std::string folder() const;
  // On (the default): a purchase is answered after delay; off: it waits for completeWaiting.
  void setAutoComplete(bool on, std::chrono::milliseconds delay = std::chrono::milliseconds(500));
  // Answers every purchase that waits (auto-completion off), now, from a worker thread.
  void completeWaiting();

  // Reads the folder's unfinished transactions and reports each again; false when the folder
  // cannot be made (purchases then fail).
  bool start(const std::vector<Product>& products, InAppPurchaseListener& reports) override;
  // A product with an identifier succeeds once its transaction is stored; one without, or one
  // whose transaction cannot be stored, fails.
  void purchase(const Product& product) override;
  // Removes the transaction from memory and the folder.
  void finish(const std::string& transaction) override;
  void redeliver() override;
  // Cancels the answers that wait and joins the worker threads.
  void stop() override;

  // The unfinished transactions, oldest first.
  std::vector<Product> unfinished() const;
  // Bounded wait for the worker threads; true when none is left.
  bool waitUntilIdle(std::chrono::milliseconds timeout);
  // The latest calls (at most CallRecord::kLimit), in order: "start", "purchase NAME",
  // "finish ID", "redeliver".
  std::vector<std::string> calls() const;

 private:
  // Under mutex_: the file's text for the transactions held.
  std::string fileText() const;
  // Under mutex_: reads the folder's file into the transactions held; a file that does not read
  // is kept aside, never overwritten.
  void load();
  // Under mutex_: writes the transactions held to the folder; true without a folder.
  bool save() const;
  // The answer to one purchase, on a worker thread after delay.
  void answer(Product product, std::chrono::milliseconds delay);
  // Calls fn with the listener on the calling thread, unless stopped.
  void deliver(const std::function<void(InAppPurchaseListener&)>& fn);
  // The same from a new worker thread.
  void reportLater(std::function<void(InAppPurchaseListener&)> fn);
  void record(std::string call);

  mutable std::mutex mutex_;  // guards everything below but the workers
  std::condition_variable wake_;
  std::string folder_;
  InAppPurchaseListener* reports_ = nullptr;
  std::vector<Product> transactions_;
  // The folder's own part of every id, made with the folder's file and kept in it.
  std::string tag_;
  long long next_ = 1;
  bool autoComplete_ = true;
  std::chrono::milliseconds delay_{500};
  std::vector<Product> waiting_;
  bool stopping_ = false;
  CallRecord calls_;
  // Last: destroyed first, so no worker outlives the state it uses.
  WorkerThreads workers_;
};

}  // namespace engine

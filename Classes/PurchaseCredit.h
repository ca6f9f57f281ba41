#pragma once
// The purchase plugin's listener that needs no screen: it credits a coin
// pack's golden coins for every success report, wherever the player is. The
// launch installs it before the plugin starts, so the store's redelivery of
// an unfinished transaction credits before any purchase screen is built; the
// purchase screen forwards its reports here while it is on display and hands
// the plugin back when it goes, so a slow store's late report still credits.
// One instance for the process, never destroyed.
//
// A report with a store transaction is credited exactly once: the coins and
// the transaction's id go into the database in one transaction (table
// store_transaction), and the store's transaction is finished only once that
// is committed. A redelivered id already recorded is finished without a
// second credit; a credit that cannot be stored stays with the store, which
// hands it over again at the next start or return to the foreground.
//
// Reports may come on any thread; the crediting is posted to the main thread
// before it reads a master or touches Common or the database.

#include <set>
#include <string>
#include <vector>

#include "engine/services/InAppPurchaseListener.h"

class PurchaseCredit : public engine::InAppPurchaseListener {
 public:
  // The table of credited store transactions and its columns, made when a save lacks it.
  static constexpr const char* kTable = "store_transaction";
  static constexpr const char* kColumns = "id TEXT PRIMARY KEY, credited_at INTEGER NOT NULL";

  enum class Outcome {
    Credited,         // the pack's coins were added (and the transaction recorded)
    AlreadyCredited,  // the transaction was recorded before: nothing added, finished again
    NotStored,        // the database refused: nothing added, the transaction left to the store
    NoPack,           // the identifier names no pack: nothing changes
  };

  static PurchaseCredit& instance();

  // Main thread: the pack whose key is the identifier from its sixteenth character on gets its
  // golden coins added through Common, once per transaction (see above); NoPack for a shorter
  // identifier or a key that matches no row of master "purchase".
  Outcome credit(const engine::Product& product);
  // Main thread: whether a credit of this session could not be stored and waits for the store
  // to hand it over again.
  bool creditsWaiting() const { return !waiting_.empty(); }

  // Any thread: posts credit(product) to the main thread.
  void onSuccess(const engine::Product& product) override;
  // The other reports change nothing and show nothing.
  void onInitialized(bool ok) override;
  void onFailure(const engine::Product& product, const std::string& message) override;
  void onCancelled(const engine::Product& product) override;
  void onRestored(const engine::Product& product) override;
  void onProductRequestSuccess(const std::vector<engine::Product>& products) override;
  void onProductRequestFailure(const std::string& message) override;
  void onRestoreComplete(bool ok, const std::string& message) override;

  // Forgets the credits waiting; for tests that start the game afresh.
  void reset() { waiting_.clear(); }

 private:
  PurchaseCredit() = default;
  Outcome creditTransaction(const std::string& transaction, int amount);

  std::set<std::string> waiting_;  // main thread only
};

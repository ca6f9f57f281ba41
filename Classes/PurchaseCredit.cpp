#include "PurchaseCredit.h"

#include <optional>

#include "Common.h"
#include "Constants.h"
#include "DataControlSQL.h"
#include "GameTypes.h"
#include "Masters.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/services/PurchasePlugin.h"

namespace {

// The golden coins of the pack the identifier names; none for a short identifier or an unknown
// key.
std::optional<int> packAmount(const std::string& storeIdentifier) {
  if (storeIdentifier.size() <= kStoreIdentifierPrefixLength) return std::nullopt;
  const std::string key = storeIdentifier.substr(kStoreIdentifierPrefixLength);
  for (const std::vector<std::string>& pack : Common::getCSV(masters::Purchase::kFile)) {
    if (Common::csvCell(pack, masters::Purchase::kKey) == key) {
      return Common::stoi(Common::csvCell(pack, masters::Purchase::kAmountGolden));
    }
  }
  return std::nullopt;
}

}  // namespace

PurchaseCredit& PurchaseCredit::instance() {
  static PurchaseCredit* listener = new PurchaseCredit();
  return *listener;
}

PurchaseCredit::Outcome PurchaseCredit::credit(const engine::Product& product) {
  const std::optional<int> amount = packAmount(product.identifier);
  if (!amount) {
    // Left unfinished: what was paid for stays with the store rather than vanish here.
    if (!product.transaction.empty()) {
      engine::log("PurchaseCredit: transaction %s names no pack (%s)", product.transaction.c_str(),
                  product.identifier.c_str());
    }
    return Outcome::NoPack;
  }
  if (product.transaction.empty()) {
    // A report without a transaction cannot be handed over again: one try.
    if (Common::getInstance()->updateCoin(kCoinGolden, *amount, true)) return Outcome::Credited;
    engine::log("PurchaseCredit: %d golden coins of %s could not be stored", *amount,
                product.identifier.c_str());
    return Outcome::NotStored;
  }
  const Outcome outcome = creditTransaction(product.transaction, *amount);
  if (outcome == Outcome::NotStored) {
    waiting_.insert(product.transaction);
    engine::log(
        "PurchaseCredit: the credit of transaction %s (%d golden coins) could not be stored; "
        "the store hands it over again",
        product.transaction.c_str(), *amount);
  } else {
    waiting_.erase(product.transaction);
  }
  return outcome;
}

PurchaseCredit::Outcome PurchaseCredit::creditTransaction(const std::string& transaction,
                                                          int amount) {
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string id = DataControlSQL::quote(transaction);
  bool already = false;
  const bool committed = db->runTransaction([&] {
    // Finished only once the coins and the record are on the disk, never before.
    db->whenSettled([transaction](bool stored) {
      if (stored) engine::PurchasePlugin::instance().finish(transaction);
    });
    // A save from before the table existed gets it here, inside the same transaction.
    if (!db->createTable(kTable, kColumns)) return false;
    if (!db->selectData(kTable, "id = " + id).empty()) {
      already = true;
      return true;
    }
    // Without the balance's row the update would change nothing and still succeed: the credit
    // waits until the row is there (the first run's seed writes it).
    if (db->selectData("coin", "id = " + std::to_string(kCoinGolden)).empty()) return false;
    if (!Common::getInstance()->updateCoin(kCoinGolden, amount, true)) return false;
    return db->insertData(kTable, "id, credited_at",
                          id + ", " + std::to_string(engine::WallClock::now()));
  });
  if (!committed) return Outcome::NotStored;
  return already ? Outcome::AlreadyCredited : Outcome::Credited;
}

void PurchaseCredit::onSuccess(const engine::Product& product) {
  // Only the product travels: the screen that passed the report on may be gone by the time the
  // main thread runs this.
  engine::postToMain([product] { instance().credit(product); });
}

void PurchaseCredit::onInitialized(bool /*ok*/) {}
void PurchaseCredit::onFailure(const engine::Product& /*product*/, const std::string& /*message*/) {
}
void PurchaseCredit::onCancelled(const engine::Product& /*product*/) {}
void PurchaseCredit::onRestored(const engine::Product& /*product*/) {}
void PurchaseCredit::onProductRequestSuccess(const std::vector<engine::Product>& /*products*/) {}
void PurchaseCredit::onProductRequestFailure(const std::string& /*message*/) {}
void PurchaseCredit::onRestoreComplete(bool /*ok*/, const std::string& /*message*/) {}

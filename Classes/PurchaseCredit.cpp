#include "PurchaseCredit.h"

#include "Common.h"
#include "Constants.h"
#include "GameTypes.h"
#include "Masters.h"
#include "engine/core/MainThreadQueue.h"

PurchaseCredit& PurchaseCredit::instance() {
  static PurchaseCredit* listener = new PurchaseCredit();
  return *listener;
}

bool PurchaseCredit::credit(const std::string& storeIdentifier) {
  if (storeIdentifier.size() <= kStoreIdentifierPrefixLength) return false;
  const std::string key = storeIdentifier.substr(kStoreIdentifierPrefixLength);
  for (const std::vector<std::string>& pack : Common::getCSV(masters::Purchase::kFile)) {
    if (Common::csvCell(pack, masters::Purchase::kKey) != key) continue;
    const int amount = Common::stoi(Common::csvCell(pack, masters::Purchase::kAmountGolden));
    Common::getInstance()->updateCoin(kCoinGolden, amount, true);
    return true;
  }
  return false;
}

void PurchaseCredit::onSuccess(const engine::Product& product) {
  // Only the identifier travels: the screen that passed the report on may be gone by the time
  // the main thread runs this.
  engine::postToMain([identifier = product.identifier] { credit(identifier); });
}

void PurchaseCredit::onInitialized(bool /*ok*/) {}
void PurchaseCredit::onFailure(const engine::Product& /*product*/, const std::string& /*message*/) {
}
void PurchaseCredit::onCancelled(const engine::Product& /*product*/) {}
void PurchaseCredit::onRestored(const engine::Product& /*product*/) {}
void PurchaseCredit::onProductRequestSuccess(const std::vector<engine::Product>& /*products*/) {}
void PurchaseCredit::onProductRequestFailure(const std::string& /*message*/) {}
void PurchaseCredit::onRestoreComplete(bool /*ok*/, const std::string& /*message*/) {}

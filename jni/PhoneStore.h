#pragma once
// The purchase plugin's store on a phone: the host activity's billing,
// reached through JNI. Purchases, finishing and redelivery go to the
// activity's static methods; its billing answers through the natives this
// class registers on the activity's class, on whatever thread it likes, and
// each answer is posted to the main thread before it reaches the plugin.
// The activity's methods (its side is the host's, not built here):
//   static void startStore(String identifiers)       comma-separated store identifiers
//   static void purchase(String identifier)
//   static void finishTransaction(String transaction)
//   static void redeliverTransactions()
// and the natives it calls:
//   static native void nativeStoreInitialized(boolean ok)
//   static native void nativeStoreSuccess(String identifier, String transaction)
//   static native void nativeStoreFailure(String identifier, String message)
//   static native void nativeStoreCancelled(String identifier)
// The library entry makes the one instance and keeps it for the life of the
// process; thread-safe.

#include <jni.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/StoreBackend.h"

class PhoneStore final : public engine::StoreBackend {
 public:
  // Becomes the store the natives answer to.
  PhoneStore();
  // The natives answer to none afterwards.
  ~PhoneStore() override;
  PhoneStore(const PhoneStore&) = delete;
  PhoneStore& operator=(const PhoneStore&) = delete;

  // Registers the natives on the activity's class; how many of the four it took.
  static int registerNatives(JNIEnv* env, const std::string& classPath);

  // Hands the products' identifiers to the activity; false when it has no startStore.
  bool start(const std::vector<engine::Product>& products,
             engine::InAppPurchaseListener& reports) override;
  // A product without an identifier, or an activity without purchase, fails at once (posted).
  void purchase(const engine::Product& product) override;
  void finish(const std::string& transaction) override;
  void redeliver() override;
  // Answers posted but not yet delivered are dropped.
  void stop() override;

  // What a native reports, on any thread: posted to the main thread, where the listener of the
  // last start gets it (with the product the identifier names, or a bare one).
  void reportInitialized(bool ok);
  void reportSuccess(const std::string& identifier, const std::string& transaction);
  void reportFailure(const std::string& identifier, const std::string& message);
  void reportCancelled(const std::string& identifier);

 private:
  engine::Product productFor(const std::string& identifier) const;
  // Posts fn to the main thread, to run with the listener unless stopped before it runs.
  void post(std::function<void(engine::InAppPurchaseListener&)> fn);

  mutable std::mutex mutex_;
  std::vector<engine::Product> products_;
  engine::InAppPurchaseListener* reports_ = nullptr;
  // Bumped by stop and start: an answer posted before is dropped.
  unsigned long long generation_ = 0;
};

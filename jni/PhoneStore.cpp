/*
 * Carries purchase requests to the host activity as static Java calls and brings its answers back
 * to the listener. The natives find the store through one atomic pointer; the report methods turn
 * an identifier into a product and queue the answer with post. Each queued answer remembers the
 * generation it was posted in, and start and stop change that number, so late answers are dropped.
 * The mutex guards the products, the listener and the generation, and is released before Java or
 * the listener is called.
 */
#include "jni/PhoneStore.h"

#include <atomic>
#include <functional>
#include <utility>

#include "Constants.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "engine/services/Jni.h"
#include "engine/services/JniLocalRef.h"

namespace {

// The natives are static on the Java side and bring no store with them, so they look it up here,
// possibly while another thread sets it.
std::atomic<PhoneStore*> gStore{nullptr};

std::string text(JNIEnv* env, jstring value) {
  return engine::Jni::toUtf8(env, value);
}

void JNICALL nativeStoreInitialized(JNIEnv*, jclass, jboolean ok) {
  if (PhoneStore* store = gStore.load()) store->reportInitialized(ok == JNI_TRUE);
}

void JNICALL nativeStoreSuccess(JNIEnv* env, jclass, jstring identifier, jstring transaction) {
  if (PhoneStore* store = gStore.load()) {
    store->reportSuccess(text(env, identifier), text(env, transaction));
  }
}

void JNICALL nativeStoreFailure(JNIEnv* env, jclass, jstring identifier, jstring message) {
  if (PhoneStore* store = gStore.load()) {
    store->reportFailure(text(env, identifier), text(env, message));
  }
}

void JNICALL nativeStoreCancelled(JNIEnv* env, jclass, jstring identifier) {
  if (PhoneStore* store = gStore.load()) store->reportCancelled(text(env, identifier));
}

}  // namespace

PhoneStore::PhoneStore() {
  gStore.store(this);
}

PhoneStore::~PhoneStore() {
  PhoneStore* self = this;
  // Clears the pointer only if it still names this store: after A and then B are made, destroying
  // A leaves B in place. The call needs a variable it can overwrite, hence self.
  gStore.compare_exchange_strong(self, nullptr);
  stop();
}

int PhoneStore::registerNatives(JNIEnv* env, const std::string& classPath) {
  if (env == nullptr) return 0;
  // FindClass must not be called with a Java exception pending.
  engine::Jni::clearException(env);
  engine::JniLocalRef<jclass> cls(env, env->FindClass(classPath.c_str()));
  if (!cls) {
    engine::Jni::clearException(env);
    return 0;
  }
  // The casts are for JNI headers that declare these fields as plain char*. Names and signatures
  // must match the activity's declarations: (Z)V takes a boolean and returns nothing.
  const JNINativeMethod natives[] = {
      {const_cast<char*>("nativeStoreInitialized"), const_cast<char*>("(Z)V"),
       reinterpret_cast<void*>(&nativeStoreInitialized)},
      {const_cast<char*>("nativeStoreSuccess"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&nativeStoreSuccess)},
      {const_cast<char*>("nativeStoreFailure"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&nativeStoreFailure)},
      {const_cast<char*>("nativeStoreCancelled"), const_cast<char*>("(Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&nativeStoreCancelled)},
  };
  int registered = 0;
  for (const JNINativeMethod& native : natives) {
    // One at a time: an activity that declares only some of them still gets those.
    if (env->RegisterNatives(cls.get(), &native, 1) == JNI_OK) {
      ++registered;
    } else {
      // A refused native leaves an exception pending, which would upset the next round's call.
      engine::Jni::clearException(env);
    }
  }
  return registered;
}

bool PhoneStore::start(const std::vector<engine::Product>& products,
                       engine::InAppPurchaseListener& reports) {
  std::string identifiers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    products_ = products;
    reports_ = &reports;
    // Answers still queued from an earlier start must not reach the new listener.
    ++generation_;
    for (const engine::Product& product : products_) {
      if (!identifiers.empty()) identifiers += ",";
      identifiers += product.identifier;
    }
  }
  // Called after the lock is released: if the activity answers from inside this call, the report
  // takes the same mutex, which is not recursive.
  const bool started = engine::Jni::callStaticVoid(kHostActivityClassPath, "startStore",
                                                   "(Ljava/lang/String;)V", {identifiers});
  if (!started) engine::log("PhoneStore: the host activity has no store to start");
  return started;
}

void PhoneStore::purchase(const engine::Product& product) {
  // An empty identifier stops the test before Java is called.
  const bool asked = !product.identifier.empty() &&
                     engine::Jni::callStaticVoid(kHostActivityClassPath, "purchase",
                                                 "(Ljava/lang/String;)V", {product.identifier});
  if (asked) return;
  engine::log("PhoneStore: %s cannot be bought", product.name.c_str());
  post([product](engine::InAppPurchaseListener& l) { l.onFailure(product, "unknown product"); });
}

void PhoneStore::finish(const std::string& transaction) {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "finishTransaction", "(Ljava/lang/String;)V",
                              {transaction});
}

void PhoneStore::redeliver() {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "redeliverTransactions", "()V");
}

void PhoneStore::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  reports_ = nullptr;
  ++generation_;
}

void PhoneStore::reportInitialized(bool ok) {
  post([ok](engine::InAppPurchaseListener& l) { l.onInitialized(ok); });
}

void PhoneStore::reportSuccess(const std::string& identifier, const std::string& transaction) {
  engine::Product product = productFor(identifier);
  // Set on a copy, so the stored product list never carries a transaction.
  product.transaction = transaction;
  post([product](engine::InAppPurchaseListener& l) { l.onSuccess(product); });
}

void PhoneStore::reportFailure(const std::string& identifier, const std::string& message) {
  const engine::Product product = productFor(identifier);
  post([product, message](engine::InAppPurchaseListener& l) { l.onFailure(product, message); });
}

void PhoneStore::reportCancelled(const std::string& identifier) {
  const engine::Product product = productFor(identifier);
  post([product](engine::InAppPurchaseListener& l) { l.onCancelled(product); });
}

engine::Product PhoneStore::productFor(const std::string& identifier) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const engine::Product& product : products_) {
    // Returns a copy made under the lock, as start may replace the list from another thread.
    if (product.identifier == identifier) return product;
  }
  // An identifier not in the list still yields a product, with only the identifier filled in, so
  // the answer is not lost.
  return engine::Product{"", identifier, "", ""};
}

void PhoneStore::post(std::function<void(engine::InAppPurchaseListener&)> fn) {
  unsigned long long generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken when the answer is posted and compared when it runs: posted in generation 1, it is
    // dropped if stop has made it 2.
    generation = generation_;
  }
  engine::postToMain([this, generation, fn = std::move(fn)] {
    engine::InAppPurchaseListener* reports = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (generation != generation_) return;
      reports = reports_;
    }
    // The listener is null for an answer posted before the first start or after stop, where the
    // generations still match. It runs outside the lock so that it may call start or stop itself.
    if (reports != nullptr) fn(*reports);
  });
}

// The phone's store through real JNI into a real embedded VM: the plugin's start, purchase,
// finish and redelivery reach the recording host activity's store methods, and its billing's
// answers (from a thread of the host's own, or any native call) come back through the natives,
// posted to the main thread, where the listener gets the product with its transaction. A host
// without the store methods fails the purchase instead. One VM per test process.

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Constants.h"
#include "desktop/EmbeddedJvm.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/services/InAppPurchaseListener.h"
#include "engine/services/Jni.h"
#include "engine/services/JniLocalRef.h"
#include "engine/services/PurchasePlugin.h"
#include "jni/PhoneStore.h"
#include "jvm/HostRecord.h"
#include "support/ProcessPerTest.h"
#include "support/TempDir.h"

namespace {

[[maybe_unused]] const bool kProcessPerTest = engine::testing::runTestsInOwnProcesses();

using engine::Jni;
using engine::Product;
using engine::PurchasePlugin;

// Each report as text, with whether it came on the main thread.
class Reports : public engine::InAppPurchaseListener {
 public:
  void onInitialized(bool ok) override { add("initialized " + std::to_string(ok)); }
  void onSuccess(const Product& p) override {
    add("success " + p.name + " " + p.identifier + " " + p.transaction);
  }
  void onFailure(const Product& p, const std::string& m) override {
    add("failure " + p.name + " " + m);
  }
  void onCancelled(const Product& p) override { add("cancelled " + p.name); }
  void onRestored(const Product&) override {}
  void onProductRequestSuccess(const std::vector<Product>&) override {}
  void onProductRequestFailure(const std::string&) override {}
  void onRestoreComplete(bool, const std::string&) override {}

  std::vector<std::string> texts;
  bool allOnMain = true;

 private:
  void add(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    allOnMain = allOnMain && std::this_thread::get_id() == main_;
    texts.push_back(std::move(text));
  }
  std::mutex mutex_;
  std::thread::id main_ = std::this_thread::get_id();
};

class PhoneStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.write("plugin/purchase.cfg",
                           "coin1,tasselfin.coin_1,120\ncoin2,tasselfin.coin_2,360\n"));
    engine::FileUtils::instance().setAssetRoot(dir_.path());
    engine::FileUtils::instance().setWritablePath(dir_.path());
  }
  void TearDown() override {
    PurchasePlugin::instance().reset();
    engine::MainThreadQueue::instance().runPending();
    jvm_.reset();
  }

  void startVm(const char* jar) {
    std::string error;
    jvm_ = desktop::EmbeddedJvm::create(jar, {"-Dtasselfin.dataDir=" + dir_.path()},
                                        kHostActivityClassPath, &error);
    ASSERT_TRUE(jvm_) << error;
  }

  // Calls a static method of the host activity with text arguments, as its own code would.
  static void callHost(const char* name, const char* signature, const std::string& a,
                       const std::string& b = {}) {
    JNIEnv* env = Jni::currentEnv();
    engine::JniLocalRef<jclass> host(env, env->FindClass(kHostActivityClassPath));
    ASSERT_TRUE(host);
    const jmethodID method = env->GetStaticMethodID(host.get(), name, signature);
    ASSERT_NE(method, nullptr) << name;
    engine::JniLocalRef<jstring> first(env, Jni::newString(env, a));
    engine::JniLocalRef<jstring> second(env, Jni::newString(env, b));
    env->CallStaticVoidMethod(host.get(), method, first.get(), second.get());
    ASSERT_FALSE(Jni::clearException(env)) << name << " threw";
  }

  static std::vector<std::string> recorded() {
    return jvmtest::recordedHostCallLines(kHostActivityClassPath);
  }

  engine::testing::TempDir dir_;
  std::unique_ptr<desktop::EmbeddedJvm> jvm_;
  Reports reports_;
  // Taken off the plugin by TearDown, before it goes.
  PhoneStore store_;
};

TEST_F(PhoneStoreTest, TheActivityGetsEveryCallAndItsBillingAnswersOnTheMainThread) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // The recording host declares one of the four natives: the others are skipped.
  EXPECT_EQ(PhoneStore::registerNatives(Jni::currentEnv(), kHostActivityClassPath), 1);
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setBackend(&store_);
  plugin.setListener(&reports_);
  ASSERT_TRUE(plugin.init());
  ASSERT_TRUE(plugin.purchase("coin2"));
  EXPECT_FALSE(plugin.purchase("coin1")) << "the billing sheet is up for the first";

  callHost("answerFromBillingThread", "(Ljava/lang/String;Ljava/lang/String;)V", "tasselfin.coin_2",
           "GPA.3301-7");
  EXPECT_TRUE(reports_.texts.empty()) << "posted, not delivered on the billing thread";
  engine::MainThreadQueue::instance().runPending();
  ASSERT_EQ(reports_.texts, std::vector<std::string>{"success coin2 tasselfin.coin_2 GPA.3301-7"});
  EXPECT_TRUE(reports_.allOnMain);
  EXPECT_FALSE(plugin.purchasePending());

  plugin.finish("GPA.3301-7");
  plugin.redeliver();
  EXPECT_EQ(recorded(), (std::vector<std::string>{
                            "startStore tasselfin.coin_1,tasselfin.coin_2 @main",
                            "purchase tasselfin.coin_2 @main",
                            "finishTransaction GPA.3301-7 @main",
                            "redeliverTransactions @main",
                        }));

  // Once the store is stopped, an answer already posted reaches nobody.
  callHost("answerFromBillingThread", "(Ljava/lang/String;Ljava/lang/String;)V", "tasselfin.coin_1",
           "GPA.late");
  plugin.setBackend(nullptr);
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(reports_.texts.size(), 1u);
}

TEST_F(PhoneStoreTest, EveryAnswerOfTheBillingReachesTheListenerWithItsProduct) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setBackend(&store_);
  plugin.setListener(&reports_);
  ASSERT_TRUE(plugin.init());
  // What the natives forward, from a thread of the billing's own.
  std::thread billing([this] {
    store_.reportInitialized(true);
    store_.reportFailure("tasselfin.coin_1", "declined");
    store_.reportCancelled("tasselfin.coin_2");
    store_.reportSuccess("tasselfin.coin_9", "GPA.9");
  });
  billing.join();
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(reports_.texts,
            (std::vector<std::string>{"initialized 1", "failure coin1 declined", "cancelled coin2",
                                      "success  tasselfin.coin_9 GPA.9"}));
  EXPECT_TRUE(reports_.allOnMain);
}

TEST_F(PhoneStoreTest, AnActivityWithoutAStoreFailsThePurchase) {
  startVm(TASSELFIN_PARTIAL_HOST_JAR);
  EXPECT_EQ(PhoneStore::registerNatives(Jni::currentEnv(), kHostActivityClassPath), 0);
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setBackend(&store_);
  plugin.setListener(&reports_);
  EXPECT_FALSE(plugin.init());
  ASSERT_TRUE(plugin.purchase("coin1"));
  EXPECT_TRUE(reports_.texts.empty());
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(reports_.texts, std::vector<std::string>{"failure coin1 unknown product"});
  EXPECT_FALSE(plugin.purchasePending());
}

}  // namespace

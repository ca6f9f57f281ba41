// The purchase plugin stand-in: configuration, the call record, purchases reported from a
// worker thread, reports fired by a test from any thread, and the listener hand-over.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/services/PurchasePlugin.h"
#include "support/TempDir.h"

namespace {

using engine::InAppPurchaseListener;
using engine::Product;
using engine::PurchasePlugin;
using namespace std::chrono_literals;

// Records each report with the thread it came on, and hands it to the main thread as a game
// listener must.
class RecordingListener : public InAppPurchaseListener {
 public:
  // One call to the listener, flattened to text, with the thread that made it.
  struct Report {
    std::string text;
    std::thread::id thread;
  };

  // std::to_string turns the flag into 1 or 0, which is why the expected texts read "initialized
  // 1" or "restore complete 0 none".
  void onInitialized(bool ok) override { add("initialized " + std::to_string(ok)); }
  void onSuccess(const Product& p) override { add("success " + p.name + " " + p.identifier); }
  void onFailure(const Product& p, const std::string& m) override {
    add("failure " + p.name + " " + m);
  }
  void onCancelled(const Product& p) override { add("cancelled " + p.name); }
  void onRestored(const Product& p) override { add("restored " + p.name); }
  void onProductRequestSuccess(const std::vector<Product>& ps) override {
    add("products " + std::to_string(ps.size()));
  }
  void onProductRequestFailure(const std::string& m) override { add("products failed " + m); }
  void onRestoreComplete(bool ok, const std::string& m) override {
    add("restore complete " + std::to_string(ok) + " " + m);
  }

  // Returns a copy made under the lock, since a worker may be adding a report at the same moment.
  std::vector<Report> reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  std::vector<std::string> onMain;  // touched on the main thread only

 private:
  // Each callback ends up here, on whatever thread it came. The report is stored at once, while
  // onMain gets its text only when the main thread runs the queue, so a test can check the two
  // stages apart.
  void add(const std::string& text) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({text, std::this_thread::get_id()});
    }
    // The text is copied because the caller's string may be gone by then. The listener itself is
    // held as a bare pointer, so the queue has to be run before a listener is destroyed. The lock
    // is already released here.
    engine::postToMain([this, text] { onMain.push_back(text); });
  }
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
};

// The plugin is one shared instance, so the fixture gives it a fresh asset folder before each test
// and stops it afterwards. The configuration is written but not loaded; each test that needs
// products calls init itself.
class PurchasePluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Six lines that give three products: the comment, the empty line and the line without commas
    // are dropped, coin2 loses its padding and trailing comment, and coin3 has no price.
    dir_.write("plugin/purchase.cfg",
               "# name,identifier,price\n"
               "coin1,tasselfin.coin_1,120\n"
               "\n"
               "coin2 , tasselfin.coin_2 , 360   # spaces are trimmed\n"
               "broken line\n"
               "coin3,tasselfin.coin_3\n");
    engine::FileUtils::instance().setAssetRoot(dir_.path());
    // The only search path set is ui, while the configuration lies under plugin, directly below
    // the asset root.
    engine::FileUtils::instance().setSearchPaths({"ui"});
  }
  void TearDown() override {
    // Shutdown comes first, so that no waiting report can still fire; then the plugin forgets the
    // listener, which is destroyed with the fixture after this method.
    PurchasePlugin::instance().shutdown();
    PurchasePlugin::instance().setListener(nullptr);
    // What the listener handed to the main thread runs while the listener still exists.
    engine::MainThreadQueue::instance().runPending();
  }

  engine::testing::TempDir dir_;
  RecordingListener listener_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(PurchasePluginTest, InitReadsTheDefaultConfigurationFromTheAssetPack) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  ASSERT_TRUE(plugin.init());
  const auto& products = plugin.products();
  ASSERT_EQ(products.size(), 3u) << "the malformed line is skipped";
  struct Expected {
    const char* name;
    const char* identifier;
    const char* price;
  };
  // In file order. The missing third field of coin3 becomes an empty price and does not make the
  // line malformed.
  constexpr std::array<Expected, 3> kExpected{{{"coin1", "tasselfin.coin_1", "120"},
                                               {"coin2", "tasselfin.coin_2", "360"},
                                               {"coin3", "tasselfin.coin_3", ""}}};
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_EQ(products[i].name, kExpected[i].name);
    EXPECT_EQ(products[i].identifier, kExpected[i].identifier);
    EXPECT_EQ(products[i].price, kExpected[i].price);
  }
  EXPECT_EQ(plugin.productNamed("coin2")->identifier, "tasselfin.coin_2");
  EXPECT_FALSE(plugin.productNamed("coin9").has_value());
}

TEST_F(PurchasePluginTest, WithoutAConfigurationThereAreNoProducts) {
  // Points the asset root at a folder name the fixture never creates, so the configuration cannot
  // be found.
  engine::FileUtils::instance().setAssetRoot(dir_.path() + "elsewhere");
  PurchasePlugin& plugin = PurchasePlugin::instance();
  EXPECT_FALSE(plugin.init());
  EXPECT_TRUE(plugin.products().empty());
}

TEST_F(PurchasePluginTest, RecordsTheLatestCallsInOrder) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  // Nothing is reported on its own from here on, so the record and the empty report list depend
  // only on the calls made below. This call itself does not appear in the record.
  plugin.setAutoComplete(false);
  plugin.setListener(&listener_);
  plugin.init();
  plugin.enableUserSideVerification();
  plugin.purchase("coin1");
  EXPECT_EQ(plugin.calls(),
            (std::vector<std::string>{"setListener", "init", "enableUserSideVerification",
                                      "purchase coin1"}));
  EXPECT_TRUE(plugin.userSideVerification());
  EXPECT_EQ(plugin.listener(), &listener_);
  EXPECT_TRUE(plugin.waitUntilIdle(1s));
  EXPECT_TRUE(listener_.reports().empty()) << "without auto-completion only tests report";

  // A long session keeps only the latest calls.
  for (std::size_t i = 1; i < engine::CallRecord::kLimit; ++i) plugin.purchase("coin2");
  const std::vector<std::string> calls = plugin.calls();
  ASSERT_EQ(calls.size(), engine::CallRecord::kLimit);
  // Four calls were on record and the loop added kLimit - 1, which makes kLimit + 3. The three
  // before "purchase coin1" fall out, so that one is now the oldest.
  EXPECT_EQ(calls.front(), "purchase coin1") << "the three oldest dropped";
  EXPECT_EQ(calls.back(), "purchase coin2");
}

TEST_F(PurchasePluginTest, APurchaseSucceedsLaterFromAWorkerThreadAndReachesTheMainThread) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  // The delay gives the check right after the two purchases time to run before a worker reports.
  plugin.setAutoComplete(true, 20ms);
  plugin.purchase("coin2");
  // Not in the configuration: the purchase is accepted without complaint here, and the failure
  // comes later as a report.
  plugin.purchase("coin7");
  EXPECT_TRUE(listener_.reports().empty()) << "never from inside purchase";

  ASSERT_TRUE(plugin.waitUntilIdle(10s));
  const auto reports = listener_.reports();
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& r : reports) {
    SCOPED_TRACE(r.text);
    EXPECT_NE(r.thread, mainThread_);
  }
  std::vector<std::string> texts{reports[0].text, reports[1].text};
  // The two reports may arrive in either order, so they are sorted before the comparison.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"failure coin7 unknown product",
                                             "success coin2 tasselfin.coin_2"}));
  // Both texts are waiting in the queue by now; they become visible only through the run below.
  EXPECT_TRUE(listener_.onMain.empty());
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(listener_.onMain.size(), 2u);
}

TEST_F(PurchasePluginTest, TestsFireEveryReportFromAnyThread) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setListener(&listener_);
  using Fire = void (*)(InAppPurchaseListener&);
  // Static, so that the lambdas in the table can use it without a capture and still convert to the
  // plain function pointer Fire.
  static const Product kCoin{"coin1", "tasselfin.coin_1", "120"};
  const std::array<std::pair<Fire, const char*>, 8> kReports{{
      {[](InAppPurchaseListener& l) { l.onInitialized(true); }, "initialized 1"},
      {[](InAppPurchaseListener& l) { l.onSuccess(kCoin); }, "success coin1 tasselfin.coin_1"},
      {[](InAppPurchaseListener& l) { l.onFailure(kCoin, "declined"); }, "failure coin1 declined"},
      {[](InAppPurchaseListener& l) { l.onCancelled(kCoin); }, "cancelled coin1"},
      {[](InAppPurchaseListener& l) { l.onRestored(kCoin); }, "restored coin1"},
      {[](InAppPurchaseListener& l) {
         l.onProductRequestSuccess({kCoin, kCoin});
       },
       "products 2"},
      {[](InAppPurchaseListener& l) { l.onProductRequestFailure("offline"); },
       "products failed offline"},
      {[](InAppPurchaseListener& l) { l.onRestoreComplete(false, "none"); },
       "restore complete 0 none"},
  }};
  for (const auto& [fire, text] : kReports) {
    SCOPED_TRACE(text);
    // A direct report calls the listener on the calling thread before it returns, and its result
    // says that a listener was set.
    ASSERT_TRUE(plugin.report(fire));                                  // on the main thread
    plugin.reportFromWorker(fire);                                     // from a worker thread
    // The copy under the same name is needed because C++17 does not let a lambda capture a
    // structured binding directly.
    std::thread own([&plugin, fire = fire] { plugin.report(fire); });  // from the test's thread
    own.join();
    ASSERT_TRUE(plugin.waitUntilIdle(10s));
    const auto reports = listener_.reports();
    // Each row adds three reports, so after the second row there are six and the last three, 3 to
    // 5, belong to the row being checked.
    ASSERT_EQ(reports.size() % 3, 0u);
    for (std::size_t i = reports.size() - 3; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].text, text);
    }
    // The direct call had finished before the other two started, so it is always first of the
    // three. The other two may swap places, which is why both are only required to be off the main
    // thread.
    EXPECT_EQ(reports[reports.size() - 3].thread, mainThread_);
    EXPECT_NE(reports[reports.size() - 2].thread, mainThread_);
    EXPECT_NE(reports[reports.size() - 1].thread, mainThread_);
  }
}

TEST_F(PurchasePluginTest, NoReportReachesAListenerOnceItWasReplaced) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  // Long enough for the listener to be replaced before the answer to the purchase is due.
  plugin.setAutoComplete(true, 50ms);
  RecordingListener lasting;
  {
    RecordingListener screen;
    plugin.setListener(&screen);
    plugin.purchase("coin1");
    // The screen goes before the store answers; a lasting listener takes its place.
    plugin.setListener(&lasting);
  }
  ASSERT_TRUE(plugin.waitUntilIdle(10s));
  // The answer goes to the listener set when it is reported, not to the one set at the time of the
  // purchase, so a purchase outlives the screen that started it.
  ASSERT_EQ(lasting.reports().size(), 1u);
  EXPECT_EQ(lasting.reports()[0].text, "success coin1 tasselfin.coin_1");

  plugin.setListener(nullptr);
  EXPECT_FALSE(plugin.report([](InAppPurchaseListener& l) { l.onInitialized(true); }));
  // With no listener the purchase still runs its course and the plugin becomes idle; its result
  // reaches nobody, so the count stays at 1.
  plugin.purchase("coin1");
  ASSERT_TRUE(plugin.waitUntilIdle(10s));
  EXPECT_EQ(lasting.reports().size(), 1u);
  // The function that lasting posted holds a pointer to it, and lasting ends with this test body.
  // The run in TearDown would come too late.
  engine::MainThreadQueue::instance().runPending();
}

TEST_F(PurchasePluginTest, ShutdownCancelsReportsThatWait) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  // A waiting time of 60 s cannot pass within the 10 s allowed below, so a quick return means the
  // report was cancelled and not waited for.
  plugin.setAutoComplete(true, 60s);
  plugin.purchase("coin1");
  const auto started = std::chrono::steady_clock::now();
  plugin.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(listener_.reports().empty());
}

}  // namespace

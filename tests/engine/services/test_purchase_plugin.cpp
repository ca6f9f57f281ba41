// The purchase plugin over the stand-in store: configuration, the store's call record, purchases
// reported from a worker thread with their transactions, one purchase in flight, finishing and
// redelivery, the neutral store, reports fired by a test from any thread, and the listener
// hand-over.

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
#include "engine/services/StandInStore.h"
#include "support/TempDir.h"

namespace {

using engine::InAppPurchaseListener;
using engine::Product;
using engine::PurchasePlugin;
using engine::StandInStore;
using namespace std::chrono_literals;

// Records each report with the thread it came on, and hands it to the main thread as a game
// listener must.
class RecordingListener : public InAppPurchaseListener {
 public:
  // The text is a flat line such as "success coin1 tasselfin.coin_1", so a test checks the kind of
  // report and its arguments with one string comparison.
  struct Report {
    std::string text;
    std::thread::id thread;
  };

  // std::to_string turns the bool into 1 or 0, so a successful start reads "initialized 1".
  void onInitialized(bool ok) override { add("initialized " + std::to_string(ok)); }
  // add() takes mutex_ itself and the mutex is not recursive, so the lock for transactions_ is
  // taken after add() has returned. Between the two steps a reader can see the report without its
  // transaction; the tests wait for the store to be idle before they read both.
  void onSuccess(const Product& p) override {
    add("success " + p.name + " " + p.identifier);
    std::lock_guard<std::mutex> lock(mutex_);
    transactions_.push_back(p.transaction);
  }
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

  // Returns a copy made under the lock, so a test can walk the list while a worker thread is still
  // adding to it.
  std::vector<Report> reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  std::vector<std::string> transactions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transactions_;
  }
  std::vector<std::string> onMain;  // touched on the main thread only

 private:
  // Logs the report at once on the calling thread, then queues the same text for onMain. The inner
  // scope releases mutex_ before the queue is called, so the two are not held together.
  void add(const std::string& text) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({text, std::this_thread::get_id()});
    }
    // The text is copied into the task, but the listener is captured by pointer. It must therefore
    // outlive the queued task, which is why a test with a listener of its own runs the queue
    // before that listener goes out of scope.
    engine::postToMain([this, text] { onMain.push_back(text); });
  }
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
  std::vector<std::string> transactions_;
};

// The plugin is one shared instance that outlives each test, while the store and the listener
// belong to the fixture. SetUp and TearDown attach and detach them, so the plugin is not left with
// pointers to destroyed objects.
class PurchasePluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Six lines give three products: the comment, the blank line and the line without a comma
    // yield nothing, and coin3 has no price, which is accepted as an empty one.
    dir_.write("plugin/purchase.cfg",
               "# name,identifier,price\n"
               "coin1,tasselfin.coin_1,120\n"
               "\n"
               "coin2 , tasselfin.coin_2 , 360   # spaces are trimmed\n"
               "broken line\n"
               "coin3,tasselfin.coin_3\n");
    engine::FileUtils::instance().setAssetRoot(dir_.path());
    engine::FileUtils::instance().setSearchPaths({"ui"});
    PurchasePlugin::instance().setBackend(&store_);
  }
  void TearDown() override {
    // Shutting down comes first, while the listener and the store are still attached and alive;
    // they are detached afterwards.
    PurchasePlugin::instance().shutdown();
    PurchasePlugin::instance().setListener(nullptr);
    PurchasePlugin::instance().setBackend(nullptr);
    // What the listener handed to the main thread runs while the listener still exists.
    engine::MainThreadQueue::instance().runPending();
  }

  engine::testing::TempDir dir_;
  StandInStore store_;
  RecordingListener listener_;
  // Set while the fixture is constructed, on the thread that also runs the test body and calls
  // runPending().
  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(PurchasePluginTest, InitReadsTheDefaultConfigurationFromTheAssetPack) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  ASSERT_TRUE(plugin.init());
  const auto& products = plugin.products();
  // Stops the test on a wrong count, since the loop below indexes products by position.
  ASSERT_EQ(products.size(), 3u) << "the malformed line is skipped";
  struct Expected {
    const char* name;
    const char* identifier;
    const char* price;
  };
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
  // Replaces the root chosen in SetUp with a folder nobody wrote to, so init() finds no
  // configuration. The product list must be empty too, even if an earlier test loaded one into the
  // shared plugin.
  engine::FileUtils::instance().setAssetRoot(dir_.path() + "elsewhere");
  PurchasePlugin& plugin = PurchasePlugin::instance();
  EXPECT_FALSE(plugin.init());
  EXPECT_TRUE(plugin.products().empty());
}

TEST_F(PurchasePluginTest, TheStoreRecordsTheLatestCallsInOrder) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  store_.setAutoComplete(false);
  plugin.setListener(&listener_);
  // A refused purchase does not reach the store: the call record checked below begins with
  // "start".
  EXPECT_FALSE(plugin.purchase("coin1")) << "nothing is bought before the store is started";
  plugin.init();
  plugin.enableUserSideVerification();
  EXPECT_TRUE(plugin.purchase("coin1"));
  // The purchase is still waiting here, yet the call is passed on and recorded with the id as
  // given.
  plugin.finish("standin.1");
  plugin.redeliver();
  EXPECT_EQ(store_.calls(),
            (std::vector<std::string>{"start", "purchase coin1", "finish standin.1", "redeliver"}));
  EXPECT_TRUE(plugin.userSideVerification());
  EXPECT_EQ(plugin.listener(), &listener_);
  // A purchase that waits for completeWaiting() does not count as work in progress, so this
  // returns true with the purchase unanswered.
  EXPECT_TRUE(store_.waitUntilIdle(1s));
  EXPECT_TRUE(listener_.reports().empty()) << "without auto-completion the purchase waits";

  // A long session keeps only the latest calls.
  for (std::size_t i = 1; i < engine::CallRecord::kLimit; ++i) plugin.finish("x");
  // The four calls above plus kLimit - 1 finishes make kLimit + 3. Dropping three removes "start",
  // "purchase coin1" and "finish standin.1", which leaves "redeliver" in front.
  const std::vector<std::string> calls = store_.calls();
  ASSERT_EQ(calls.size(), engine::CallRecord::kLimit);
  EXPECT_EQ(calls.front(), "redeliver") << "the three oldest dropped";
  EXPECT_EQ(calls.back(), "finish x");
}

TEST_F(PurchasePluginTest, APurchaseSucceedsLaterFromAWorkerThreadAndReachesTheMainThread) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  // The delay leaves time for the check right after purchase() to run before the answer arrives.
  store_.setAutoComplete(true, 20ms);
  ASSERT_TRUE(plugin.purchase("coin2"));
  EXPECT_TRUE(listener_.reports().empty()) << "never from inside purchase";
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  // coin7 is not in the configuration, but purchase() still returns true; the refusal arrives
  // later as a failure report.
  ASSERT_TRUE(plugin.purchase("coin7")) << "the answer ended the first purchase";
  ASSERT_TRUE(store_.waitUntilIdle(10s));

  const auto reports = listener_.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, "success coin2 tasselfin.coin_2");
  EXPECT_EQ(reports[1].text, "failure coin7 unknown product");
  for (const auto& r : reports) {
    SCOPED_TRACE(r.text);
    EXPECT_NE(r.thread, mainThread_);
  }
  ASSERT_EQ(listener_.transactions().size(), 1u);
  EXPECT_FALSE(listener_.transactions()[0].empty()) << "a success names its transaction";
  EXPECT_EQ(store_.unfinished().size(), 1u) << "kept until the game finishes it";
  // The reports have arrived, but their queued copies wait for runPending(). onMain can be read
  // without the lock because this thread is the one that runs those tasks.
  EXPECT_TRUE(listener_.onMain.empty());
  engine::MainThreadQueue::instance().runPending();
  EXPECT_EQ(listener_.onMain.size(), 2u);
}

TEST_F(PurchasePluginTest, OnePurchaseIsInFlightUntilTheStoreAnswersIt) {
  struct Case {
    const char* product;
    const char* answer;
  };
  // One product the store knows and one it does not: a failure must end the purchase in flight
  // just as a success does.
  constexpr std::array<Case, 2> kCases{
      {{"coin1", "success coin1 tasselfin.coin_1"}, {"coin9", "failure coin9 unknown product"}}};
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  // With automatic answers off, the purchase stays in flight until completeWaiting(), so the
  // checks in between do not depend on timing.
  store_.setAutoComplete(false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.product);
    ASSERT_TRUE(plugin.purchase(c.product));
    EXPECT_TRUE(plugin.purchasePending());
    EXPECT_FALSE(plugin.purchase(c.product)) << "a second tap buys nothing";
    EXPECT_FALSE(plugin.purchase("coin2")) << "nor does another pack";
    // The last recorded call is still the first tap, so the two refused ones were stopped before
    // the store.
    EXPECT_EQ(store_.calls().back(), std::string("purchase ") + c.product);
    store_.completeWaiting();
    ASSERT_TRUE(store_.waitUntilIdle(10s));
    EXPECT_EQ(listener_.reports().back().text, c.answer);
    EXPECT_FALSE(plugin.purchasePending());
  }
  const auto calls = store_.calls();
  // rfind with position 0 can match at the start of the string alone, which makes it a prefix
  // test. Of six attempts, three per case, two reached the store.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("purchase", 0) == 0; }),
            2);
}

TEST_F(PurchasePluginTest, AnUnfinishedTransactionIsReportedAgainUntilFinished) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  store_.setAutoComplete(true, 0ms);
  ASSERT_TRUE(plugin.purchase("coin3"));
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  ASSERT_EQ(listener_.transactions().size(), 1u);
  const std::string transaction = listener_.transactions()[0];

  // Asked for, and at every start.
  plugin.redeliver();
  // Redelivery also reports from a worker thread, so each round is awaited before the next begins.
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  plugin.init();
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  // One report each from the purchase, redeliver() and the second init(), all with the same id, by
  // which a game can recognise a repeat.
  EXPECT_EQ(listener_.transactions(),
            (std::vector<std::string>{transaction, transaction, transaction}));

  plugin.finish(transaction);
  EXPECT_TRUE(store_.unfinished().empty());
  plugin.redeliver();
  plugin.init();
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  EXPECT_EQ(listener_.transactions().size(), 3u) << "a finished transaction is not handed over";
  engine::MainThreadQueue::instance().runPending();
}

TEST_F(PurchasePluginTest, WithoutAStoreEveryPurchaseFailsOnTheMainThread) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setBackend(nullptr);
  plugin.setListener(&listener_);
  EXPECT_FALSE(plugin.init()) << "products, but no store to reach";
  EXPECT_EQ(plugin.backend(), nullptr);
  // Accepted even without a store: the failure is queued for the main thread instead of being
  // returned here.
  ASSERT_TRUE(plugin.purchase("coin1"));
  EXPECT_TRUE(listener_.reports().empty()) << "never from inside purchase";
  // Runs the queued failure, which calls the listener on this thread. The listener's add() then
  // posts a task of its own, and the second runPending() at the end clears it if it is still
  // queued.
  engine::MainThreadQueue::instance().runPending();
  ASSERT_EQ(listener_.reports().size(), 1u);
  EXPECT_EQ(listener_.reports()[0].text, "failure coin1 no store");
  EXPECT_EQ(listener_.reports()[0].thread, mainThread_);
  EXPECT_FALSE(plugin.purchasePending());
  engine::MainThreadQueue::instance().runPending();
}

TEST_F(PurchasePluginTest, TestsFireEveryReportFromAnyThread) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.setListener(&listener_);
  using Fire = void (*)(InAppPurchaseListener&);
  // Static, so the lambdas below can use it without capturing it; a lambda with a capture would
  // not convert to the plain function pointer Fire.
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
    ASSERT_TRUE(plugin.report(fire));                                  // on the main thread
    plugin.reportFromWorker(fire);                                     // from a worker thread
    // The init-capture makes an ordinary copy of fire, because C++17 does not let a lambda capture
    // a structured binding by its name.
    std::thread own([&plugin, fire = fire] { plugin.report(fire); });  // from the test's thread
    own.join();
    // join() covers the test's own thread; this wait covers the report handed to the worker.
    ASSERT_TRUE(plugin.waitUntilIdle(10s));
    const auto reports = listener_.reports();
    ASSERT_EQ(reports.size() % 3, 0u);
    // Each round adds three reports, so the last three belong to this one: after the second round
    // there are six, and indexes 3 to 5 are checked.
    for (std::size_t i = reports.size() - 3; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].text, text);
    }
    EXPECT_EQ(reports[reports.size() - 3].thread, mainThread_);
    // The worker and the test's own thread may report in either order, so the last two are merely
    // required to be off the main thread.
    EXPECT_NE(reports[reports.size() - 2].thread, mainThread_);
    EXPECT_NE(reports[reports.size() - 1].thread, mainThread_);
  }
}

TEST_F(PurchasePluginTest, NoReportReachesAListenerOnceItWasReplaced) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  // Long enough for the listener to be replaced before the answer to the purchase arrives.
  store_.setAutoComplete(true, 50ms);
  RecordingListener lasting;
  {
    RecordingListener screen;
    plugin.setListener(&screen);
    plugin.purchase("coin1");
    // The screen goes before the store answers; a lasting listener takes its place.
    plugin.setListener(&lasting);
  }
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  // The answer goes to the listener set when it arrives, not to the one set when the purchase was
  // made; that one is already destroyed.
  ASSERT_EQ(lasting.reports().size(), 1u);
  EXPECT_EQ(lasting.reports()[0].text, "success coin1 tasselfin.coin_1");

  plugin.setListener(nullptr);
  EXPECT_FALSE(plugin.report([](InAppPurchaseListener& l) { l.onInitialized(true); }));
  // A purchase without a listener still runs to its answer, which then reaches nobody: the count
  // for lasting stays at one.
  plugin.purchase("coin1");
  ASSERT_TRUE(store_.waitUntilIdle(10s));
  EXPECT_EQ(lasting.reports().size(), 1u);
  // lasting is a local object and its queued task points to it, so the queue is emptied here;
  // TearDown runs after it is gone.
  engine::MainThreadQueue::instance().runPending();
}

TEST_F(PurchasePluginTest, ShutdownCancelsReportsThatWait) {
  PurchasePlugin& plugin = PurchasePlugin::instance();
  plugin.init();
  plugin.setListener(&listener_);
  // Far longer than the 10s limit below, so a shutdown that sat out the delay would fail the test,
  // while a slow machine still has room.
  store_.setAutoComplete(true, 60s);
  plugin.purchase("coin1");
  const auto started = std::chrono::steady_clock::now();
  plugin.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  // The waiting answer is dropped, not delivered early.
  EXPECT_TRUE(listener_.reports().empty());
}

}  // namespace

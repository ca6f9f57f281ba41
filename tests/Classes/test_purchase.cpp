// The coin-pack purchase screen: its header and pack rows, the buy button and
// the 0.5 s poll, the crediting of success reports handed from the plugin's
// worker thread to the main thread, a report that comes after the screen has
// gone, reports from many threads at once while the screen goes, the
// identifiers that change nothing, and the close button's return by
// purchaseReferer.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Book.h"
#include "Classes/MenuFixture.h"
#include "Common.h"
#include "Food.h"
#include "GameTypes.h"
#include "Gift.h"
#include "Main.h"
#include "Purchase.h"
#include "PurchaseCredit.h"
#include "ShopChild.h"
#include "ShopParent.h"
#include "Toy.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Label.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PurchasePlugin.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

using engine::InAppPurchaseListener;
using engine::Product;
using engine::PurchasePlugin;
using gametest::MenuTest;
using namespace std::chrono_literals;

// The expected places are fractions of this width and height: 0.54 * 640 puts the right edge of
// the golden digits at 345.6.
constexpr float kW = 640;
constexpr float kH = 1136;

// Each test starts with 500 normal and 7 golden coins. A success report passes through three
// stages that the tests check one by one: the listener queues the crediting on the reporting
// thread, the next frame on the main thread changes Common and the coin table, and the screen's
// poll then redraws the header.
class PurchaseTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bootMenus();
    setCoins(500, 7);
  }
  void TearDown() override {
    // The plugin is a single instance that outlives the test, so a listener left in it would still
    // be set when the next test begins.
    plugin().shutdown();
    plugin().setListener(nullptr);
  }

  static PurchasePlugin& plugin() { return PurchasePlugin::instance(); }

  Purchase* enterPurchase() {
    Purchase* screen = enter<Purchase>();
    // ASSERT_NE cannot be used in a function that returns a value, so a null screen is only
    // recorded here and the tests check the pointer themselves.
    EXPECT_NE(screen, nullptr);
    return screen;
  }

  // Delivers a success report for the identifier from the plugin's worker thread and waits for
  // the worker to finish; the crediting then waits in the main thread's queue.
  static void reportSuccessFromWorker(const std::string& identifier) {
    // The lambda holds its own copy of the identifier for the worker thread. The other fields of
    // the product are empty, so the crediting has only the identifier to go by.
    plugin().reportFromWorker([identifier](InAppPurchaseListener& l) {
      l.onSuccess(Product{"", identifier, ""});
    });
    ASSERT_TRUE(plugin().waitUntilIdle(10s));
  }

  long long count(const std::string& table) const {
    const auto rows = query("SELECT COUNT(*) FROM " + table + ";");
    return rows.empty() ? -1 : rows[0][0];
  }

  // Golden coins are row 2 of the coin table; -1 means that the row could not be read, which no
  // balance in these tests equals.
  long long storedGolden() const {
    const auto rows = query("SELECT number FROM coin WHERE id = 2;");
    return rows.empty() ? -1 : rows[0][0];
  }

  // The golden digits on the screen, by their tags 2000 + index.
  static std::string goldenDigits(Purchase* screen) {
    std::vector<engine::Sprite*> digits;
    // Digits are read from index 0 up to the first tag without a sprite, so a gap in the tags
    // would cut the number short.
    for (int i = 0;; ++i) {
      auto* digit = dynamic_cast<engine::Sprite*>(screen->childByTag(kTagGoldenDigitBase + i));
      if (digit == nullptr) break;
      digits.push_back(digit);
    }
    return digitsShown(digits);
  }
};

TEST_F(PurchaseTest, HeaderWithoutCoinPlusAndTaggedGoldenDigits) {
  Purchase* screen = enterPurchase();
  ASSERT_NE(screen, nullptr);
  const auto plates = sprites(screen, "header_main");
  ASSERT_EQ(plates.size(), 1u);
  gametest::expectPlaced(plates[0],
                         {"header_main_kakin.png", 1237, {0.5f, 0.5f}, {0.308f * kW, 0.965f * kH}});
  const auto titles = sprites(screen, "ttl_");
  ASSERT_EQ(titles.size(), 1u);
  gametest::expectPlaced(titles[0], {"ttl_kakin.png", 1237, {0.5f, 0.5f}, {320, 0.885f * kH}});
  EXPECT_EQ(button("btn_kakinplus.png"), nullptr);

  EXPECT_EQ(screen->goldenCoinsShown, 7);
  EXPECT_EQ(goldenDigits(screen), "7");
  auto* golden = dynamic_cast<engine::Sprite*>(screen->childByTag(kTagGoldenDigitBase));
  ASSERT_NE(golden, nullptr);
  EXPECT_EQ(golden->pictureName(), "number/spnumber7.png");
  EXPECT_FLOAT_EQ(golden->boundingBox().maxX(), 0.54f * kW);
  // Golden digits use pictures named number/spnumber, so this name picks out just the normal
  // coins.
  EXPECT_EQ(digitsShown(sprites(screen, "number/number")), "500");

  // The screen is the plugin's listener, set up after the frame, and the store started again.
  EXPECT_EQ(plugin().listener(), screen);
  ASSERT_FALSE(store.calls().empty());
  EXPECT_EQ(store.calls().back(), "start");
  EXPECT_EQ(plugin().products().size(), 3u);
  EXPECT_TRUE(plugin().userSideVerification());
}

TEST_F(PurchaseTest, OnePackRowPerMasterRowWithPriceMarkAndBuyButton) {
  Purchase* screen = enterPurchase();
  ASSERT_NE(screen, nullptr);
  auto* list =
      dynamic_cast<engine::ListView*>(engine::testing::findNode(screen, [](const engine::Node* n) {
        return dynamic_cast<const engine::ListView*>(n) != nullptr;
      }));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->itemCount(), 3u);
  auto* row = dynamic_cast<engine::Layout*>(list->itemAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->backgroundImage(), "list_shop.png");
  const float w = row->contentSize().width;
  const float h = row->contentSize().height;

  const auto packs = sprites(row, "kakin1");
  ASSERT_EQ(packs.size(), 1u);
  gametest::expectPlaced(packs[0], {"kakin1.png", 1240, {0.5f, 0.5f}, {0.15f * w, 0.5f * h}});
  const auto texts = labels(row);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text(), "Pouch of Gold");
  EXPECT_EQ(texts[0]->fontSize(), 20);
  EXPECT_EQ(texts[0]->anchorPoint(), engine::Vec2(0, 0.5f));
  EXPECT_EQ(texts[0]->position(), engine::Vec2(0.27f * w, 0.7f * h));
  EXPECT_EQ(texts[1]->text(), "10 golden bonito");
  EXPECT_EQ(texts[1]->maxLineWidth(), 300);
  EXPECT_EQ(texts[1]->lineHeight(), 24);
  EXPECT_EQ(texts[1]->anchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(texts[1]->position(), engine::Vec2(0.27f * w, 0.55f * h));

  // "120": three digits ending at 0.965 w, the mark 50 left of the first one's right edge.
  const auto price = sprites(row, "number/spnumber");
  ASSERT_EQ(price.size(), 3u);
  EXPECT_EQ(digitsShown(price), "120");
  // Starts at the row's right end and falls to the smallest right edge, which is that of the
  // leftmost digit, whatever order the sprites come in.
  float firstRight = w;
  for (engine::Sprite* digit : price) {
    EXPECT_EQ(digit->localZOrder(), 1240);
    firstRight = std::min(firstRight, digit->boundingBox().maxX());
  }
  // Two digits stand to the right of the first, each 28 wide: the right edges are at 0.965 w, 28
  // left of it and 56 left of it.
  EXPECT_FLOAT_EQ(firstRight, 0.965f * w - 56);
  const auto marks = sprites(row, "kakin_en.png");
  ASSERT_EQ(marks.size(), 1u);
  gametest::expectPlaced(marks[0],
                         {"kakin_en.png", 1240, {0.5f, 0.5f}, {firstRight - 50, 0.78f * h}});

  const auto buys = buttons(row, "btn_buy.png");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0]->anchorPoint(), engine::Vec2(1, 0.5f));
  EXPECT_EQ(buys[0]->position(), engine::Vec2(0.965f * w, 0.31f * h));
  EXPECT_EQ(buys[0]->localZOrder(), 1241);
}

TEST_F(PurchaseTest, WorkerReportIsCreditedOnTheMainThreadAndShownByThePoll) {
  Purchase* screen = enterPurchase();
  ASSERT_NE(screen, nullptr);
  // The poll does not run from the start; it is the tap on a buy button that schedules it.
  EXPECT_FALSE(screen->isScheduled("updateCoin"));
  // Reading the sounds also clears them, so the next call returns only what the tap played.
  effects();
  // The stand-in as the desktop runs it: the success comes from its worker thread.
  store.setAutoComplete(true, 0ms);
  // Index 2 is the third row, coin3, whose 100 golden coins take the balance from 7 to 107.
  tap(button("btn_buy.png", 2));
  EXPECT_EQ(effects(), std::vector<std::string>{"se_kettei"});
  EXPECT_EQ(store.calls().back(), "purchase coin3");
  EXPECT_EQ(screen->scheduledInterval("updateCoin"), 0.5f);
  ASSERT_TRUE(store.waitUntilIdle(10s));
  ASSERT_EQ(store.unfinished().size(), 1u);
  // Copied now, because the list is empty once the transaction has been finished.
  const std::string transaction = store.unfinished()[0].transaction;

  // Reported, but nothing touched off the main thread: the crediting waits in its queue.
  EXPECT_EQ(engine::MainThreadQueue::instance().size(), 1u);
  EXPECT_EQ(Common::getInstance()->goldenCoins, 7);
  EXPECT_EQ(storedGolden(), 7);

  // One frame empties the queue: the credit is stored with its store_transaction row, and only
  // then is the transaction finished, which makes "finish" the store's last call.
  harness->step();
  EXPECT_EQ(Common::getInstance()->goldenCoins, 107);
  EXPECT_EQ(Common::getInstance()->normalCoins, 500);
  EXPECT_EQ(storedGolden(), 107);
  EXPECT_EQ(count("store_transaction"), 1);
  EXPECT_TRUE(store.unfinished().empty()) << "finished once the credit is stored";
  EXPECT_EQ(store.calls().back(), "finish " + transaction);
  EXPECT_EQ(goldenDigits(screen), "7") << "the header follows at the poll";

  harness->advance(0.5f);
  EXPECT_EQ(screen->goldenCoinsShown, 107);
  EXPECT_EQ(goldenDigits(screen), "107");
  // 107 takes three sprites; a 7 left over from the old balance would make four.
  EXPECT_EQ(sprites(screen, "number/spnumber").size(), 3u) << "the old digit is gone";
  EXPECT_EQ(effects(), std::vector<std::string>{}) << "no popup, no sound";

  // A lower balance is never redrawn here.
  Common::getInstance()->goldenCoins = 3;
  harness->advance(1.0f);
  EXPECT_EQ(goldenDigits(screen), "107");
}

TEST_F(PurchaseTest, LateReportAfterTheScreenHasGoneStillCredits) {
  Common::getInstance()->purchaseReferer = kPurchaseFromYard;
  Purchase* screen = enterPurchase();
  ASSERT_NE(screen, nullptr);
  // The second pack is worth 33 golden coins, so the late credit below takes 7 to 40. The store
  // has not answered when the screen closes.
  tap(button("btn_buy.png", 1));
  EXPECT_EQ(store.calls().back(), "purchase coin2");
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<Main>(), nullptr);
  harness->step();
  // The screen handed the plugin over as it went: no report can reach it now.
  EXPECT_EQ(plugin().listener(), &PurchaseCredit::instance());

  // The slow store answers now, from its own thread.
  reportSuccessFromWorker("tasselfin.coin_2");
  EXPECT_EQ(Common::getInstance()->goldenCoins, 7);
  harness->step();
  EXPECT_EQ(Common::getInstance()->goldenCoins, 40);
  EXPECT_EQ(storedGolden(), 40);

  // The next screen built shows it from the start.
  Purchase* again = enterPurchase();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->goldenCoinsShown, 40);
  EXPECT_EQ(goldenDigits(again), "40");
}

TEST_F(PurchaseTest, ReportsFromEightThreadsAtOnceCreditExactlyTheirCoins) {
  // Each thread reports a batch to the screen, a second batch while the screen goes (the hand-over
  // races the reports) and a third once it has gone; the main thread runs frames throughout, so
  // crediting runs alongside the reports.
  constexpr int kThreads = 8;
  constexpr int kBatch = 10;
  constexpr int kPackCoins = 10;  // "tasselfin.coin_1"
  Common::getInstance()->purchaseReferer = kPurchaseFromYard;
  ASSERT_NE(enterPurchase(), nullptr);

  // The mutex guards started and gone, on which the threads wait; the counters are atomic because
  // the main thread reads them between frames without the lock.
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool gone = false;
  std::atomic<int> firstBatchesDone{0};
  std::atomic<int> threadsDone{0};
  std::atomic<int> unreported{0};
  auto reportBatch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      // report returns false when there is no listener to take the report, so a moment without one
      // during the hand-over would show up in unreported.
      const bool reported = plugin().report([](InAppPurchaseListener& l) {
        l.onSuccess(Product{"", "tasselfin.coin_1", ""});
      });
      if (!reported) ++unreported;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::unique_lock<std::mutex> lock(mutex);
      // The condition is checked before waiting as well, so a thread that gets here after started
      // was set goes straight on.
      changed.wait(lock, [&] { return started; });
      // The lock is released before reporting; if it were held, the threads would report one after
      // another instead of at once.
      lock.unlock();
      reportBatch();
      // Counted between the two batches: the main thread closes the screen once all eight first
      // batches are in, while second batches may still be running.
      ++firstBatchesDone;
      reportBatch();
      lock.lock();
      changed.wait(lock, [&] { return gone; });
      lock.unlock();
      reportBatch();
      ++threadsDone;
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    started = true;
  }
  changed.notify_all();
  while (firstBatchesDone < kThreads) harness->step();
  tap(button("btn_footer_close.png"));
  ASSERT_NE(shown<Main>(), nullptr);
  EXPECT_EQ(plugin().listener(), &PurchaseCredit::instance());
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Set only after the listener has been seen to be PurchaseCredit, so every report of the third
    // batch goes to it and none to the screen.
    gone = true;
  }
  changed.notify_all();
  while (threadsDone < kThreads) harness->step();
  for (std::thread& thread : threads) thread.join();
  // The loop above can end as soon as the last thread has counted itself, with its final reports
  // still queued; this frame credits them.
  harness->step();

  EXPECT_EQ(unreported, 0) << "a listener at every moment";
  EXPECT_EQ(engine::MainThreadQueue::instance().size(), 0u);
  // 7 + 8 threads * 3 batches * 10 reports * 10 coins = 2407. A lost report would leave it 10
  // short, and one credited twice 10 over.
  const int expected = 7 + kThreads * 3 * kBatch * kPackCoins;
  EXPECT_EQ(Common::getInstance()->goldenCoins, expected);
  EXPECT_EQ(storedGolden(), expected);
  EXPECT_EQ(Common::getInstance()->normalCoins, 500);
}

TEST_F(PurchaseTest, OnlyAWellFormedIdentifierOfAKnownPackCredits) {
  struct Case {
    const char* name;
    const char* identifier;
    int golden;
  };
  // The first 15 characters are skipped unread and the rest must equal a pack's key in full.
  // "tasselfin.coin_12" leaves "12", which is not pack 1 with something after it but no pack at
  // all, while fifteen x and a 3 leave "3" and credit 100.
  const std::array<Case, 7> cases{{
      {"the prefix alone, 15 characters", "tasselfin.coin_", 7},
      {"shorter still", "coin_1", 7},
      {"empty", "", 7},
      {"a key that matches no pack", "tasselfin.coin_9", 7},
      {"a key with more after it", "tasselfin.coin_12", 7},
      {"pack 1", "tasselfin.coin_1", 17},
      {"any prefix of 15 characters", "xxxxxxxxxxxxxxx3", 107},
  }};
  ASSERT_NE(enterPurchase(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the balance back for each case, as the credits would otherwise add up from one to the
    // next.
    setCoins(500, 7);
    reportSuccessFromWorker(c.identifier);
    harness->step();
    EXPECT_EQ(Common::getInstance()->goldenCoins, c.golden);
    EXPECT_EQ(storedGolden(), c.golden);
    EXPECT_EQ(Common::getInstance()->normalCoins, 500);
    EXPECT_EQ(content()->childByTag(kTagPopup), nullptr);
  }
}

TEST_F(PurchaseTest, OtherReportsChangeNothing) {
  Purchase* screen = enterPurchase();
  ASSERT_NE(screen, nullptr);
  // The identifier is that of a real pack, so a credit given by mistake would show as 17.
  const Product product{"coin1", "tasselfin.coin_1", "120"};
  plugin().reportFromWorker([product](InAppPurchaseListener& l) {
    l.onInitialized(true);
    l.onFailure(product, "declined");
    l.onCancelled(product);
    l.onRestored(product);
    l.onProductRequestSuccess({product});
    l.onProductRequestFailure("offline");
    l.onRestoreComplete(true, "done");
  });
  ASSERT_TRUE(plugin().waitUntilIdle(10s));
  // None of these reports even queues work for the main thread, unlike a success.
  EXPECT_EQ(engine::MainThreadQueue::instance().size(), 0u);
  harness->advance(1.0f);
  EXPECT_EQ(Common::getInstance()->goldenCoins, 7);
  EXPECT_EQ(storedGolden(), 7);
  EXPECT_EQ(screen->childByTag(kTagPopup), nullptr);
  EXPECT_EQ(content(), screen);
}

TEST_F(PurchaseTest, CloseReturnsByTheReferer) {
  enum class Goes { Stays, Yard, Food, Toy, Gift, Book, ShopCategories, ShopItems };
  struct Case {
    int referer;
    Goes goes;
  };
  // Referers 3 and 7 both lead to the yard; 0 and 9 name no screen, so the purchase screen stays,
  // though the close button still plays its sound.
  const std::array<Case, 10> cases{{{0, Goes::Stays},
                                    {1, Goes::ShopCategories},
                                    {2, Goes::ShopItems},
                                    {3, Goes::Yard},
                                    {4, Goes::Toy},
                                    {5, Goes::Food},
                                    {6, Goes::Gift},
                                    {7, Goes::Yard},
                                    {8, Goes::Book},
                                    {9, Goes::Stays}}};
  // The shop's house-ad icons wait here for answers instead of going on the network.
  engine::HttpClient& http = engine::HttpClient::instance();
  http.setStandIn(true);
  Common::getInstance()->shopCategory = kShopAreas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.referer);
    Common::getInstance()->purchaseReferer = c.referer;
    // Placement mode is on before each close, so the switch below can tell the yard, which ends
    // it, from the other screens, which leave it at 2.
    Common::getInstance()->placingSpotType = 2;
    Purchase* screen = enterPurchase();
    ASSERT_NE(screen, nullptr);
    effects();
    tap(button("btn_footer_close.png"));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_cancel"});
    switch (c.goes) {
      case Goes::Stays:
        EXPECT_EQ(content(), screen);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::Yard:
        EXPECT_NE(shown<Main>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
        break;
      case Goes::Food:
        EXPECT_NE(shown<Food>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::Toy:
        EXPECT_NE(shown<Toy>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::Gift:
        EXPECT_NE(shown<Gift>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::Book:
        EXPECT_NE(shown<Book>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::ShopCategories:
        EXPECT_NE(shown<ShopParent>(), nullptr);
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
      case Goes::ShopItems:
        EXPECT_NE(shown<ShopChild>(), nullptr);
        EXPECT_EQ(Common::getInstance()->shopCategory, kShopAreas) << "the same category";
        EXPECT_EQ(Common::getInstance()->placingSpotType, 2);
        break;
    }
  }
  // Requests still waiting are answered as failed, so that none is left pending after the test,
  // and the frame that follows lets the answers be handled.
  for (const engine::HttpClient::Pending& request : http.pendingRequests()) {
    http.answer(request.id, false, "", 404);
  }
  harness->step();
}

}  // namespace

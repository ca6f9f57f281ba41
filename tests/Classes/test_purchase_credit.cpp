// Paid packs credited exactly once over a stand-in store that keeps its transactions in a real
// folder of its own: a report lost with the process is credited at the next start and never
// again; a credit stored but not finished is finished without a second credit; a database that
// cannot be written leaves the transaction with the store, the purchase screen says the coins
// will arrive, and a later start with a working database credits it once; two fast taps on Buy
// buy one pack. A restart is a new process as far as the game can tell: its singletons go, the
// data and store folders stay.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/MenuFixture.h"
#include "Common.h"
#include "DataControlSQL.h"
#include "Purchase.h"
#include "PurchaseCredit.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "engine/services/PurchasePlugin.h"
#include "engine/services/StandInStore.h"
#include "support/TempDir.h"

namespace {

using engine::PurchasePlugin;
using engine::StandInStore;
using gametest::MenuTest;
using namespace std::chrono_literals;

constexpr int kSackOfGold = 33;  // "coin2"

class PurchaseCreditTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bootMenus();
    setCoins(500, 7);
    store.setFolder(storeDir_.path());
    engine::setLogSink([this](const engine::LogRecord& record) {
      std::lock_guard<std::mutex> lock(logMutex_);
      log_.push_back(record.message);
    });
    launchStore();
  }
  void TearDown() override {
    engine::setLogSink(nullptr);
    plugin().shutdown();
    plugin().setListener(nullptr);
    if (next_) plugin().setBackend(nullptr);
  }

  static PurchasePlugin& plugin() { return PurchasePlugin::instance(); }
  StandInStore& current() { return next_ ? *next_ : store; }

  // What the launch does for purchases: the screenless listener, then the store's start with
  // its redelivery, answered here before the frame that credits.
  void launchStore() {
    plugin().setListener(&PurchaseCredit::instance());
    plugin().init();
    ASSERT_TRUE(current().waitUntilIdle(10s));
  }

  // The process ends and a new one starts on the same folders: nothing the old one held in
  // memory survives, not even what waited for the main thread.
  void restart() {
    ASSERT_EQ(engine::MainThreadQueue::instance().size(), 0u);
    plugin().reset();
    gamedata::startGameAfresh();
    next_ = std::make_unique<StandInStore>();
    next_->setAutoComplete(false);
    next_->setFolder(storeDir_.path());
    plugin().setBackend(next_.get());
    launchStore();
    harness->step();
  }

  // Buys the sack through the plugin; the store answers, its report reaches whoever listens.
  std::string buySack() {
    EXPECT_TRUE(plugin().purchase("coin2"));
    current().completeWaiting();
    EXPECT_TRUE(current().waitUntilIdle(10s));
    const auto held = current().unfinished();
    return held.empty() ? std::string() : held.back().transaction;
  }

  long long storedGolden() const {
    const auto rows = query("SELECT number FROM coin WHERE id = 2;");
    return rows.empty() ? -1 : rows[0][0];
  }
  long long credited() const {
    const auto rows = query("SELECT COUNT(*) FROM store_transaction;");
    return rows.empty() ? 0 : rows[0][0];
  }
  void expectGolden(int golden) const {
    EXPECT_EQ(Common::getInstance()->goldenCoins, golden);
    EXPECT_EQ(storedGolden(), golden);
  }
  bool logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const std::string& line : log_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  engine::testing::TempDir storeDir_;
  std::unique_ptr<StandInStore> next_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(PurchaseCreditTest, AReportLostWithTheProcessIsCreditedAtTheNextStartAndNeverAgain) {
  // Killed right after the store's report: it reached no listener.
  plugin().setListener(nullptr);
  const std::string transaction = buySack();
  ASSERT_FALSE(transaction.empty());
  harness->step();
  expectGolden(7);

  restart();
  expectGolden(7 + kSackOfGold);
  EXPECT_EQ(credited(), 1);
  EXPECT_TRUE(current().unfinished().empty()) << "finished once the credit was committed";
  EXPECT_EQ(current().calls().back(), "finish " + transaction);

  for (int later = 0; later < 2; ++later) {
    SCOPED_TRACE(later);
    restart();
    expectGolden(7 + kSackOfGold);
    EXPECT_EQ(credited(), 1);
  }
}

TEST_F(PurchaseCreditTest, ACreditStoredButNeverFinishedIsFinishedWithoutASecondCredit) {
  const std::string transaction = buySack();
  ASSERT_FALSE(transaction.empty());
  // Killed between the commit and the store's finish: the store's file as it was before.
  const std::string storeFile = storeDir_.file(StandInStore::kFileName);
  const std::string unfinished = engine::FileUtils::instance().readAll(storeFile);
  harness->step();
  expectGolden(7 + kSackOfGold);
  ASSERT_TRUE(current().unfinished().empty());
  ASSERT_TRUE(engine::FileUtils::instance().writeAtomically(storeFile, unfinished));

  restart();
  expectGolden(7 + kSackOfGold);
  EXPECT_EQ(credited(), 1);
  EXPECT_TRUE(current().unfinished().empty());
  EXPECT_EQ(current().calls().back(), "finish " + transaction);
}

TEST_F(PurchaseCreditTest, ACreditThatCannotBeStoredWaitsWithTheStoreUntilALaterStart) {
  struct Case {
    const char* name;
    // Breaks the working copy; the returned function mends it.
    std::function<std::function<void()>(const std::string& copy)> breakIt;
  };
  const std::array<Case, 2> cases{{
      {"another connection holds the write lock",
       [](const std::string& copy) -> std::function<void()> {
         auto holder = std::make_shared<engine::testing::SqliteDb>(gamedata::openRaw(copy));
         char* error = nullptr;
         sqlite3_exec(holder->get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, &error);
         sqlite3_free(error);
         return [holder] { holder->reset(); };
       }},
      {"the file is not a database",
       [](const std::string& copy) -> std::function<void()> {
         engine::FileUtils& files = engine::FileUtils::instance();
         const std::string good = files.readAll(copy);
         files.writeAtomically(copy, std::string(4096, 'x'));
         return [copy, good] { engine::FileUtils::instance().writeAtomically(copy, good); };
       }},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    setCoins(500, 7);
    const std::function<void()> mend = c.breakIt(copyPath());
    const std::string transaction = buySack();
    ASSERT_FALSE(transaction.empty());
    harness->step();
    EXPECT_EQ(Common::getInstance()->goldenCoins, 7) << "no coins the next start would not find";
    EXPECT_EQ(current().unfinished().size(), 1u) << "left with the store";
    EXPECT_TRUE(PurchaseCredit::instance().creditsWaiting());
    EXPECT_TRUE(logged("could not be stored"));

    // The purchase screen says the coins are on their way instead of showing them.
    Purchase* screen = enter<Purchase>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(current().waitUntilIdle(10s));
    harness->step();  // the screen's start handed it over again: still refused
    bool says = false;
    for (engine::Label* label : labels(screen)) {
      says = says || label->text() == "Your \"Golden dried bonito\" will arrive soon.";
    }
    EXPECT_TRUE(says);
    EXPECT_EQ(screen->goldenCoinsShown, 7);

    mend();
    restart();
    expectGolden(7 + kSackOfGold);
    EXPECT_EQ(credited(), 1);
    EXPECT_TRUE(current().unfinished().empty());
    EXPECT_FALSE(PurchaseCredit::instance().creditsWaiting());
    restart();
    expectGolden(7 + kSackOfGold);
    exec("DELETE FROM store_transaction;");
  }
}

TEST_F(PurchaseCreditTest, TwoFastTapsOnBuyBuyOnePack) {
  Purchase* screen = enter<Purchase>();
  ASSERT_NE(screen, nullptr);
  auto purchases = [this] {
    int n = 0;
    for (const std::string& call : current().calls()) n += call.rfind("purchase ", 0) == 0;
    return n;
  };
  tap(button("btn_buy.png", 1));
  tap(button("btn_buy.png", 1));
  tap(button("btn_buy.png", 0));
  EXPECT_EQ(purchases(), 1) << "the store's sheet is up for the first";
  current().completeWaiting();
  ASSERT_TRUE(current().waitUntilIdle(10s));
  harness->step();
  expectGolden(7 + kSackOfGold);

  tap(button("btn_buy.png", 1));
  EXPECT_EQ(purchases(), 2) << "answered, the next purchase goes through";
  current().completeWaiting();
  ASSERT_TRUE(current().waitUntilIdle(10s));
  harness->step();
  expectGolden(7 + 2 * kSackOfGold);
  EXPECT_EQ(credited(), 2);
}

}  // namespace

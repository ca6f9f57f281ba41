// The stand-in store in real temporary folders: a transaction is on the disk before its success
// is reported, stays there until it is finished, and a store started afresh on the folder (the
// next process) hands every unfinished one over again; ids stay fresh across restarts; a folder
// that cannot be written fails the purchase instead of reporting a success it could lose; a file
// that does not read is kept aside.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/services/StandInStore.h"
#include "support/TempDir.h"

namespace {

using engine::InAppPurchaseListener;
using engine::Product;
using engine::StandInStore;
using namespace std::chrono_literals;

const Product kPack{"coin2", "tasselfin.coin_2", "360", ""};

// Keeps each report and, for a success, what the store's file held at that moment.
class FileWatcher : public InAppPurchaseListener {
 public:
  explicit FileWatcher(std::string file) : file_(std::move(file)) {}

  void onSuccess(const Product& p) override {
    std::lock_guard<std::mutex> lock(mutex_);
    successes.push_back(p);
    fileAtReport.push_back(engine::FileUtils::instance().readAll(file_));
  }
  void onFailure(const Product& p, const std::string& message) override {
    std::lock_guard<std::mutex> lock(mutex_);
    failures.push_back(p.name + " " + message);
  }
  void onInitialized(bool) override {}
  void onCancelled(const Product&) override {}
  void onRestored(const Product&) override {}
  void onProductRequestSuccess(const std::vector<Product>&) override {}
  void onProductRequestFailure(const std::string&) override {}
  void onRestoreComplete(bool, const std::string&) override {}

  std::vector<Product> successes;
  std::vector<std::string> fileAtReport;
  std::vector<std::string> failures;

 private:
  std::string file_;
  std::mutex mutex_;
};

class StandInStoreTest : public ::testing::Test {
 protected:
  std::string folder() const { return dir_.file("game.store"); }
  std::string file() const { return folder() + "/" + StandInStore::kFileName; }

  // A store on the folder as a new process starts it.
  static void startOn(StandInStore& store, const std::string& folder, FileWatcher& watcher) {
    store.setFolder(folder);
    store.setAutoComplete(true, 0ms);
    EXPECT_TRUE(store.start({kPack}, watcher));
    ASSERT_TRUE(store.waitUntilIdle(10s));
  }

  engine::testing::TempDir dir_;
};

TEST_F(StandInStoreTest, ATransactionIsOnTheDiskBeforeItsSuccessAndUntilItIsFinished) {
  FileWatcher first(file());
  std::string transaction;
  {
    StandInStore store;
    startOn(store, folder(), first);
    EXPECT_TRUE(first.successes.empty()) << "a new folder holds nothing";
    store.purchase(kPack);
    ASSERT_TRUE(store.waitUntilIdle(10s));
    ASSERT_EQ(first.successes.size(), 1u);
    transaction = first.successes[0].transaction;
    ASSERT_FALSE(transaction.empty());
    EXPECT_EQ(first.successes[0].name, "coin2");
    EXPECT_EQ(first.successes[0].identifier, "tasselfin.coin_2");
    EXPECT_NE(first.fileAtReport[0].find(transaction), std::string::npos)
        << "written before it was reported";
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp")) << "renamed into place";
  }  // the process ends without finishing it

  FileWatcher second(file());
  StandInStore next;
  startOn(next, folder(), second);
  ASSERT_EQ(second.successes.size(), 1u) << "handed over again at the next start";
  EXPECT_EQ(second.successes[0].transaction, transaction);
  EXPECT_EQ(second.successes[0].identifier, "tasselfin.coin_2");

  next.finish(transaction);
  EXPECT_TRUE(next.unfinished().empty());
  EXPECT_EQ(engine::FileUtils::instance().readAll(file()).find(transaction), std::string::npos);

  FileWatcher third(file());
  StandInStore later;
  startOn(later, folder(), third);
  EXPECT_TRUE(third.successes.empty()) << "a finished transaction never comes back";
  later.redeliver();
  ASSERT_TRUE(later.waitUntilIdle(10s));
  EXPECT_TRUE(third.successes.empty());
}

TEST_F(StandInStoreTest, IdsStayFreshAcrossRestartsAndFoldersAndEveryUnfinishedOneComesBack) {
  std::vector<std::string> ids;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    FileWatcher watcher(file());
    StandInStore store;
    startOn(store, folder(), watcher);
    EXPECT_EQ(watcher.successes.size(), static_cast<std::size_t>(run))
        << "the earlier runs' transactions, none finished";
    store.purchase(kPack);
    ASSERT_TRUE(store.waitUntilIdle(10s));
    ids.push_back(watcher.successes.back().transaction);
  }
  // A new folder over the same game data (a store folder lost, another --store-dir) must not
  // give an id the game already credited.
  FileWatcher watcher(dir_.file("other.store/") + StandInStore::kFileName);
  StandInStore other;
  startOn(other, dir_.file("other.store"), watcher);
  other.purchase(kPack);
  ASSERT_TRUE(other.waitUntilIdle(10s));
  ASSERT_EQ(watcher.successes.size(), 1u);
  ids.push_back(watcher.successes[0].transaction);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
  }
}

TEST_F(StandInStoreTest, AFolderThatCannotBeWrittenFailsThePurchase) {
  // A file where the folder should be: nothing can be made or written under it, even as root.
  ASSERT_TRUE(dir_.write("blocked", "a file"));
  FileWatcher watcher(dir_.file("blocked/store/") + StandInStore::kFileName);
  StandInStore store;
  store.setFolder(dir_.file("blocked/store"));
  store.setAutoComplete(true, 0ms);
  EXPECT_FALSE(store.start({kPack}, watcher));
  store.purchase(kPack);
  ASSERT_TRUE(store.waitUntilIdle(10s));
  EXPECT_TRUE(watcher.successes.empty()) << "no success the store could not keep";
  EXPECT_EQ(watcher.failures,
            std::vector<std::string>{"coin2 the store cannot keep the transaction"});
  EXPECT_TRUE(store.unfinished().empty());
}

TEST_F(StandInStoreTest, AFileThatDoesNotReadIsKeptAside) {
  ASSERT_TRUE(dir_.write("game.store/transactions", "stand-in store 1\nnext\t4\nstandin.cut"));
  FileWatcher watcher(file());
  StandInStore store;
  startOn(store, folder(), watcher);
  EXPECT_TRUE(watcher.successes.empty());
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("transactions.damaged-", 0) != 0) continue;
    kept = true;
    EXPECT_EQ(engine::FileUtils::instance().readAll(entry.path().string()),
              "stand-in store 1\nnext\t4\nstandin.cut");
  }
  EXPECT_TRUE(kept);
  // The store carries on with the next purchase.
  store.purchase(kPack);
  ASSERT_TRUE(store.waitUntilIdle(10s));
  EXPECT_EQ(watcher.successes.size(), 1u);
}

}  // namespace

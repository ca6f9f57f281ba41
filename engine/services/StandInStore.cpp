#include "engine/services/StandInStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"

namespace engine {

namespace {

constexpr const char* kHeader = "stand-in store 1";

// Without a folder, ids stay unique across the stores of one process.
std::atomic<long long> gMemorySequence{1};

// What sets this store's ids apart from those of any other folder, even one made by a run of the
// same fake clock and seed over the same game data: the real time and the process, not the
// game's clock or random source, which a scripted run fixes (and whose draws it replays).
std::string freshTag() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const unsigned long long nanoseconds = static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  char text[40] = {};
  std::snprintf(text, sizeof text, "%llx-%x", nanoseconds, static_cast<unsigned>(::getpid()));
  return text;
}

const std::string& processTag() {
  static const std::string tag = freshTag();
  return tag;
}

// The rename is on the disk only once the folder's entry is: without this a power cut could
// bring the old file back.
bool syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream parts(line);
  std::string field;
  while (std::getline(parts, field, '\t')) out.push_back(field);
  return out;
}

}  // namespace

StandInStore::~StandInStore() {
  stop();
}

void StandInStore::setFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = folder;
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::string StandInStore::folder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return folder_;
}

void StandInStore::setAutoComplete(bool on, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  autoComplete_ = on;
  delay_ = delay;
}

void StandInStore::completeWaiting() {
  std::vector<Product> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting.swap(waiting_);
  }
  for (Product& product : waiting) {
    workers_.start([this, product = std::move(product)] { answer(product, {}); });
  }
}

bool StandInStore::start(const std::vector<Product>& /*products*/, InAppPurchaseListener& reports) {
  record("start");
  bool ready = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_ = &reports;
    stopping_ = false;
    if (!folder_.empty()) {
      ready = FileUtils::instance().createDirectory(folder_);
      if (!ready) log("StandInStore: cannot make the folder %s", folder_.c_str());
      load();
    }
  }
  // A store hands over what the game has not finished every time it starts.
  for (const Product& product : unfinished()) {
    reportLater([product](InAppPurchaseListener& l) { l.onSuccess(product); });
  }
  return ready;
}

void StandInStore::purchase(const Product& product) {
  record("purchase " + product.name);
  std::chrono::milliseconds delay{0};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!autoComplete_) {
      waiting_.push_back(product);
      return;
    }
    delay = delay_;
  }
  workers_.start([this, product, delay] { answer(product, delay); });
}

void StandInStore::answer(Product product, std::chrono::milliseconds delay) {
  {
    std::unique_lock<std::mutex> wait(mutex_);
    if (wake_.wait_for(wait, delay, [this] { return stopping_; })) return;
  }
  if (product.identifier.empty()) {
    deliver([&product](InAppPurchaseListener& l) { l.onFailure(product, "unknown product"); });
    return;
  }
  bool stored = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool memory = folder_.empty();
    const long long sequence = memory ? gMemorySequence++ : next_++;
    if (!memory && tag_.empty()) tag_ = freshTag();
    product.transaction =
        "standin." + (memory ? processTag() : tag_) + "." + std::to_string(sequence);
    transactions_.push_back(product);
    stored = save();
    if (!stored) {
      transactions_.pop_back();
      log("StandInStore: cannot keep the transaction of %s in %s", product.name.c_str(),
          folder_.c_str());
    }
  }
  if (!stored) {
    deliver([&product](InAppPurchaseListener& l) {
      l.onFailure(product, "the store cannot keep the transaction");
    });
    return;
  }
  deliver([&product](InAppPurchaseListener& l) { l.onSuccess(product); });
}

void StandInStore::finish(const std::string& transaction) {
  record("finish " + transaction);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = transactions_.begin(); it != transactions_.end(); ++it) {
    if (it->transaction != transaction) continue;
    transactions_.erase(it);
    // Should this fail the transaction comes back at the next start and is finished again.
    if (!save()) log("StandInStore: cannot forget the transaction %s", transaction.c_str());
    return;
  }
}

void StandInStore::redeliver() {
  record("redeliver");
  for (const Product& product : unfinished()) {
    reportLater([product](InAppPurchaseListener& l) { l.onSuccess(product); });
  }
}

void StandInStore::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  workers_.joinAll();
}

std::vector<Product> StandInStore::unfinished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return transactions_;
}

bool StandInStore::waitUntilIdle(std::chrono::milliseconds timeout) {
  return workers_.waitUntilIdle(timeout);
}

std::vector<std::string> StandInStore::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.entries();
}

void StandInStore::record(std::string call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.add(std::move(call));
}

std::string StandInStore::fileText() const {
  std::string text =
      std::string(kHeader) + "\nstore\t" + tag_ + "\nnext\t" + std::to_string(next_) + "\n";
  for (const Product& p : transactions_) {
    text += p.transaction + "\t" + p.name + "\t" + p.identifier + "\t" + p.price + "\n";
  }
  return text + "end\n";
}

void StandInStore::load() {
  FileUtils& files = FileUtils::instance();
  const std::string path = folder_ + kFileName;
  transactions_.clear();
  if (!files.exists(path)) {
    tag_ = freshTag();
    return;
  }
  std::istringstream lines(files.readAll(path));
  std::string line;
  std::vector<Product> read;
  long long next = 1;
  std::string tag;
  bool whole = std::getline(lines, line) && line == kHeader;
  bool ended = false;
  while (whole && !ended && std::getline(lines, line)) {
    const std::vector<std::string> f = fields(line);
    if (line == "end") {
      ended = true;
    } else if (f.size() == 2 && f[0] == "store") {
      tag = f[1];
    } else if (f.size() == 2 && f[0] == "next") {
      next = std::atoll(f[1].c_str());
    } else if (f.size() == 4 && !f[0].empty()) {
      read.push_back({f[1], f[2], f[3], f[0]});
    } else {
      whole = false;
    }
  }
  if (whole && ended && !tag.empty()) {
    transactions_ = std::move(read);
    next_ = std::max(next_, next);
    tag_ = tag;
    return;
  }
  tag_ = freshTag();
  // What it held is paid for: kept aside for a person to look at, and never written over.
  const std::string aside = path + ".damaged-" + std::to_string(WallClock::now());
  std::rename(path.c_str(), aside.c_str());
  log("StandInStore: %s does not read; kept as %s", path.c_str(), aside.c_str());
}

bool StandInStore::save() const {
  if (folder_.empty()) return true;
  return FileUtils::instance().writeAtomically(folder_ + kFileName, fileText()) &&
         syncFolder(folder_);
}

void StandInStore::deliver(const std::function<void(InAppPurchaseListener&)>& fn) {
  InAppPurchaseListener* reports = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    reports = reports_;
  }
  // Not under the lock: a listener may finish a transaction from inside its report.
  if (reports != nullptr) fn(*reports);
}

void StandInStore::reportLater(std::function<void(InAppPurchaseListener&)> fn) {
  workers_.start([this, fn = std::move(fn)] { deliver(fn); });
}

}  // namespace engine

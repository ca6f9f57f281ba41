/*
 * Answers purchases from a product list parsed out of a configuration file. purchase picks the
 * outcome at once, then reportFromWorker waits out the delay on a worker and calls report, which
 * runs the listener under listenerMutex_. The other state is guarded by mutex_, which is not held
 * while the listener runs, so a listener may call purchase again from inside a report. shutdown
 * wakes the waiting workers, which then end without reporting.
 */
#include "engine/services/PurchasePlugin.h"

#include <sstream>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Includes the carriage return, which getline leaves at the end of a line with Windows endings.
// Text of blanks only gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Parses "name,identifier,price" lines; a line without a name or an identifier is skipped.
std::vector<Product> parseProducts(const std::string& text, const std::string& source) {
  std::vector<Product> products;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Without a '#' find returns npos and substr keeps the whole line.
    const std::string content = trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream parts(content);
    std::string field;
    while (std::getline(parts, field, ',')) fields.push_back(trimmed(field));
    // "coin1,id1" and "coin1,id1," both give two fields and an empty price. A price written with a
    // comma, as in "coin1,id1,1,99", gives four fields and the line is skipped.
    if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty()) {
      log("PurchasePlugin: %s line %d is not \"name,identifier,price\"", source.c_str(), number);
      continue;
    }
    products.push_back({fields[0], fields[1], fields.size() > 2 ? fields[2] : std::string()});
  }
  return products;
}

}  // namespace

PurchasePlugin& PurchasePlugin::instance() {
  static PurchasePlugin plugin;
  return plugin;
}

PurchasePlugin::~PurchasePlugin() {
  shutdown();
}

bool PurchasePlugin::init() {
  return initFromFile(kDefaultConfig);
}

// The new list replaces the old one even when the file is missing, so a failed reload leaves no
// products. Reading and parsing happen before mutex_ is taken, and record must also stay outside
// it because it locks the same non-recursive mutex.
bool PurchasePlugin::initFromFile(const std::string& path) {
  record("init");
  const std::string full = FileUtils::instance().fullPathFor(path);
  std::vector<Product> products;
  if (full.empty()) {
    log("PurchasePlugin: no configuration %s", path.c_str());
  } else {
    products = parseProducts(FileUtils::instance().readAll(full), full);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  products_ = std::move(products);
  return !products_.empty();
}

// With duplicate names the first line in the file wins. The result is a copy, so it stays valid
// when the list is reloaded.
std::optional<Product> PurchasePlugin::productNamed(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Product& product : products_) {
    if (product.name == name) return product;
  }
  return std::nullopt;
}

void PurchasePlugin::setListener(InAppPurchaseListener* listener) {
  record("setListener");
  // Waits for a report in progress, so the old listener is never called after this returns.
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  listener_ = listener;
}

InAppPurchaseListener* PurchasePlugin::listener() const {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  return listener_;
}

void PurchasePlugin::enableUserSideVerification() {
  record("enableUserSideVerification");
  std::lock_guard<std::mutex> lock(mutex_);
  userSideVerification_ = true;
}

void PurchasePlugin::purchase(const std::string& name) {
  record("purchase " + name);
  std::chrono::milliseconds delay{0};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With auto-completion off the call is only recorded, and the outcome is left to report or
    // reportFromWorker.
    if (!autoComplete_) return;
    delay = delay_;
  }
  // Called after the block above has released mutex_, since productNamed locks it again.
  const std::optional<Product> product = productNamed(name);
  if (product) {
    reportFromWorker([p = *product](InAppPurchaseListener& l) { l.onSuccess(p); }, delay);
  } else {
    reportFromWorker([p = Product{name, "", ""}](
                         InAppPurchaseListener& l) { l.onFailure(p, "unknown product"); },
                     delay);
  }
}

void PurchasePlugin::setAutoComplete(bool on, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  autoComplete_ = on;
  delay_ = delay;
}

// The lock is held for the whole of fn, and being recursive it lets the listener call setListener
// from inside its own report.
bool PurchasePlugin::report(const std::function<void(InAppPurchaseListener&)>& fn) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  if (!listener_ || !fn) return false;
  fn(*listener_);
  return true;
}

void PurchasePlugin::reportFromWorker(std::function<void(InAppPurchaseListener&)> fn,
                                      std::chrono::milliseconds delay) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A flag left set by an earlier shutdown would cancel this report at once.
    stopping_ = false;
  }
  workers_.start([this, fn = std::move(fn), delay] {
    bool cancelled = false;
    {
      std::unique_lock<std::mutex> wait(mutex_);
      // Returns true as soon as stopping_ is set and false once the delay has passed; the
      // predicate keeps a spurious wake-up from ending the wait early.
      cancelled = wake_.wait_for(wait, delay, [this] { return stopping_; });
    }
    if (!cancelled) report(fn);
  });
}

bool PurchasePlugin::waitUntilIdle(std::chrono::milliseconds timeout) {
  return workers_.waitUntilIdle(timeout);
}

void PurchasePlugin::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under mutex_, so a worker cannot miss the wake-up between testing the flag and going to
    // sleep. The lock is released before the join, because a waking worker needs it to leave its
    // wait.
    stopping_ = true;
  }
  wake_.notify_all();
  workers_.joinAll();
}

void PurchasePlugin::reset() {
  // Comes first, so the workers are joined before the listener and settings they use are cleared.
  shutdown();
  {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
    listener_ = nullptr;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  products_.clear();
  userSideVerification_ = false;
  autoComplete_ = true;
  delay_ = std::chrono::milliseconds(500);
  calls_.clear();
}

std::vector<std::string> PurchasePlugin::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.entries();
}

void PurchasePlugin::record(const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.add(call);
}

}  // namespace engine

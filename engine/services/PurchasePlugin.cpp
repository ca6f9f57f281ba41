#include "engine/services/PurchasePlugin.h"

#include <sstream>
#include <utility>

#include "engine/core/MainThreadQueue.h"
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
    const std::string content = trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream parts(content);
    std::string field;
    while (std::getline(parts, field, ',')) fields.push_back(trimmed(field));
    if (fields.size() < 2 || fields.size() > 3 || fields[0].empty() || fields[1].empty()) {
      log("PurchasePlugin: %s line %d is not \"name,identifier,price\"", source.c_str(), number);
      continue;
    }
    products.push_back(
        {fields[0], fields[1], fields.size() > 2 ? fields[2] : std::string(), std::string()});
  }
  return products;
}

// Until a host installs its store: nothing can be bought, and nothing was.
class NeutralStore final : public StoreBackend {
 public:
  bool start(const std::vector<Product>& /*products*/, InAppPurchaseListener& reports) override {
    reports_ = &reports;
    return false;
  }
  void purchase(const Product& product) override {
    log("PurchasePlugin: no store to buy %s from", product.name.c_str());
    InAppPurchaseListener* reports = reports_;
    if (reports == nullptr) return;
    postToMain([reports, product] { reports->onFailure(product, "no store"); });
  }
  void finish(const std::string& /*transaction*/) override {}
  void redeliver() override {}
  void stop() override {}

 private:
  InAppPurchaseListener* reports_ = nullptr;
};

NeutralStore& neutralStore() {
  // Never destroyed: a report posted to the main thread may still name it at process exit.
  static NeutralStore* store = new NeutralStore();
  return *store;
}

}  // namespace

// Every report of the store passes here: the answer to the purchase in flight ends it, then the
// listener gets the report under the plugin's lock.
class PurchasePlugin::Relay final : public InAppPurchaseListener {
 public:
  explicit Relay(PurchasePlugin& plugin) : plugin_(plugin) {}

  void onInitialized(bool ok) override {
    plugin_.report([ok](InAppPurchaseListener& l) { l.onInitialized(ok); });
  }
  void onSuccess(const Product& product) override {
    plugin_.answered(product);
    plugin_.report([&product](InAppPurchaseListener& l) { l.onSuccess(product); });
  }
  void onFailure(const Product& product, const std::string& message) override {
    plugin_.answered(product);
    plugin_.report([&](InAppPurchaseListener& l) { l.onFailure(product, message); });
  }
  void onCancelled(const Product& product) override {
    plugin_.answered(product);
    plugin_.report([&product](InAppPurchaseListener& l) { l.onCancelled(product); });
  }
  void onRestored(const Product& product) override {
    plugin_.report([&product](InAppPurchaseListener& l) { l.onRestored(product); });
  }
  void onProductRequestSuccess(const std::vector<Product>& products) override {
    plugin_.report([&products](InAppPurchaseListener& l) { l.onProductRequestSuccess(products); });
  }
  void onProductRequestFailure(const std::string& message) override {
    plugin_.report([&message](InAppPurchaseListener& l) { l.onProductRequestFailure(message); });
  }
  void onRestoreComplete(bool ok, const std::string& message) override {
    plugin_.report([&](InAppPurchaseListener& l) { l.onRestoreComplete(ok, message); });
  }

 private:
  PurchasePlugin& plugin_;
};

PurchasePlugin& PurchasePlugin::instance() {
  static PurchasePlugin plugin;
  return plugin;
}

PurchasePlugin::PurchasePlugin() : relay_(std::make_unique<Relay>(*this)) {}

PurchasePlugin::~PurchasePlugin() {
  shutdown();
}

void PurchasePlugin::setBackend(StoreBackend* backend) {
  store().stop();
  std::lock_guard<std::mutex> lock(mutex_);
  backend_ = backend;
  started_ = false;
  pending_.reset();
}

StoreBackend* PurchasePlugin::backend() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return backend_;
}

StoreBackend& PurchasePlugin::store() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (backend_ != nullptr) return *backend_;
  return neutralStore();
}

bool PurchasePlugin::init() {
  return initFromFile(kDefaultConfig);
}

bool PurchasePlugin::initFromFile(const std::string& path) {
  const std::string full = FileUtils::instance().fullPathFor(path);
  std::vector<Product> products;
  if (full.empty()) {
    log("PurchasePlugin: no configuration %s", path.c_str());
  } else {
    products = parseProducts(FileUtils::instance().readAll(full), full);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    products_ = products;
    started_ = true;
  }
  const bool reached = store().start(products, *relay_);
  return reached && !products.empty();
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
  // Waits for a report in progress, so the old listener is never called after this returns.
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  listener_ = listener;
}

InAppPurchaseListener* PurchasePlugin::listener() const {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  return listener_;
}

void PurchasePlugin::enableUserSideVerification() {
  std::lock_guard<std::mutex> lock(mutex_);
  userSideVerification_ = true;
}

bool PurchasePlugin::purchase(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
      log("PurchasePlugin: %s asked for before the store was started", name.c_str());
      return false;
    }
    // The store's own sheet is up for the first one: a second tap must not buy a second pack.
    if (pending_) return false;
    pending_ = name;
  }
  store().purchase(productNamed(name).value_or(Product{name, "", "", ""}));
  return true;
}

bool PurchasePlugin::purchasePending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.has_value();
}

void PurchasePlugin::answered(const Product& product) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pending_ && *pending_ == product.name) pending_.reset();
}

void PurchasePlugin::finish(const std::string& transaction) {
  if (transaction.empty()) return;
  store().finish(transaction);
}

void PurchasePlugin::redeliver() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return;
  }
  store().redeliver();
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
  store().stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    started_ = false;
    pending_.reset();
  }
  wake_.notify_all();
  workers_.joinAll();
}

void PurchasePlugin::reset() {
  shutdown();
  {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
    listener_ = nullptr;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  backend_ = nullptr;
  products_.clear();
  userSideVerification_ = false;
}

}  // namespace engine

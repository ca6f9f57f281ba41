#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// State of one transfer, which curl passes back to onBody and onProgress as their user pointer.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never exceeds the limit: with a limit of 100 and 90
  // held, 10 more bytes fit and 11 end the transfer.
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// A non-zero result makes curl abort. curl also calls this while no data arrives, so a stalled
// transfer notices shutdown too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<Transfer*>(user);
  return transfer->stopping->load() ? 1 : 0;
}

void initialiseCurlOnce() {
  // curl's global set-up is not thread-safe; the main thread does it before any worker runs.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

}  // namespace

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

// The queue must outlive the client, whose workers post to it until they are joined.
HttpClient::HttpClient() {
  MainThreadQueue::instance();
}

HttpClient::~HttpClient() {
  shutdown();
}

HttpClient::RequestId HttpClient::send(HttpRequest request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const RequestId id = nextId_++;
  // Filed before the worker starts, so even an instant answer finds it. A request without a
  // callback still runs, and complete then ignores its answer.
  if (request.callback) callbacks_[id] = std::move(request.callback);
  if (standIn_) {
    waiting_.push_back({id, request.url});
    return id;
  }
  initialiseCurlOnce();
  // An earlier shutdown left this set, and the new transfer would abort at its first progress
  // call.
  stopping_ = false;
  // The worker gets the address and the limits only: the callback stays on the main thread.
  workers_.start([this, id, url = std::move(request.url), settings = settings_] {
    deliver(id, perform(url, settings, &stopping_));
  });
  return id;
}

// Runs on a worker and blocks until the transfer ends. Failures are reported in the response's
// error text.
HttpResponse HttpClient::perform(const std::string& url, const Settings& settings,
                                 const std::atomic<bool>* stopping) {
  HttpResponse response;
  response.url = url;
  CurlHandle curl(curl_easy_init());
  if (!curl) {
    response.error = "cannot create a transfer";
    return response;
  }
  Transfer transfer;
  transfer.limit = settings.maxBodyBytes;
  transfer.stopping = stopping;
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for timeouts, which does not work reliably with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have a protocol list of their own, so the limit above has to be repeated for them.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  // Refuses early when the server announces too large a size; onBody catches bodies whose size is
  // not known in advance.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default, and without them onProgress would never see the stop flag.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  const std::string agent = Platform::current().applicationName();
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());

  const CURLcode result = curl_easy_perform(h);
  // Read before the result is checked, so a transfer that broke off after the headers still
  // reports its status.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.statusCode);
  if (result != CURLE_OK) {
    // The stop in onBody reaches us as a plain write error, so tooLarge is what tells it from
    // other failures.
    response.error = transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED
                         ? "body larger than the limit"
                         : (errorText[0] ? errorText : curl_easy_strerror(result));
    // A cut-off body is not the server's answer; the caller gets nothing half-done.
    response.body.clear();
    return response;
  }
  response.body = std::move(transfer.body);
  // A 404, for example, is a completed transfer: it counts as failed but keeps its body for the
  // caller.
  response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
  if (!response.succeeded) response.error = "HTTP status " + std::to_string(response.statusCode);
  return response;
}

void HttpClient::deliver(RequestId id, HttpResponse response) {
  postToMain([this, id, response = std::move(response)] { complete(id, response); });
}

void HttpClient::complete(RequestId id, const HttpResponse& response) {
  Callback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = callbacks_.find(id);
    // Nothing is filed when the request had no callback or shutdown dropped it. Erasing the entry
    // below makes a callback run at most once.
    if (found == callbacks_.end()) return;
    callback = std::move(found->second);
    callbacks_.erase(found);
  }
  // Called without the lock, so that it may send again or shut the client down.
  callback(*this, response);
}

void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.connectTimeout = connect;
  settings_.totalTimeout = total;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.maxBodyBytes = bytes;
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
  return workers_.waitUntilIdle(timeout);
}

std::size_t HttpClient::inFlight() const {
  return workers_.running();
}

void HttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Raised before the join, so running transfers abort at their next progress call instead of
    // holding it up until their timeout.
    stopping_ = true;
    waiting_.clear();
  }
  workers_.joinAll();
  // The answers the workers posted find no callback any more. Each dropped callback goes here,
  // on the calling main thread and outside the lock, with what it holds: a sprite kept alive for
  // its download is released now rather than never.
  std::map<RequestId, Callback> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(callbacks_);
  }
}

// nextId_ keeps counting, so an answer posted before the reset cannot match a later request.
void HttpClient::reset() {
  shutdown();
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = Settings{};
  standIn_ = false;
}

void HttpClient::setStandIn(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  standIn_ = on;
}

std::vector<HttpClient::Pending> HttpClient::pendingRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returned as a copy, so the caller can loop over it while answer removes entries.
  return waiting_;
}

bool HttpClient::answer(RequestId id, bool succeeded, const std::string& body, long statusCode) {
  Pending request;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = waiting_.begin();
    while (it != waiting_.end() && it->id != id) ++it;
    if (it == waiting_.end()) return false;
    request = *it;
    waiting_.erase(it);
  }
  HttpResponse response;
  response.url = request.url;
  response.succeeded = succeeded;
  // A negative status picks a default, 200 or 500; a given one is passed on as it is and does not
  // alter succeeded.
  response.statusCode = statusCode >= 0 ? statusCode : (succeeded ? 200 : 500);
  response.body = body;
  if (!succeeded) response.error = "answered as a failure";
  deliver(id, std::move(response));
  return true;
}

}  // namespace engine

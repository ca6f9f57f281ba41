#pragma once
// The process's HTTP client (GET only) on libcurl. Each request runs on its own
// worker thread and its response comes back on the main thread, through the
// main-thread queue, in a later frame; the callback is never called from inside
// send(). The engine owns the single instance for the life of the process; call
// it from the main thread.
//
// Success means a complete transfer with a 2xx status. Bodies are capped and
// every transfer has a time limit, so a broken or hostile server can neither
// exhaust memory nor hold a request forever. Only http and https are spoken.
//
// Stand-in mode (tests): nothing goes on the network; requests wait in a list
// until the test answers them, and each answer is delivered in the next frame.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/WorkerThreads.h"

namespace engine {

class HttpClient;

struct HttpResponse {
  bool succeeded = false;
  long statusCode = 0;  // 0 when no HTTP status arrived
  std::string body;     // what arrived, possibly empty; empty when the body was too large
  std::string error;    // why it failed; empty on success
  std::string url;
};

struct HttpRequest {
  std::string url;
  // Runs on the main thread in a later frame; holds whatever the caller put in it, nothing else.
  // It never leaves the main thread: it is destroyed there after its call, or by the shutdown
  // that drops it, so what it holds (a reference to a node, say) goes with it.
  std::function<void(HttpClient&, const HttpResponse&)> callback;
};

class HttpClient {
 public:
  using RequestId = std::uint64_t;
  struct Pending {
    RequestId id;
    std::string url;
  };

  static HttpClient& instance();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the GET at once; the callback runs on the main thread in a later frame, also on
  // failure. Returns the request's id.
  RequestId send(HttpRequest request);

  // Limits for later requests: connection set-up, and the whole transfer.
  void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
  // Largest body accepted (bytes); a larger one fails the request.
  void setMaxBodyBytes(std::size_t bytes);

  // Blocks until every worker has finished and posted its response, or the timeout passed;
  // true when none is left running.
  bool waitUntilIdle(std::chrono::milliseconds timeout);
  std::size_t inFlight() const;
  // Main thread. Aborts running transfers, waits for their threads, and drops every response not
  // yet delivered, also those already waiting for the next frame; the callbacks of the dropped
  // requests are destroyed before it returns, never called.
  void shutdown();
  // Shuts down, then back to the state of a new process: the default limits, stand-in mode off.
  // For tests that share a process.
  void reset();

  // --- stand-in mode --------------------------------------------------------
  // On: later requests wait for answer(); off: they go to the network again.
  void setStandIn(bool on);
  // The requests waiting for an answer, in the order they were sent.
  std::vector<Pending> pendingRequests() const;
  // Answers one waiting request; the response is delivered in the next frame. False when no
  // such request waits.
  bool answer(RequestId id, bool succeeded, const std::string& body, long statusCode = -1);

 private:
  HttpClient();
  struct Settings {
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{30000};
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
  };
  using Callback = std::function<void(HttpClient&, const HttpResponse&)>;
  // Hands the response to the main thread, where complete() runs it.
  void deliver(RequestId id, HttpResponse response);
  // Main thread: calls and destroys the request's callback; nothing when a shutdown dropped it.
  void complete(RequestId id, const HttpResponse& response);
  static HttpResponse perform(const std::string& url, const Settings& settings,
                              const std::atomic<bool>* stopping);

  mutable std::mutex mutex_;
  Settings settings_;
  std::atomic<bool> stopping_{false};
  bool standIn_ = false;
  RequestId nextId_ = 1;
  std::vector<Pending> waiting_;
  // The callbacks of the requests not yet delivered, by id; only the main thread adds, calls or
  // destroys them.
  std::map<RequestId, Callback> callbacks_;
  // Last: destroyed first, so no worker outlives the state it uses.
  WorkerThreads workers_;
};

}  // namespace engine

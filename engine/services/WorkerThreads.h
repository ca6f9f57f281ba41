#pragma once
// The one-shot worker threads of a service (HTTP transfers, purchase reports):
// each start() runs a function on a thread of its own. Finished threads are
// joined on the next start or wait, the rest by joinAll. Owned by the service,
// which makes its functions return soon before it joins them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThreads {
 public:
  WorkerThreads() = default;
  // Joins every thread still there.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Runs fn on a new thread, now. Thread-safe.
  void start(std::function<void()> fn);
  // Blocks until no function runs, or the timeout passed; true when none is left running.
  bool waitUntilIdle(std::chrono::milliseconds timeout);
  // Functions started and not yet returned.
  std::size_t running() const;
  // Waits for every thread started so far; the caller has told their functions to stop.
  void joinAll();

 private:
  struct Worker {
    std::thread thread;
    bool done = false;
  };
  // Called under mutex_.
  void joinFinished();

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::list<Worker> workers_;
  std::size_t running_ = 0;
};

}  // namespace engine

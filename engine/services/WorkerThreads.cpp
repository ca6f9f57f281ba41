#include "engine/services/WorkerThreads.h"

#include <utility>

namespace engine {

WorkerThreads::~WorkerThreads() {
  joinAll();
}

void WorkerThreads::start(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  joinFinished();
  workers_.emplace_back();
  // A list, so the address stays valid while other workers come and go.
  Worker* worker = &workers_.back();
  ++running_;
  worker->thread = std::thread([this, worker, fn = std::move(fn)] {
    fn();
    std::lock_guard<std::mutex> done(mutex_);
    worker->done = true;
    --running_;
    idle_.notify_all();
  });
}

bool WorkerThreads::waitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool idle = idle_.wait_for(lock, timeout, [this] { return running_ == 0; });
  joinFinished();
  return idle;
}

std::size_t WorkerThreads::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void WorkerThreads::joinAll() {
  std::list<Worker> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
  }
  // Outside the lock: the threads take it once more to say they are done.
  for (Worker& worker : workers) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

void WorkerThreads::joinFinished() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    if (it->thread.joinable()) it->thread.join();
    it = workers_.erase(it);
  }
}

}  // namespace engine

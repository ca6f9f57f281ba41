/*
 * Posted functions collect under a mutex, and runPending takes them out as one batch and runs them
 * unlocked.
 */
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
  runPending({});
}

void MainThreadQueue::runPending(const std::function<void()>& afterEach) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the swap needs the lock; a function in the batch can call post without deadlock, and
    // its post lands in the emptied queue_.
    batch.swap(queue_);
  }
  for (auto& fn : batch) {
    if (!fn) continue;
    fn();
    if (afterEach) afterEach();
  }
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void postToMain(std::function<void()> fn) {
  MainThreadQueue::instance().post(std::move(fn));
}

}  // namespace engine

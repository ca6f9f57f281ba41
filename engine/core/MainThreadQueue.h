#pragma once
// Hands work from any thread to the main thread. The frame loop runs what
// was posted at its fixed place (after measuring dt, before input), in the
// order each function was posted.

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
 public:
  static MainThreadQueue& instance();
  // Thread-safe; fn runs on the main thread in the next frame that runs.
  void post(std::function<void()> fn);
  // Runs the functions posted before this call, FIFO; later posts wait for the next frame.
  void runPending();
  // The same, with afterEach run after every function (the director's safe point).
  void runPending(const std::function<void()>& afterEach);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

// Shorthand for MainThreadQueue::instance().post(fn).
void postToMain(std::function<void()> fn);

}  // namespace engine

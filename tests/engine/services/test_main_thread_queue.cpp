// Posting to the main thread from several threads at once: nothing lost, each thread's order
// kept, everything run on the thread that drains the queue, and later posts left for the next
// frame.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace {

using engine::MainThreadQueue;

// Eight threads post 2000 functions each, 16000 in all. Each function notes its number in the list
// of its thread, so a lost, doubled or reordered post shows up as a wrong size or value.
TEST(MainThreadQueueThreads, ManyThreadsLoseNothingAndKeepTheirOwnOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  MainThreadQueue& queue = MainThreadQueue::instance();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Filled without a lock, because the posted functions run only inside runPending on this thread;
  // offThread would reveal a breach of that.
  std::array<std::vector<int>, kThreads> seen;
  std::atomic<int> offThread{0};
  // Holds the posters back until all threads exist, so that their posts really overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        engine::postToMain([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offThread;
          seen[t].push_back(i);
        });
      }
    });
  }
  go = true;
  // Drain while the posters run, as frames would.
  for (int frame = 0; frame < 50; ++frame) queue.runPending();
  // Joining comes before the last drain: after it no new post can arrive, so one more run must
  // empty the queue.
  for (std::thread& poster : posters) poster.join();
  queue.runPending();

  EXPECT_EQ(queue.size(), 0u);
  EXPECT_EQ(offThread.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    // Stops the test on a wrong size, which keeps the index below in range.
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST(MainThreadQueueThreads, APostFromARunningFunctionWaitsForTheNextFrame) {
  MainThreadQueue& queue = MainThreadQueue::instance();
  std::vector<int> order;
  // The inner post happens while the queue is being drained. The first run gives 1, 2 and leaves
  // one entry; the second adds 3. A function that reposts itself therefore cannot keep a frame
  // from ending.
  engine::postToMain([&] {
    order.push_back(1);
    engine::postToMain([&] { order.push_back(3); });
  });
  engine::postToMain([&] { order.push_back(2); });

  queue.runPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.size(), 1u);
  queue.runPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueThreads, AWorkerPostBeforeTheFrameRunsInThatFrame) {
  MainThreadQueue& queue = MainThreadQueue::instance();
  bool ran = false;
  std::thread worker([&] { engine::postToMain([&] { ran = true; }); });
  // Without the join the frame could run before the worker has posted. The flag needs no atomic,
  // as it is read and written on the main thread only.
  worker.join();
  EXPECT_FALSE(ran) << "posting never runs the function itself";
  queue.runPending();
  EXPECT_TRUE(ran);
}

}  // namespace

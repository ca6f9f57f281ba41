#pragma once
// Timers of reference-counted targets (the nodes), owned by the director and
// run at step 4 of every frame, after the actions. Timers are keyed by
// (target, key); they run in the order they were registered. The scheduler
// never retains a target between frames: a node's cleanup or destructor
// unregisters it, and the target is retained only for the length of its own
// callback.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Registers fn for (target, key); interval 0 means every frame. An existing key keeps its
  // callback and accumulated time and takes only the new interval. A paused timer waits for
  // resumeTarget before it counts.
  void schedule(Ref* target, const std::string& key, Callback fn, float interval, bool paused);
  // No-op when not scheduled; safe from inside any callback, the timer's own included.
  void unschedule(Ref* target, const std::string& key);
  void unscheduleAllForTarget(Ref* target);
  void unscheduleAll();
  bool isScheduled(const Ref* target, const std::string& key) const;
  // Interval of the key (0 for every frame); negative when not scheduled.
  float interval(const Ref* target, const std::string& key) const;
  // Paused timers keep their accumulated time and do not count.
  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  // Opens a frame (the director calls it first thing in each step). A timer that starts counting
  // from here to the end of this frame's update, scheduled or its node entering, skips this
  // frame's dt: that time passed before it started.
  void beginFrame();
  // Advances every unpaused timer by dt and calls the due ones, at most once each; afterEach
  // runs after every callback (the director applies scene changes there). Timers registered
  // during the update start counting in the next one.
  void update(float dt, const std::function<void()>& afterEach = {});
  // Number of live timers (every target).
  std::size_t size() const;
  // The engine's clock: the sum of every dt the updates were given, in seconds. It stands still
  // while the loop is stopped, so input timed by it never sees the pause as a slow move.
  double elapsed() const { return elapsed_; }

 private:
  struct Timer;
  Timer* find(const Ref* target, const std::string& key) const;
  void compact();

  // The serial of the frame a timer started counting in, or 0 when it started between frames.
  std::uint64_t startingFrame() const;

  std::vector<std::unique_ptr<Timer>> timers_;
  bool updating_ = false;
  std::uint64_t frame_ = 0;
  bool frameOpen_ = false;
  double elapsed_ = 0;
};

}  // namespace engine

/*
 * Runs timers identified by target and key together, with beginFrame() opening a frame and the
 * outermost update() closing it. Removal marks the entry, and compact() erases it once no update
 * is walking the list. An interval timer scheduled or resumed while the frame is open skips that
 * frame's dt, so time from before it started is not counted.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
  Ref* target = nullptr;
  std::string key;
  Callback fn;
  float interval = 0;
  // Double so that sixty steps of 1/60 s reach one second without float drift.
  double elapsed = 0;
  bool paused = false;
  bool removed = false;
  std::uint64_t startFrame = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::find(const Ref* target, const std::string& key) const {
  for (const auto& timer : timers_) {
    if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
  }
  return nullptr;
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback fn, float interval,
                         bool paused) {
  if (target == nullptr) return;
  // A live timer with this key keeps its callback, elapsed time and paused state; the new fn and
  // paused arguments are ignored and just the interval changes.
  if (Timer* existing = find(target, key)) {
    existing->interval = std::max(interval, 0.0f);
    return;
  }
  if (!fn) return;
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->key = key;
  timer->fn = std::move(fn);
  timer->interval = std::max(interval, 0.0f);
  timer->paused = paused;
  if (!paused) timer->startFrame = startingFrame();
  timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
  if (Timer* timer = find(target, key)) {
    timer->removed = true;
    compact();
  }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  for (auto& timer : timers_) {
    if (timer->target == target) timer->removed = true;
  }
  compact();
}

void Scheduler::unscheduleAll() {
  for (auto& timer : timers_) timer->removed = true;
  compact();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
  return find(target, key) != nullptr;
}

float Scheduler::interval(const Ref* target, const std::string& key) const {
  const Timer* timer = find(target, key);
  return timer ? timer->interval : -1.0f;
}

void Scheduler::pauseTarget(Ref* target) {
  for (auto& timer : timers_) {
    if (timer->target == target) timer->paused = true;
  }
}

void Scheduler::resumeTarget(Ref* target) {
  for (auto& timer : timers_) {
    if (timer->target != target || !timer->paused) continue;
    timer->paused = false;
    timer->startFrame = startingFrame();
  }
}

void Scheduler::beginFrame() {
  ++frame_;
  frameOpen_ = true;
}

std::uint64_t Scheduler::startingFrame() const {
  return frameOpen_ ? frame_ : 0;
}

void Scheduler::compact() {
  // Erasing while an update walks the list would move timers under its feet.
  if (updating_) return;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                timers_.end());
}

void Scheduler::update(float dt, const std::function<void()>& afterEach) {
  // A callback may call update() again; the inner call leaves the flags and the erasing to the
  // outer one, which is still walking the list.
  const bool outer = !updating_;
  if (outer) elapsed_ += dt;
  updating_ = true;
  // Timers added by a callback land past this count and wait for a later pass; Timer pointers stay
  // valid when the vector grows because it holds unique_ptrs.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Timer* timer = timers_[i].get();
    if (timer->removed || timer->paused) continue;
    float argument = dt;
    if (timer->interval > 0) {
      if (timer->startFrame != 0 && timer->startFrame == frame_) continue;
      // With an interval of 0.1, a dt of 0.25 calls fn once with 0.25 and leaves 0.15, so the
      // following frame calls it again even if its dt is tiny.
      timer->elapsed += dt;
      if (timer->elapsed < timer->interval) continue;
      argument = static_cast<float>(timer->elapsed);
      // The remainder stays, so the period does not drift; one call per frame at most.
      timer->elapsed -= timer->interval;
    }
    // The callback may drop the last other reference to the target; this one holds it until
    // afterEach has returned.
    RefPtr<Ref> keepAlive(timer->target);
    timer->fn(argument);
    if (afterEach) afterEach();
  }
  if (outer) {
    updating_ = false;
    frameOpen_ = false;
    compact();
  }
}

std::size_t Scheduler::size() const {
  return static_cast<std::size_t>(std::count_if(
      timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return !t->removed; }));
}

}  // namespace engine

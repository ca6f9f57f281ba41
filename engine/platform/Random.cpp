/*
 * Hands out 32-bit random numbers from the system generator or, in deterministic mode, from a
 * queue of chosen values and then a seeded sequence. One mutex-guarded state is shared by all
 * threads, so a seed fixes the sequence as a whole, not what each thread receives.
 */
#include "engine/platform/Random.h"

#include <cstdlib>
#include <deque>
#include <mutex>

namespace engine {

namespace {

struct RandomState {
  std::mutex mutex;
  bool deterministic = false;
  std::uint64_t state = 0;
  std::deque<std::uint32_t> queue;
  std::size_t drawn = 0;
};

RandomState& randomState() {
  static RandomState s;
  return s;
}

// splitmix64: tiny, well mixed, and the same on every platform, so a seed gives one sequence.
std::uint32_t nextDeterministic(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

// The caller must hold the mutex. Queued values are discarded, so choose a seed before queueing.
void switchToDeterministic(RandomState& s, std::uint32_t seed) {
  s.deterministic = true;
  s.state = seed;
  s.queue.clear();
  s.drawn = 0;
}

}  // namespace

// Draws are counted in both modes. A queued value leaves the seeded state untouched: after
// queueing 7 and 9, the third draw is the first number of the seed's sequence.
std::uint32_t Random::next() {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.drawn;
  if (!s.deterministic) return arc4random();
  if (!s.queue.empty()) {
    const std::uint32_t value = s.queue.front();
    s.queue.pop_front();
    return value;
  }
  return nextDeterministic(s.state);
}

// Queueing in real mode switches to seed 1 and restarts the draw count, even for an empty list; in
// deterministic mode the values join the end of the queue.
void Random::queue(std::initializer_list<std::uint32_t> values) {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.deterministic) switchToDeterministic(s, 1);
  s.queue.insert(s.queue.end(), values.begin(), values.end());
}

void Random::queue(std::uint32_t value) {
  // The braces select the list overload; a plain value would call this function again without end.
  queue({value});
}

void Random::useDeterministic(std::uint32_t seed) {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  switchToDeterministic(s, seed);
}

void Random::useReal() {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.deterministic = false;
  s.queue.clear();
  s.drawn = 0;
}

std::size_t Random::drawn() {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.drawn;
}

std::size_t Random::queued() {
  RandomState& s = randomState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.queue.size();
}

}  // namespace engine

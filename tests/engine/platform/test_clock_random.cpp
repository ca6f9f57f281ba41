/*
 * Checks a wall clock that can be real, shifted or faked, and a random source that can be real,
 * seeded or fed from a queue. Both are reached through static calls, so a change of mode or a draw
 * affects the calls after it. Tests of seeded draws record a sequence first, then set the same
 * seed again and compare, so they hold no generated values of their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"

using engine::Random;
using engine::WallClock;

namespace {

TEST(WallClock, RealByDefaultAndFollowsTime) {
  EXPECT_FALSE(WallClock::isFake());
  const std::time_t before = std::time(nullptr);
  const std::time_t now = WallClock::now();
  const std::time_t after = std::time(nullptr);
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(WallClock, SetAndAdvanceTheFakeClock) {
  struct Step {
    bool set;  // true: setFake(value); false: advance(value)
    std::time_t value;
    std::time_t expected;
  };
  // The rows share one clock, so an advance starts from the time the row before left: 1700002401 -
  // 401 = 1700002000. Setting 0 gives a fake time like the others, not a return to the real clock.
  const std::array<Step, 6> steps{{
      {true, 1700000000, 1700000000},
      {false, 1, 1700000001},
      {false, 2400, 1700002401},
      {false, -401, 1700002000},
      {true, 0, 0},
      {false, 86400, 86400},
  }};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expected);
    if (s.set) {
      WallClock::setFake(s.value);
    } else {
      WallClock::advance(s.value);
    }
    EXPECT_TRUE(WallClock::isFake());
    EXPECT_EQ(WallClock::now(), s.expected);
    EXPECT_EQ(WallClock::now(), s.expected) << "a fake clock does not move by itself";
  }
}

TEST(WallClock, AdvanceOnTheRealClockShiftsItAndUseRealClearsTheShift) {
  const std::time_t day = 86400;
  WallClock::advance(day);
  EXPECT_FALSE(WallClock::isFake());
  // If a second ticks over after now() is read and before time() is, the difference is day - 1,
  // hence the lower bound.
  const std::time_t shifted = WallClock::now() - std::time(nullptr);
  EXPECT_GE(shifted, day - 1);
  EXPECT_LE(shifted, day);

  // A shift that outlived useReal() would show below as a difference of about 86400.
  WallClock::setFake(100);
  WallClock::useReal();
  EXPECT_FALSE(WallClock::isFake());
  const std::time_t diff = WallClock::now() - std::time(nullptr);
  EXPECT_GE(diff, -1);
  EXPECT_LE(diff, 0);
}

std::vector<std::uint32_t> draw(std::size_t count) {
  std::vector<std::uint32_t> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(Random::next());
  return values;
}

TEST(Random, QueuedValuesComeFirstThenTheSeededSequence) {
  Random::useDeterministic(7);
  const std::vector<std::uint32_t> sequence = draw(5);

  Random::useDeterministic(7);
  EXPECT_EQ(Random::drawn(), 0u);
  Random::queue({10, 0, 4294967295u});
  Random::queue(3);
  EXPECT_EQ(Random::queued(), 4u);
  // Four queued values, then the seed's first two. drawn() counts both kinds, so it ends at 6.
  const std::vector<std::uint32_t> expected{10, 0, 4294967295u, 3, sequence[0], sequence[1]};
  EXPECT_EQ(draw(6), expected) << "queued values do not consume the sequence";
  EXPECT_EQ(Random::queued(), 0u);
  EXPECT_EQ(Random::drawn(), 6u);
}

TEST(Random, SeedsGiveRepeatableDistinctSequences) {
  Random::useDeterministic(1);
  const auto first = draw(8);
  Random::useDeterministic(1);
  EXPECT_EQ(draw(8), first);
  Random::useDeterministic(2);
  EXPECT_NE(draw(8), first);
  std::vector<std::uint32_t> sorted = first;
  // Sorting puts equal values side by side, where adjacent_find can see them.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << "a usable sequence does not repeat within a few draws";
}

TEST(Random, QueueOnTheRealSourceSwitchesToTheDefaultSeed) {
  Random::useDeterministic();
  const auto sequence = draw(1);
  Random::useReal();
  draw(3);
  EXPECT_EQ(Random::drawn(), 3u);
  // Queueing leaves the real source, so the count of 3 restarts at 0 and the draw after 42 is the
  // default seed's first value.
  Random::queue(42);
  EXPECT_EQ(Random::drawn(), 0u);
  EXPECT_EQ(draw(2), (std::vector<std::uint32_t>{42, sequence[0]}));
}

TEST(Random, SwitchingDropsTheQueueAndResetsTheCount) {
  Random::queue({1, 2, 3});
  Random::next();
  Random::useDeterministic(5);
  EXPECT_EQ(Random::queued(), 0u);
  EXPECT_EQ(Random::drawn(), 0u);
  Random::queue({1, 2});
  Random::useReal();
  EXPECT_EQ(Random::queued(), 0u);
  EXPECT_EQ(Random::drawn(), 0u);
}

}  // namespace

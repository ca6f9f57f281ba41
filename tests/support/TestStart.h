#pragma once
// Every test starts from the process-wide state of a new process, also when
// its executable runs many tests in one process (shuffled and repeated too):
// the test executables' main calls startOfTest before each test. The engine's
// singletons are put back here; state that belongs to tests (counters of
// test types) registers its own reset.

#include <functional>

namespace engine::testing {

// Runs reset at the start of every test from the next one on; main thread only.
void resetAtEveryTestStart(std::function<void()> reset);
// Puts the process-wide state back as a new process has it (the real wall clock and random
// source, the time zone the process started in, the settings store unread at its default place,
// no sounds, a fresh purchase plugin and HTTP client, no log sink and every level logged), then
// runs every registered reset in the order they were registered.
void startOfTest();

}  // namespace engine::testing

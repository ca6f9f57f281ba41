#include "engine/platform/WallClock.h"

#include <atomic>

namespace engine {

namespace {

// Atomics because worker threads (HTTP, texture loads) may read the clock while a test sets it.
std::atomic<bool> gFake{false};
std::atomic<std::time_t> gFakeTime{0};
std::atomic<std::time_t> gOffset{0};

}  // namespace

std::time_t WallClock::now() {
  if (gFake.load()) return gFakeTime.load();
  return std::time(nullptr) + gOffset.load();
}

void WallClock::setFake(std::time_t t) {
  gFakeTime.store(t);
  gFake.store(true);
}

void WallClock::advance(std::time_t seconds) {
  if (gFake.load()) {
    gFakeTime.fetch_add(seconds);
    return;
  }
  gOffset.fetch_add(seconds);
}

void WallClock::useReal() {
  gFake.store(false);
  gOffset.store(0);
}

bool WallClock::isFake() {
  return gFake.load();
}

}  // namespace engine

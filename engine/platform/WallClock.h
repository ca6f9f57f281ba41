#pragma once
// The seam for the wall clock that game rules read in whole seconds. In
// production now() is exactly time(nullptr); tests and scripted runs set or
// shift it.

#include <ctime>

namespace engine {

class WallClock {
 public:
  // Thread-safe; whole seconds since the epoch.
  static std::time_t now();
  // From now on now() returns t (and then t plus what advance() adds).
  static void setFake(std::time_t t);
  // Moves the clock: the fake time when set, else an offset on the real time.
  static void advance(std::time_t seconds);
  // Back to time(nullptr) with no offset.
  static void useReal();
  static bool isFake();
};

}  // namespace engine

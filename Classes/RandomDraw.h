#pragma once
// The game's two random choices over the engine's uniform 32-bit source: the
// weighted draw among rows of a master (a cat for a toy, a login bonus) and a
// whole number between two limits, both ends included. Static functions only;
// each draws exactly one number when it draws at all. Main thread only.

#include <cstddef>
#include <optional>
#include <vector>

class RandomDraw {
 public:
  RandomDraw() = delete;

  // The index chosen by the weighted draw: r = random % total + 1, then the first entry after
  // whose subtraction the remaining total is below r. Nothing, and no number drawn, when the
  // weights add up to 0 or less: there is no range to draw from.
  static std::optional<std::size_t> weighted(const std::vector<long long>& weights);
  // min + random % (max - min + 1). Nothing, and no number drawn, when max is below min.
  static std::optional<long long> between(long long min, long long max);
};

/*
 * Both draws check that their range is not empty, then reduce one random number modulo its size.
 */
#include "RandomDraw.h"

#include <cstdint>

#include "engine/platform/Random.h"

std::optional<std::size_t> RandomDraw::weighted(const std::vector<long long>& weights) {
  long long total = 0;
  for (long long weight : weights) total += weight;
  if (total <= 0) return std::nullopt;
  const long long r =
      static_cast<long long>(engine::Random::next() % static_cast<std::uint64_t>(total)) + 1;
  // With weights 2, 3 and 5, r from 9 to 10 picks index 0, 6 to 8 index 1 and 1 to 5 index 2.
  long long remaining = total;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    remaining -= weights[i];
    if (remaining < r) return i;
  }
  // Not reached: the remainder ends at 0, which is below every r.
  return weights.size() - 1;
}

std::optional<long long> RandomDraw::between(long long min, long long max) {
  if (max < min) return std::nullopt;
  const auto span = static_cast<std::uint64_t>(max - min) + 1;
  return min + static_cast<long long>(engine::Random::next() % span);
}

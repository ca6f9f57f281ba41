#pragma once
// The seam for the uniform 32-bit random numbers of game rules. In production
// next() is exactly arc4random(); tests queue exact values, after which a
// deterministic sequence follows.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

class Random {
 public:
  // Thread-safe: the next queued value, else the next of the current source.
  static std::uint32_t next();
  // Makes next() return these values first, in order, then the deterministic sequence; on the
  // real source it first switches as useDeterministic(1) does.
  static void queue(std::initializer_list<std::uint32_t> values);
  static void queue(std::uint32_t value);
  // Switches to the deterministic source (seeded), with an empty queue.
  static void useDeterministic(std::uint32_t seed = 1);
  // Back to arc4random(), with an empty queue.
  static void useReal();
  // How many values next() has returned since the last switch.
  static std::size_t drawn();
  static std::size_t queued();
};

}  // namespace engine

#pragma once
// Makes the destruction of engine objects observable: Probed<T> is a T that
// counts how many of its kind are alive and how many were destroyed. The
// counts start at zero in every test, also when the tests share a process.

#include <utility>

#include "engine/core/Ref.h"
#include "support/TestStart.h"

namespace engine::testing {

template <class T>
class Probed : public T {
 public:
  // As the engine's create functions: allocated, init(args...) run, autoreleased.
  template <class... Args>
  static Probed* create(Args&&... args) {
    return createAutoreleased<Probed>(std::forward<Args>(args)...);
  }
  ~Probed() override {
    --alive();
    ++destroyed();
  }

  static int& alive() { return counts().alive; }
  static int& destroyed() { return counts().destroyed; }

 private:
  struct Counts {
    int alive = 0;
    int destroyed = 0;
  };
  static Counts& counts() {
    static Counts current;
    static const bool resetPerTest = (resetAtEveryTestStart([] { current = {}; }), true);
    (void)resetPerTest;
    return current;
  }

  friend class engine::Creator;
  Probed() { ++alive(); }
};

}  // namespace engine::testing

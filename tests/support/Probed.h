#pragma once
// Makes the destruction of engine objects observable: Probed<T> is a T that
// counts how many of its kind are alive and how many were destroyed. The
// counts start at zero in every test, also when the tests share a process.

#include <utility>

#include "support/TestStart.h"

namespace engine::testing {

template <class T>
class Probed : public T {
 public:
  // Allocates, runs init(args...) and autoreleases, as the engine's create functions do.
  template <class... Args>
  static Probed* create(Args&&... args) {
    auto* object = new Probed();
    if (!object->init(std::forward<Args>(args)...)) {
      delete object;
      return nullptr;
    }
    object->autorelease();
    return object;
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

  Probed() { ++alive(); }
};

}  // namespace engine::testing

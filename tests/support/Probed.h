#pragma once
// Makes the destruction of engine objects observable: Probed<T> is a T that
// counts how many of its kind are alive and how many were destroyed. Each test
// runs in its own process, so the counts start at zero.

#include <utility>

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

  static int& alive() {
    static int count = 0;
    return count;
  }
  static int& destroyed() {
    static int count = 0;
    return count;
  }

 private:
  Probed() { ++alive(); }
};

}  // namespace engine::testing

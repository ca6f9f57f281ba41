#pragma once
// Calls a function once, on its first step. The function may replace the
// scene, empty its node's parent or remove its own node: the manager keeps
// both the node and the action alive until the step is over.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include <functional>

#include "engine/actions/TimedAction.h"

namespace engine {

class Call : public TimedAction {
 public:
  // Autoreleased; an empty function makes a call that does nothing.
  static Call* create(std::function<void()> fn);
  Call* clone() const override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  Call() = default;
  bool init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
  }
  std::function<void()> fn_;
};

}  // namespace engine

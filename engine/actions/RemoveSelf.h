#pragma once
// Removes its node from the parent with cleanup, at once; the node's
// actions, this one included, stop with it.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class RemoveSelf : public TimedAction {
 public:
  // Autoreleased.
  static RemoveSelf* create();
  RemoveSelf* clone() const override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  RemoveSelf() = default;
  bool init() { return true; }
};

}  // namespace engine

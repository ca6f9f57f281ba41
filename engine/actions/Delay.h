#pragma once
// Waits a fixed time and changes nothing. A wait of 0 ends on its first step.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class Delay : public TimedAction {
 public:
  // Autoreleased; a negative time counts as 0.
  static Delay* create(float seconds);
  Delay* clone() const override;

 private:
  friend class Creator;
  Delay() = default;
  bool init(double seconds) {
    setDuration(seconds);
    return true;
  }
};

}  // namespace engine

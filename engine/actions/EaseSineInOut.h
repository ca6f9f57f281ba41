#pragma once
// Runs an action on eased time t' = -(cos(pi t) - 1) / 2: slow at both ends,
// same start and end. Retains the eased action.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class EaseSineInOut : public TimedAction {
 public:
  // Autoreleased; null when action is null or foreign.
  static EaseSineInOut* create(Action* action);
  ~EaseSineInOut() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  EaseSineInOut* clone() const override;
  double advance(double dt) override;
  // The easing curve on [0, 1].
  static double ease(double t);

 private:
  friend class Creator;
  EaseSineInOut() = default;
  // Takes a reference on inner.
  bool init(TimedAction* inner);

  TimedAction* inner_ = nullptr;
  double clock_ = 0;
  double innerClock_ = 0;
};

}  // namespace engine

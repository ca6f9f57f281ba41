#pragma once
// Runs an action again and again on the same node, restarting it each cycle;
// it never ends by itself, only when stopped or when its node goes. A cycle
// that takes no time runs once per step. Retains the repeated action.

#include "engine/actions/TimedAction.h"

namespace engine {

class RepeatForever : public TimedAction {
 public:
  // Autoreleased; null when action is null or foreign.
  static RepeatForever* create(Action* action);
  ~RepeatForever() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  RepeatForever* clone() const override;
  double advance(double dt) override;

 private:
  friend class Creator;
  RepeatForever() = default;
  // Takes a reference on inner.
  bool init(TimedAction* inner);

  TimedAction* inner_ = nullptr;
  bool innerStarted_ = false;
};

}  // namespace engine

#pragma once
// Runs an action a fixed number of times back to back on the same node,
// restarting it (and its start state) each cycle; instant actions inside run
// once per cycle. Owned by whoever runs it; retains the repeated action.

#include "engine/actions/TimedAction.h"

namespace engine {

class Repeat : public TimedAction {
 public:
  // Autoreleased; null when action is null or foreign. A count below 1 ends at once.
  static Repeat* create(Action* action, int times);
  ~Repeat() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  Repeat* clone() const override;
  double advance(double dt) override;

 private:
  friend class Creator;
  Repeat() = default;
  // Takes a reference on inner.
  bool init(TimedAction* inner, int times);

  TimedAction* inner_ = nullptr;
  int times_ = 0;
  int cycles_ = 0;
  bool innerStarted_ = false;
};

}  // namespace engine

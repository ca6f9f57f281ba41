#pragma once
// Changes its node's uniform scale from the value at its start to a goal over
// a time, ending exactly on the goal.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class ScaleTo : public TimedAction {
 public:
  // Autoreleased; a negative time counts as 0.
  static ScaleTo* create(float seconds, float scale);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  ScaleTo() = default;
  bool init(double seconds, float scale) {
    setDuration(seconds);
    goal_ = scale;
    return true;
  }
  float goal_ = 1;
  float start_ = 1;
  bool captured_ = false;
};

}  // namespace engine

#pragma once
// Moves its node by an offset over a time. Concurrent movers compose: on an
// axis where something else moved the node since the last step, only this
// action's own change since that step is added to the current position. On an
// axis left alone the position is start + offset · t, so the end is exactly
// start + offset.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public TimedAction {
 public:
  // Autoreleased; a negative time counts as 0 (the move then completes on its first step).
  static MoveBy* create(float seconds, Vec2 offset);
  MoveBy* clone() const override;
  void startWithTarget(Node* target) override;

 protected:
  MoveBy() = default;
  bool init(double seconds, Vec2 offset) {
    setDuration(seconds);
    offset_ = offset;
    return true;
  }
  void update(double t) override;
  // Where an axis left alone ends, and the whole change, once the start position is known.
  virtual Vec2 endFor(Vec2 start) const;
  virtual Vec2 deltaFor(Vec2 start) const;
  Vec2 offset_;

 private:
  friend class Creator;
  bool captured_ = false;
  bool drifted_[2] = {false, false};
  Vec2 start_;
  Vec2 end_;
  Vec2 delta_;
  Vec2 last_;  // what this action last wrote
  double lastT_ = 0;
};

}  // namespace engine

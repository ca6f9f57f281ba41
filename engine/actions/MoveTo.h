#pragma once
// Moves its node to a point over a time. Left alone, it ends exactly on the
// point; with another mover at work it composes like MoveBy, with the offset
// from the position at its start to the point. A time of 0 lands on the first
// step.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
 public:
  // Autoreleased; a negative time counts as 0.
  static MoveTo* create(float seconds, Vec2 point);
  MoveTo* clone() const override;

 protected:
  Vec2 endFor(Vec2 start) const override;
  Vec2 deltaFor(Vec2 start) const override;

 private:
  friend class Creator;
  MoveTo() = default;
  bool init(double seconds, Vec2 point) {
    point_ = point;
    return MoveBy::init(seconds, Vec2());
  }
  Vec2 point_;
};

}  // namespace engine

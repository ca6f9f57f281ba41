/*
 * Reuses MoveBy's update and replaces only where the move ends and how far that is from the
 * captured start.
 */
#include "engine/actions/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float seconds, Vec2 point) {
  return createAutoreleased<MoveTo>(seconds > 0 ? seconds : 0, point);
}

MoveTo* MoveTo::clone() const {
  return create(static_cast<float>(duration()), point_);
}

Vec2 MoveTo::endFor(Vec2) const {
  return point_;
}

Vec2 MoveTo::deltaFor(Vec2 start) const {
  return point_ - start;
}

}  // namespace engine

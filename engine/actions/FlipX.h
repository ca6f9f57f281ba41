#pragma once
// Mirrors its sprite horizontally (or shows it unmirrored), at once. On a
// node that is not a sprite it does nothing.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class FlipX : public TimedAction {
 public:
  // Autoreleased.
  static FlipX* create(bool flipped);
  FlipX* clone() const override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  FlipX() = default;
  bool init(bool flipped) {
    flipped_ = flipped;
    return true;
  }
  bool flipped_ = false;
};

}  // namespace engine

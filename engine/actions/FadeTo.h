#pragma once
// Changes its node's own opacity from the value at its start to a goal over
// a time, ending exactly on the goal. FadeIn and FadeOut are its two uses.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include <cstdint>

#include "engine/actions/TimedAction.h"

namespace engine {

class FadeTo : public TimedAction {
 public:
  // Autoreleased; a negative time counts as 0.
  static FadeTo* create(float seconds, std::uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  std::uint8_t goal() const { return goal_; }

 protected:
  FadeTo() = default;
  bool init(double seconds, std::uint8_t opacity) {
    setDuration(seconds);
    goal_ = opacity;
    return true;
  }
  void update(double t) override;

 private:
  friend class Creator;
  std::uint8_t goal_ = 255;
  std::uint8_t start_ = 255;
  bool captured_ = false;
};

}  // namespace engine

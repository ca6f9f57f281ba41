#pragma once
// Fades its node's own opacity from the value at its start to 0 (fully transparent).
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
 public:
  // Autoreleased; a negative time counts as 0.
  static FadeOut* create(float seconds);
  FadeOut* clone() const override;

 private:
  friend class Creator;
  FadeOut() = default;
  bool init(double seconds) { return FadeTo::init(seconds, 0); }
};

}  // namespace engine

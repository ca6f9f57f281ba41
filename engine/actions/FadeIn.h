#pragma once
// Fades its node's own opacity from the value at its start to 255 (fully opaque).
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  // Autoreleased; a negative time counts as 0.
  static FadeIn* create(float seconds);
  FadeIn* clone() const override;

 private:
  friend class Creator;
  FadeIn() = default;
  bool init(double seconds) { return FadeTo::init(seconds, 255); }
};

}  // namespace engine

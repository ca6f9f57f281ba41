#pragma once
// Makes its node visible, at once.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class Show : public TimedAction {
 public:
  // Autoreleased.
  static Show* create();
  Show* clone() const override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  Show() = default;
  bool init() { return true; }
};

}  // namespace engine

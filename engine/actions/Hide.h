#pragma once
// Makes its node invisible, at once.
// Reference counted: the manager or an enclosing action holds it while it runs.

#include "engine/actions/TimedAction.h"

namespace engine {

class Hide : public TimedAction {
 public:
  // Autoreleased.
  static Hide* create();
  Hide* clone() const override;

 protected:
  void update(double t) override;

 private:
  friend class Creator;
  Hide() = default;
  bool init() { return true; }
};

}  // namespace engine

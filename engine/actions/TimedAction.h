#pragma once
// The base of every built-in action: an action with a duration (0 for
// instant ones) that composite actions can drive by exact amounts of time.
// The manager (or a parent composite) owns it through a reference.
//
// Top-level stepping applies the first-step rule (0 elapsed); composites call
// advance() directly so that a child started mid-step gets the leftover time.

#include "engine/actions/Action.h"

namespace engine {

class TimedAction : public Action {
 public:
  // Resets the clock; start values are captured on the first advance.
  void startWithTarget(Node* target) override;
  // The first call after start counts 0 elapsed, whatever dt is.
  void step(float dt) final;
  bool isDone() const final { return done_; }
  // Marks the action stopped so that a composite in the middle of advancing it gives up.
  void stop() override;
  TimedAction* clone() const override = 0;

  // Nominal length in seconds; infinite for endless actions.
  double duration() const { return duration_; }
  // Advances by exactly dt seconds; returns the time past the end once done (0 before).
  virtual double advance(double dt);

 protected:
  // The duration is set by the concrete action's init, before the action is handed out.
  TimedAction() = default;
  void setDuration(double seconds) { duration_ = seconds; }
  // Applies progress t in [0, 1] (1 once the duration is reached) to the target.
  virtual void update(double t);
  void markDone() { done_ = true; }
  // A composite stops advancing its children once true: this action was stopped, or the step
  // it runs in was halted by one of its callbacks.
  bool shouldYield() const;

  // Float frame times summed in double still land a hair short of their nominal total.
  static constexpr double kTimeSlack = 1e-7;

 private:
  double duration_ = 0;
  double elapsed_ = 0;
  bool firstStep_ = true;
  bool done_ = false;
  bool stopped_ = false;
};

}  // namespace engine

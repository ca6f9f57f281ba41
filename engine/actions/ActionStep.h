#pragma once
// The step of one top-level action in progress (main thread only). When a
// callback inside it pauses or stops its node's actions (a scene replacement
// freezes the old tree), the composites give up between children, so nothing
// more of that action runs in this step. Engine-internal: the manager opens a
// scope around each step and halts it; composite actions read it.

namespace engine {

class ActionStep {
 public:
  // Opens a fresh, unhalted step; restores the enclosing one when it goes.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool saved_;
  };

  // True once the step in progress was halted; false outside any step.
  static bool halted();
  // Halts the step in progress; no effect outside a step.
  static void halt();
};

}  // namespace engine

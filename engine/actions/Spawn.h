#pragma once
// Runs its actions together on the same node; it ends when the longest one
// ends. Owned by whoever runs it; retains its children.

#include <vector>

#include "engine/actions/TimedAction.h"

namespace engine {

class Spawn : public TimedAction {
 public:
  // Autoreleased; null when the list is empty or holds a null or foreign action.
  static Spawn* create(const std::vector<Action*>& actions);
  template <class... Rest>
  static Spawn* create(Action* first, Rest... rest) {
    return create(std::vector<Action*>{first, rest...});
  }
  ~Spawn() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  Spawn* clone() const override;
  double advance(double dt) override;

 private:
  friend class Creator;
  Spawn() = default;
  // Takes over the children's references (see action_list::adopt).
  bool init(std::vector<TimedAction*> children);

  std::vector<TimedAction*> children_;
};

}  // namespace engine

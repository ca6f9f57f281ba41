#pragma once
// Runs its actions one after another. Each child starts (and captures its
// start state) only when the previous one ends, and takes over the time
// left over from it. Owned by whoever runs it; retains its children.

#include <vector>

#include "engine/actions/TimedAction.h"

namespace engine {

class Sequence : public TimedAction {
 public:
  // Autoreleased; null when the list is empty or holds a null or foreign action.
  static Sequence* create(const std::vector<Action*>& actions);
  template <class... Rest>
  static Sequence* create(Action* first, Rest... rest) {
    return create(std::vector<Action*>{first, rest...});
  }
  ~Sequence() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  Sequence* clone() const override;
  double advance(double dt) override;
  std::size_t size() const { return children_.size(); }

 private:
  friend class Creator;
  Sequence() = default;
  // Takes over the children's references (see action_list::adopt).
  bool init(std::vector<TimedAction*> children);

  std::vector<TimedAction*> children_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace engine

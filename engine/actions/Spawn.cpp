/*
 * Starts its children together and gives each unfinished one the same full dt. A child that ends
 * is stopped at once and skipped in later steps. When a step leaves no child unfinished, the
 * action is done and returns the time left over, which an enclosing action can pass on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionList.h"

namespace engine {
namespace {

double longestDuration(const std::vector<TimedAction*>& children) {
  double longest = 0;
  for (const TimedAction* child : children) longest = std::max(longest, child->duration());
  return longest;
}

}  // namespace

Spawn* Spawn::create(const std::vector<Action*>& actions) {
  std::vector<TimedAction*> children = action_list::adopt(actions);
  if (children.empty()) return nullptr;
  return createAutoreleased<Spawn>(std::move(children));
}

bool Spawn::init(std::vector<TimedAction*> children) {
  // Measured before the list is moved into children_.
  setDuration(longestDuration(children));
  children_ = std::move(children);
  return true;
}

Spawn::~Spawn() {
  action_list::releaseAll(children_);
}

Spawn* Spawn::clone() const {
  return createAutoreleased<Spawn>(action_list::cloneAll(children_));
}

void Spawn::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  for (TimedAction* child : children_) child->startWithTarget(target);
}

void Spawn::stop() {
  for (TimedAction* child : children_) {
    if (!child->isDone()) child->stop();
  }
  TimedAction::stop();
}

double Spawn::advance(double dt) {
  if (isDone()) return dt;
  bool allDone = true;
  double leftover = dt;
  for (TimedAction* child : children_) {
    if (child->isDone()) continue;
    // With children of 0.2 and 0.5 seconds and a first dt of 0.6, the leftovers are 0.4 and 0.1,
    // so 0.1 is returned.
    const double childLeftover = child->advance(dt);
    // The remaining children are not advanced once a callback has stopped this action.
    if (shouldYield()) return 0;
    if (child->isDone()) {
      child->stop();
      // The child that ends last this step leaves the least time over.
      leftover = std::min(leftover, childLeftover);
    } else {
      allDone = false;
    }
  }
  // While one child still runs, the leftovers of those that ended are dropped.
  if (!allDone) return 0;
  markDone();
  return leftover;
}

}  // namespace engine

/*
 * Builds and frees the child lists of composite actions, where each entry of a returned list
 * carries one reference that releaseAll gives back.
 */
#include "engine/actions/ActionList.h"

namespace engine {
namespace action_list {

std::vector<TimedAction*> adopt(const std::vector<Action*>& actions) {
  std::vector<TimedAction*> children;
  children.reserve(actions.size());
  for (Action* action : actions) {
    auto* timed = dynamic_cast<TimedAction*>(action);
    if (!timed) return {};
    children.push_back(timed);
  }
  // Retaining waits until every entry has passed the cast, so the early return leaves no stray
  // references.
  for (TimedAction* child : children) child->retain();
  return children;
}

std::vector<TimedAction*> cloneAll(const std::vector<TimedAction*>& children) {
  std::vector<TimedAction*> copies;
  copies.reserve(children.size());
  for (const TimedAction* child : children) {
    TimedAction* copy = child->clone();
    copy->retain();
    copies.push_back(copy);
  }
  return copies;
}

void releaseAll(std::vector<TimedAction*>& children) {
  for (TimedAction* child : children) child->release();
  children.clear();
}

}  // namespace action_list
}  // namespace engine

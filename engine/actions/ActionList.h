#pragma once
// Shared helpers of the composite actions: checking, retaining and cloning
// their children. Engine-internal.

#include <vector>

#include "engine/actions/TimedAction.h"

namespace engine {
namespace action_list {

// The built-in actions of the list, retained; empty when any entry is null or foreign.
std::vector<TimedAction*> adopt(const std::vector<Action*>& actions);
// Fresh copies of the children, retained.
std::vector<TimedAction*> cloneAll(const std::vector<TimedAction*>& children);
void releaseAll(std::vector<TimedAction*>& children);

}  // namespace action_list
}  // namespace engine

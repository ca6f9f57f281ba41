#pragma once
// Runs every action of every node. Actions of a node that is not running wait
// (paused) and start counting when it enters. Stopping an action or removing
// its node during the step means the action does not run later in that step;
// a pending Call of a removed node never fires.

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Retains the action and the node; paused until resumeTarget when the node is not running.
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActionsFromTarget(Node* target);
  // Removes the first action of target with the tag.
  void removeActionByTag(int tag, Node* target);
  Action* actionByTag(int tag, const Node* target) const;
  std::size_t numberOfRunningActions(const Node* target) const;
  std::size_t totalRunningActions() const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Steps every unpaused action by dt; finished actions are removed in the same frame.
  // Actions added during the update take their first step in the next one.
  void update(float dt);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine

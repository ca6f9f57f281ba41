#pragma once
// A timed change of one node, run by the ActionManager from frame dt only.
// Instant actions (Call, FlipX, Show, Hide, RemoveSelf) finish on their first step.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kNoTag = -1;

  // Binds the action to its target and captures the start state.
  virtual void startWithTarget(Node* target);
  // Advances by dt seconds of frame time; the first step after start counts 0 elapsed.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // Called when stopped early or on completion; leaves the target as it is, except that a frame
  // animation stopped midway shows its cycle's first picture again.
  virtual void stop();
  // A fresh copy with the same parameters (Repeat and Sequence restart their children).
  virtual Action* clone() const = 0;

  Node* target() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }

 protected:
  Action() = default;
  Node* target_ = nullptr;  // not retained: the manager retains the target

 private:
  int tag_ = kNoTag;
};

}  // namespace engine

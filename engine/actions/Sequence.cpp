/*
 * Plays its children in list order: current_ is the child in progress, and currentStarted_ tells
 * whether it has been started in this run. advance feeds time to that child and carries what is
 * left over to the next, so several short children can finish in one step. stop reaches only the
 * child in progress.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionList.h"

namespace engine {
namespace {

double totalDuration(const std::vector<TimedAction*>& children) {
  double total = 0;
  for (const TimedAction* child : children) total += child->duration();
  return total;
}

}  // namespace

Sequence* Sequence::create(const std::vector<Action*>& actions) {
  std::vector<TimedAction*> children = action_list::adopt(actions);
  if (children.empty()) return nullptr;
  return createAutoreleased<Sequence>(std::move(children));
}

bool Sequence::init(std::vector<TimedAction*> children) {
  // Summed first, because the next statement moves the list away.
  setDuration(totalDuration(children));
  children_ = std::move(children);
  return true;
}

Sequence::~Sequence() {
  action_list::releaseAll(children_);
}

Sequence* Sequence::clone() const {
  return createAutoreleased<Sequence>(action_list::cloneAll(children_));
}

void Sequence::startWithTarget(Node* target) {
  TimedAction::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // current_ equals the size once the last child has ended, so the bound is tested before
  // indexing.
  if (currentStarted_ && current_ < children_.size() && !children_[current_]->isDone()) {
    children_[current_]->stop();
  }
  TimedAction::stop();
}

double Sequence::advance(double dt) {
  if (isDone()) return dt;
  double remaining = dt;
  while (current_ < children_.size()) {
    TimedAction* child = children_[current_];
    if (!currentStarted_) {
      child->startWithTarget(target());
      currentStarted_ = true;
    }
    // With children of 0.2 and 0.5 seconds and a first dt of 0.3, the first returns 0.1 and the
    // second starts with that.
    remaining = child->advance(remaining);
    // A child's callback may have stopped this sequence (its node removed).
    if (shouldYield()) return 0;
    if (!child->isDone()) return 0;
    child->stop();
    ++current_;
    currentStarted_ = false;
  }
  markDone();
  return remaining;
}

}  // namespace engine

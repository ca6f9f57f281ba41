#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionStep.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

struct Slot {
  Action* action;
  bool live;
};

struct Element {
  Node* target = nullptr;
  std::vector<Slot> slots;
  std::size_t liveCount = 0;
  bool paused = false;
};

}  // namespace

// Removal during update only marks slots dead: the action and its node may be
// on the call stack (a Call that removes its own node), so references are
// dropped once the step is over, after the bookkeeping is consistent again.
struct ActionManager::Impl {
  std::vector<Element*> elements;
  std::unordered_map<const Node*, Element*> byTarget;
  bool updating = false;
  const Element* stepping = nullptr;  // whose action is inside step() right now

  Element* find(const Node* target) const {
    auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second;
  }

  void kill(Element& element, Slot& slot, std::vector<Ref*>& toRelease) {
    Action* action = slot.action;
    slot.live = false;
    --element.liveCount;
    if (&element == stepping) ActionStep::halt();
    if (!updating) toRelease.push_back(action);
    action->stop();
  }

  // Drops dead slots and empty elements; returns what must be released, actions first.
  void compact(std::vector<Ref*>& toRelease, bool releaseDeadActions) {
    auto out = elements.begin();
    for (Element* element : elements) {
      auto& slots = element->slots;
      auto keep = slots.begin();
      for (Slot& slot : slots) {
        if (slot.live) {
          *keep++ = slot;
        } else if (releaseDeadActions) {
          toRelease.push_back(slot.action);
        }
      }
      slots.erase(keep, slots.end());
      if (slots.empty()) {
        byTarget.erase(element->target);
        toRelease.push_back(element->target);
        delete element;
      } else {
        *out++ = element;
      }
    }
    elements.erase(out, elements.end());
  }
};

namespace {

// Releases after the manager's state is settled: freeing a node may call back into the manager.
void releaseAll(std::vector<Ref*>& refs) {
  for (Ref* ref : refs) ref->release();
}

}  // namespace

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
  std::vector<Element*> elements;
  elements.swap(impl_->elements);
  impl_->byTarget.clear();
  std::vector<Ref*> toRelease;
  for (Element* element : elements) {
    for (Slot& slot : element->slots) toRelease.push_back(slot.action);
    toRelease.push_back(element->target);
    delete element;
  }
  releaseAll(toRelease);
  delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) return;
  Element* element = impl_->find(target);
  if (element == nullptr) {
    element = new Element;
    element->target = target;
    element->paused = paused;
    target->retain();
    impl_->elements.push_back(element);
    impl_->byTarget.emplace(target, element);
  }
  action->retain();
  element->slots.push_back({action, true});
  ++element->liveCount;
  action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = impl_->find(target);
  if (element == nullptr) return;
  std::vector<Ref*> toRelease;
  // Indexed: stopping an action must not invalidate the walk.
  for (std::size_t i = 0; i < element->slots.size(); ++i) {
    if (element->slots[i].live) impl_->kill(*element, element->slots[i], toRelease);
  }
  if (!impl_->updating) impl_->compact(toRelease, false);
  releaseAll(toRelease);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (tag == Action::kNoTag) return;
  Element* element = impl_->find(target);
  if (element == nullptr) return;
  for (Slot& slot : element->slots) {
    if (slot.live && slot.action->tag() == tag) {
      std::vector<Ref*> toRelease;
      impl_->kill(*element, slot, toRelease);
      if (!impl_->updating) impl_->compact(toRelease, false);
      releaseAll(toRelease);
      return;
    }
  }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
  if (tag == Action::kNoTag) return nullptr;
  const Element* element = impl_->find(target);
  if (element == nullptr) return nullptr;
  for (const Slot& slot : element->slots) {
    if (slot.live && slot.action->tag() == tag) return slot.action;
  }
  return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
  const Element* element = impl_->find(target);
  return element == nullptr ? 0 : element->liveCount;
}

std::size_t ActionManager::totalRunningActions() const {
  std::size_t total = 0;
  for (const Element* element : impl_->elements) total += element->liveCount;
  return total;
}

void ActionManager::pauseTarget(Node* target) {
  Element* element = impl_->find(target);
  if (element == nullptr) return;
  element->paused = true;
  if (element == impl_->stepping) ActionStep::halt();
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = impl_->find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  if (impl_->updating) return;
  impl_->updating = true;
  // Elements and actions added while stepping wait for the next frame.
  const std::size_t elementCount = impl_->elements.size();
  for (std::size_t e = 0; e < elementCount; ++e) {
    Element* element = impl_->elements[e];
    const std::size_t slotCount = element->slots.size();
    for (std::size_t s = 0; s < slotCount; ++s) {
      // Re-read each time: a callback may have paused the node or stopped its actions.
      if (element->paused) break;
      if (!element->slots[s].live) continue;
      Action* action = element->slots[s].action;
      {
        ActionStep::Scope scope;
        impl_->stepping = element;
        action->step(dt);
        impl_->stepping = nullptr;
      }
      if (element->slots[s].live && action->isDone()) {
        element->slots[s].live = false;
        --element->liveCount;
        action->stop();
      }
    }
  }
  impl_->updating = false;
  std::vector<Ref*> toRelease;
  impl_->compact(toRelease, true);
  releaseAll(toRelease);
}

}  // namespace engine

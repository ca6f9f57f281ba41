/*
 * Turns queued touch events into calls on the listeners of the scene tree. Input is queued with
 * its phase, id and design point, and processQueued handles it in arrival order. A Began is
 * offered from the topmost drawn listener down; those that accept become claimants in active_, and
 * later phases of that id go to the current claimants until Ended or Cancelled drops the entry.
 * Handlers can change nodes, scenes and claims during a delivery, so the code works on retained
 * copies and looks the entry up again by id.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {

bool isActive(const TouchListener* listener) {
  const Node* owner = listener->owner();
  return owner != nullptr && owner->isRunning();
}

void collectInDrawingOrder(Node* node, std::vector<TouchListener*>& out) {
  // Negative z draws below the node's own content, so its listeners come first.
  const std::vector<Node*>& children = node->children();
  // Splitting at the first non-negative z relies on children being sorted by localZOrder.
  std::size_t i = 0;
  for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
    collectInDrawingOrder(children[i], out);
  }
  if (node->isRunning()) {
    for (TouchListener* listener : node->touchListeners()) out.push_back(listener);
  }
  for (; i < children.size(); ++i) collectInDrawingOrder(children[i], out);
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::queue(TouchPhase phase, int id, Vec2 designPoint) {
  queue_.push_back({phase, id, designPoint});
}

void TouchDispatcher::queueFramebufferPixels(TouchPhase phase, int id, Vec2 pixel) {
  queue(phase, id, Stage::current().framebufferToDesign(pixel));
}

// Drops waiting events only; claims in active_ stay, and queueCancelForClaimedTouches can still
// end them.
void TouchDispatcher::discardQueued() {
  queue_.clear();
}

void TouchDispatcher::queueCancelForClaimedTouches() {
  // The cancels are only queued, at each touch's last location; the claims last until
  // processQueued delivers them.
  for (const auto& [id, active] : active_) {
    queue_.push_back({TouchPhase::Cancelled, id, active.touch.location});
  }
}

std::vector<TouchListener*> TouchDispatcher::offerOrder(Node* root) const {
  std::vector<TouchListener*> order;
  if (root == nullptr) return order;
  collectInDrawingOrder(root, order);
  std::reverse(order.begin(), order.end());
  return order;
}

void TouchDispatcher::processQueued(const std::function<Node*()>& root,
                                    const std::function<void()>& afterEach) {
  // Events queued by a handler wait for the next frame.
  std::deque<Event> batch;
  batch.swap(queue_);
  for (const Event& event : batch) {
    // Asked again for each event, because the handler of an earlier one may have changed the
    // scene.
    Node* target = root ? root() : nullptr;
    if (target == nullptr) {
      // Nothing may act on this touch; forget it so a later MOVED finds no claimant.
      if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Ended ||
          event.phase == TouchPhase::Cancelled) {
        active_.erase(event.id);
      }
      continue;
    }
    dispatch(event, target, afterEach);
  }
}

void TouchDispatcher::dispatch(const Event& event, Node* root,
                               const std::function<void()>& afterEach) {
  if (event.phase == TouchPhase::Began) {
    // A touch that begins again without having ended: its old claimants are cancelled first.
    if (active_.count(event.id) != 0) deliver(TouchPhase::Cancelled, event.id, afterEach);
    Active& active = active_[event.id];
    active.touch.id = event.id;
    active.touch.location = event.point;
    active.touch.startLocation = event.point;
    active.touch.previousLocation = event.point;
    dispatchBegan(active, root, afterEach);
    return;
  }
  auto it = active_.find(event.id);
  // A touch that nobody claimed has no entry, so its later phases end here.
  if (it == active_.end()) return;
  Touch& touch = it->second.touch;
  touch.previousLocation = touch.location;
  touch.location = event.point;
  deliver(event.phase, event.id, afterEach);
}

void TouchDispatcher::dispatchBegan(Active& active, Node* root,
                                    const std::function<void()>& afterEach) {
  // Copied first: a handler may call reset, which destroys the entry behind active. After a
  // handler has run, only the id is used to find it.
  const int id = active.touch.id;
  std::vector<RefPtr<TouchListener>> order;
  for (TouchListener* listener : offerOrder(root)) order.emplace_back(listener);
  for (const RefPtr<TouchListener>& listener : order) {
    // An earlier handler may have removed this listener's node or replaced the scene.
    if (!isActive(listener.get()) || !listener->isEnabled() || !listener->onBegan) continue;
    // The handler may remove its own node; this reference keeps the owner alive until the
    // iteration ends.
    RefPtr<Node> owner(listener->owner());
    const Touch touch = active_[id].touch;
    const bool claimed = listener->onBegan(touch);
    if (afterEach) afterEach();
    auto it = active_.find(id);
    if (it == active_.end()) return;  // reset from inside the handler
    if (!claimed) continue;
    it->second.claimants.push_back(listener);
    // Listeners further down are not offered the touch, so they get none of its later phases
    // either. Without swallowing, several listeners can claim one touch.
    if (listener->swallows()) break;
  }
  auto it = active_.find(id);
  if (it != active_.end() && it->second.claimants.empty()) active_.erase(it);
}

void TouchDispatcher::deliver(TouchPhase phase, int id, const std::function<void()>& afterEach) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  const Touch touch = it->second.touch;
  // A copy: handlers may transfer or drop claims while we deliver.
  std::vector<RefPtr<TouchListener>> claimants = it->second.claimants;
  // Erased before the handlers run, so during Ended or Cancelled claimant returns null and
  // transferClaim returns false for this id.
  if (last) active_.erase(it);
  for (const RefPtr<TouchListener>& listener : claimants) {
    if (!isActive(listener.get())) continue;
    if (!last) {
      // Handed over or forgotten by an earlier handler of this event.
      auto now = active_.find(id);
      if (now == active_.end()) return;
      const auto& current = now->second.claimants;
      if (std::find_if(current.begin(), current.end(), [&](const RefPtr<TouchListener>& c) {
            return c.get() == listener.get();
          }) == current.end()) {
        continue;
      }
    }
    RefPtr<Node> owner(listener->owner());
    const std::function<void(const Touch&)>* handler = nullptr;
    switch (phase) {
      case TouchPhase::Moved:
        handler = &listener->onMoved;
        break;
      case TouchPhase::Ended:
        handler = &listener->onEnded;
        break;
      case TouchPhase::Cancelled:
        handler = &listener->onCancelled;
        break;
      case TouchPhase::Began:
        break;
    }
    if (handler != nullptr && *handler) {
      // Called through a copy, since the handler may reassign its own listener's callback while it
      // runs.
      const std::function<void(const Touch&)> call = *handler;
      call(touch);
    }
    if (afterEach) afterEach();
  }
}

TouchListener* TouchDispatcher::whoWouldClaim(Node* root, Vec2 point) const {
  for (TouchListener* listener : offerOrder(root)) {
    if (!isActive(listener) || !listener->isEnabled() || !listener->onBegan) continue;
    // Asks hitTest instead of calling onBegan, so nothing is claimed; a listener without hitTest
    // counts as claiming any point.
    if (!listener->hitTest || listener->hitTest(point)) return listener;
  }
  return nullptr;
}

bool TouchDispatcher::transferClaim(int touchId, TouchListener* from, TouchListener* to) {
  auto it = active_.find(touchId);
  if (it == active_.end() || from == nullptr || to == nullptr || from == to) return false;
  auto& claimants = it->second.claimants;
  auto slot = std::find_if(claimants.begin(), claimants.end(),
                           [&](const RefPtr<TouchListener>& c) { return c.get() == from; });
  if (slot == claimants.end()) return false;
  RefPtr<TouchListener> old = *slot;
  *slot = RefPtr<TouchListener>(to);
  // Copied before the call, as onCancelled may erase the entry that it points into.
  const Touch touch = it->second.touch;
  if (isActive(old.get()) && old->onCancelled) {
    RefPtr<Node> owner(old->owner());
    const std::function<void(const Touch&)> call = old->onCancelled;
    call(touch);
  }
  return true;
}

TouchListener* TouchDispatcher::claimant(int touchId) const {
  auto it = active_.find(touchId);
  if (it == active_.end() || it->second.claimants.empty()) return nullptr;
  // Claimants are stored in offer order, so without transfers the front one is the topmost that
  // accepted.
  return it->second.claimants.front().get();
}

void TouchDispatcher::forgetListener(TouchListener* listener) {
  for (auto it = active_.begin(); it != active_.end(); ++it) {
    auto& claimants = it->second.claimants;
    // An entry left without claimants stays in active_: dispatchBegan takes a vanished entry for a
    // reset and would stop offering the touch. Ended or Cancelled removes it later.
    claimants.erase(
        std::remove_if(claimants.begin(), claimants.end(),
                       [&](const RefPtr<TouchListener>& c) { return c.get() == listener; }),
        claimants.end());
  }
}

void TouchDispatcher::reset() {
  // Claims are dropped without calling onCancelled; to notify claimants, queue the cancels and
  // process them first.
  queue_.clear();
  active_.clear();
}

}  // namespace engine

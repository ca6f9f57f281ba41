#pragma once
// Delivers queued touch events to the listeners of the running tree. Owned by
// the director, which processes the queue at step 3 of every frame.
//
// BEGAN is offered in reverse drawing order (topmost node first) to every
// enabled listener of a running node; the first onBegan returning true claims
// the touch, and a swallowing claimant hides it from everything after. Later
// events of that touch go only to its claimants. A claimant whose node has left
// the running tree, or that was removed from its node, loses the touch with no
// callback. Listeners and their nodes are retained for the length of each
// callback, so a handler may remove its own node or replace the scene.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Touch.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
 public:
  TouchDispatcher();
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Queues an event at a design-space point (y up) for the next frame.
  void queue(TouchPhase phase, int id, Vec2 designPoint);
  // Queues an event at framebuffer pixels (y down), mapped through the director's letterbox.
  void queueFramebufferPixels(TouchPhase phase, int id, Vec2 pixel);
  // Forgets the queued events without delivering them.
  void discardQueued();
  // Queues a CANCELLED, at its last location, for every touch still claimed: after the loop was
  // stopped mid-touch its end was never delivered, and a claimant must not wait for it forever.
  void queueCancelForClaimedTouches();

  // Delivers the queued events in arrival order. root() is asked before each event for the
  // tree to offer it to (null drops the event); afterEach runs after every callback.
  void processQueued(const std::function<Node*()>& root,
                     const std::function<void()>& afterEach = {});

  // The listener that a touch beginning at the world point would reach first, by each
  // listener's hit test (a listener without one counts as claiming); null when none.
  TouchListener* whoWouldClaim(Node* root, Vec2 point) const;
  // Listeners of running nodes in the order BEGAN is offered (topmost first).
  std::vector<TouchListener*> offerOrder(Node* root) const;

  // Hands a touch claimed by `from` to `to`: `from` gets CANCELLED now, `to` gets the later
  // events. False (and nothing changes) when `from` does not hold the touch.
  bool transferClaim(int touchId, TouchListener* from, TouchListener* to);
  // The first claimant of the touch, or null.
  TouchListener* claimant(int touchId) const;
  // Drops every claim of the listener with no callback (its node left or it was removed).
  void forgetListener(TouchListener* listener);
  // Drops the queue, every claim and every touch in progress.
  void reset();

 private:
  struct Event {
    TouchPhase phase;
    int id;
    Vec2 point;
  };
  struct Active {
    Touch touch;
    std::vector<RefPtr<TouchListener>> claimants;
  };

  void dispatch(const Event& event, Node* root, const std::function<void()>& afterEach);
  void dispatchBegan(Active& active, Node* root, const std::function<void()>& afterEach);
  void deliver(TouchPhase phase, int id, const std::function<void()>& afterEach);

  std::deque<Event> queue_;
  std::map<int, Active> active_;
};

}  // namespace engine

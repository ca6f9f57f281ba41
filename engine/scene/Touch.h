#pragma once
// One finger (or the mouse, id 0) and the listener that a node uses to claim it.

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

struct Touch {
  int id = 0;
  Vec2 location;       // world units, y up; may lie outside the design area (letterbox bars)
  Vec2 startLocation;  // where the touch began
  Vec2 previousLocation;
};

// A one-by-one listener attached to a node. The dispatcher offers BEGAN in
// reverse drawing order; the first listener whose onBegan returns true claims
// the touch, and with swallowing on nothing after it sees the touch. MOVED,
// ENDED and CANCELLED reach only the claimant. A listener whose node leaves
// the running tree loses its touches silently.
class TouchListener : public Ref {
 public:
  static TouchListener* create();
  bool init() { return true; }

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  // Optional: whether a touch beginning at the world point would be claimed. Only the
  // dispatcher's query uses it; dispatch itself always asks onBegan.
  std::function<bool(Vec2 world)> hitTest;

  void setSwallow(bool swallow) { swallow_ = swallow; }
  bool swallows() const { return swallow_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The node the listener is attached to (null when detached); set by Node.
  Node* owner() const { return owner_; }
  void setOwner(Node* node) { owner_ = node; }

 private:
  bool swallow_ = false;
  bool enabled_ = true;
  Node* owner_ = nullptr;
};

}  // namespace engine

#pragma once
// A node of the scene graph: a transform, a content size, ordered children,
// and the timers, actions and touch listeners that live while it is running
// (in the tree of the scene on display).
//
// Ownership: a parent holds exactly one reference per child. Removing a child
// drops it, with cleanup (timers, actions and listeners stop for the whole
// subtree). Every dispatcher (touch, scheduler, actions) retains the target
// node for the length of a callback, so a callback may remove its own node or
// empty its parent safely.
//
// Local space: origin at the lower-left corner of the content rect. A child's
// position is in its parent's local space, whatever the parent's anchor.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class TouchListener;

class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  // Allocates, initialises and autoreleases a plain node.
  static Node* create();
  ~Node() override;
  virtual bool init();

  // --- transform ---------------------------------------------------------
  void setPosition(float x, float y);
  void setPosition(Vec2 p) { setPosition(p.x, p.y); }
  Vec2 position() const { return position_; }
  // Fractions of the content size; a node that ignores its anchor (layers) keeps (0, 0).
  void setAnchorPoint(float ax, float ay);
  void setAnchorPoint(Vec2 a) { setAnchorPoint(a.x, a.y); }
  Vec2 anchorPoint() const { return anchor_; }
  // Uniform scale about the anchor; the content size stays unscaled.
  void setScale(float s);
  float scale() const { return scale_; }
  virtual void setContentSize(Size s);
  Size contentSize() const { return contentSize_; }
  // Axis-aligned rect in parent space of the content rect under position, anchor and scale.
  Rect boundingBox() const;
  // Transform from this node's local space to its parent's.
  Affine localTransform() const;
  // Transform from local space to world (scene) space, through every ancestor.
  Affine worldTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;

  // --- look --------------------------------------------------------------
  // The node's own drawing only: opacity never cascades to children.
  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t opacity() const { return opacity_; }
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // Visible, and every ancestor visible.
  bool isEffectivelyVisible() const;

  // --- tree --------------------------------------------------------------
  void addChild(Node* child);
  void addChild(Node* child, int localZ);
  virtual void addChild(Node* child, int localZ, int tag);
  // First direct child with the tag, in drawing order; null when none.
  virtual Node* childByTag(int tag) const;
  // Removes the first child with the tag, with cleanup; no-op when absent.
  virtual void removeChildByTag(int tag);
  virtual void removeChild(Node* child);
  void removeFromParent();
  void removeAllChildren();
  // Children in drawing order (local z ascending, equal z by arrival).
  const std::vector<Node*>& children() const;
  Node* parent() const { return parent_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  // Re-sorts among the siblings; a changed z puts the node after its new equal-z siblings.
  void setLocalZOrder(int z);
  int localZOrder() const { return localZ_; }
  // Monotonic stamp given on add and on every z change; orders equal-z siblings.
  std::uint64_t arrivalIndex() const { return arrival_; }
  bool isRunning() const { return running_; }

  // --- actions (see engine/actions) ---------------------------------------
  // Starts the action on this node (at once when running, else when it enters); returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopActionByTag(int tag);
  // The first running action with the tag, or null.
  Action* actionByTag(int tag) const;
  std::size_t numberOfRunningActions() const;

  // --- timers ------------------------------------------------------------
  // fn runs one full interval after the node is running, then every interval; at most once a
  // frame, remainder kept. Scheduling an existing key only changes its interval.
  void schedule(const std::string& key, std::function<void(float)> fn, float interval);
  // fn(dt) every frame.
  void scheduleEveryFrame(const std::string& key, std::function<void(float)> fn);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;
  // Interval of a scheduled key (0 for every-frame); negative when not scheduled.
  float scheduledInterval(const std::string& key) const;

  // --- touches -----------------------------------------------------------
  // The node keeps the listener; it is active only while the node is running.
  void addTouchListener(TouchListener* listener);
  void removeTouchListener(TouchListener* listener);
  const std::vector<TouchListener*>& touchListeners() const { return listeners_; }

  // --- drawing -----------------------------------------------------------
  // Draws this node and its subtree under parentWorld; invisible subtrees draw nothing.
  void visit(Renderer& renderer, const Affine& parentWorld);
  // Draws the node's own content; world maps local space to the render target.
  virtual void draw(Renderer& renderer, const Affine& world);
  // A clipping node limits drawing and widget hit tests of its subtree to its content rect.
  virtual bool clipsChildren() const { return false; }
  // Whether the anchor moves the content (layers ignore it).
  virtual bool ignoresAnchor() const { return false; }

  // --- life cycle (engine-internal; the director calls them) --------------
  // The subtree becomes running: its timers, actions and listeners start from now.
  virtual void onEnter();
  // The subtree stops running: its timers, actions and listeners pause with no callback.
  virtual void onExit();
  // Stops and forgets every timer, action and listener of the subtree.
  void cleanup();

 protected:
  Node();
  friend class Creator;
  // Lets subclasses build into an inner node (scroll views forward to their container).
  void addChildDirect(Node* child, int localZ, int tag);
  void removeChildDirect(Node* child, bool doCleanup);

 private:
  void sortChildren() const;

  Vec2 position_;
  Vec2 anchor_;
  float scale_ = 1;
  Size contentSize_;
  std::uint8_t opacity_ = 255;
  bool visible_ = true;
  bool running_ = false;
  int tag_ = kNoTag;
  int localZ_ = 0;
  std::uint64_t arrival_ = 0;
  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  std::vector<TouchListener*> listeners_;
};

}  // namespace engine

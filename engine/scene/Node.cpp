/*
 * Keeps the scene tree: parent links, draw order, transforms and the enter and exit of subtrees.
 * Adding a child retains it, stamps its arrival and, under a running parent, enters it; removal
 * runs exit, cleanup and release in that order. Timers and actions live in the current Stage,
 * keyed by node, and are handed over paused until the node runs. Child order is repaired lazily:
 * changes set a dirty flag, and the next read or visit sorts.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {

// The counter is shared by all nodes and starts at 1, so two stamps never tie and a later stamp
// sorts after an earlier one. A node never added keeps 0.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// The node's reference to the listener ends; the dispatcher must not hold on to it either.
void dropListener(TouchListener* listener) {
  // The release comes last because it may destroy the listener. Clearing the owner lets a listener
  // that survives be added to a node again.
  Stage::current().forgetTouchListener(listener);
  listener->setOwner(nullptr);
  listener->release();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  for (Node* child : children_) {
    // A child may outlive this node through another reference, so its parent pointer is cleared
    // before ours is dropped.
    child->parent_ = nullptr;
    child->release();
  }
  Stage::current().scheduler().unscheduleAllForTarget(this);
  for (TouchListener* listener : listeners_) dropListener(listener);
}

Node* Node::create() {
  return createAutoreleased<Node>();
}

bool Node::init() {
  return true;
}

// --- transform ---------------------------------------------------------------

void Node::setPosition(float x, float y) {
  position_ = {x, y};
}

void Node::setAnchorPoint(float ax, float ay) {
  if (ignoresAnchor()) return;
  anchor_ = {ax, ay};
}

void Node::setScale(float s) {
  scale_ = s;
}

void Node::setContentSize(Size s) {
  contentSize_ = s;
}

// Scales, then moves so that the anchor lands on the position. With size 100 × 50, anchor (0.5,
// 0.5), scale 2 and position (200, 100), the offset is 200 - 2 * 50 = 100 and 100 - 2 * 25 = 50,
// so the content spans (100, 50) to (300, 150).
Affine Node::localTransform() const {
  const Vec2 anchorUnits =
      ignoresAnchor() ? Vec2{}
                      : Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  return {scale_,
          0,
          0,
          scale_,
          position_.x - scale_ * anchorUnits.x,
          position_.y - scale_ * anchorUnits.y};
}

Affine Node::worldTransform() const {
  Affine world = localTransform();
  // Each ancestor multiplies from the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const Node* p = parent_; p != nullptr; p = p->parent_) world = p->localTransform() * world;
  return world;
}

Rect Node::boundingBox() const {
  return localTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  return worldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
  return worldTransform().apply(local);
}

bool Node::isEffectivelyVisible() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// --- tree --------------------------------------------------------------------

void Node::addChild(Node* child) {
  // The child's own z and tag are passed on, so values set before adding survive. Null gets
  // placeholder values here and is rejected in addChildDirect.
  addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZ) {
  addChild(child, localZ, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int localZ, int tag) {
  addChildDirect(child, localZ, tag);
}

void Node::addChildDirect(Node* child, int localZ, int tag) {
  if (child == nullptr || child == this) return;
  if (child->parent_ != nullptr) {
    log("Node::addChild: the child already has a parent; ignored");
    return;
  }
  // The links and stamp are set before onEnter, which can run subclass code that looks at the
  // parent. A node with a parent was refused above, so moving one means removing it first.
  child->retain();
  child->parent_ = this;
  child->tag_ = tag;
  child->localZ_ = localZ;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  if (running_) child->onEnter();
}

// Const because readers trigger it; the list and its flag are mutable for that reason. Code that
// changes a z or the list must set the flag, or the old order stays.
void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
    if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
    return l->arrival_ < r->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::children() const {
  sortChildren();
  return children_;
}

// Searching for kNoTag finds the first child that was never given a tag.
Node* Node::childByTag(int tag) const {
  for (Node* child : children()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

void Node::removeChildByTag(int tag) {
  Node* child = childByTag(tag);
  if (child != nullptr) removeChild(child);
}

void Node::removeChild(Node* child) {
  removeChildDirect(child, true);
}

void Node::removeChildDirect(Node* child, bool doCleanup) {
  if (child == nullptr || child->parent_ != this) return;
  // Exit comes first so the subtree is stopped before its timers, actions and listeners are
  // dropped. The release is last since it may destroy the child.
  if (running_) child->onExit();
  if (doCleanup) child->cleanup();
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeFromParent() {
  if (parent_ != nullptr) parent_->removeChildDirect(this, true);
}

void Node::removeAllChildren() {
  std::vector<Node*> removed;
  // The list is emptied before any callback, so code run by onExit already sees a node without
  // children, and changes to children_ cannot disturb the loop.
  removed.swap(children_);
  childrenDirty_ = false;
  for (Node* child : removed) {
    if (running_) child->onExit();
    child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::setLocalZOrder(int z) {
  // An unchanged z keeps the old stamp, and so the place among equals. With A and B at 0 and C at
  // 1, setting C to 0 gives A, B, C; setting A to 0 changes nothing.
  if (z == localZ_) return;
  localZ_ = z;
  arrival_ = nextArrival();
  if (parent_ != nullptr) parent_->childrenDirty_ = true;
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (action == nullptr) return nullptr;
  // The last argument asks for a paused start when the node is not running; onEnter resumes it.
  Stage::current().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  Stage::current().removeAllActions(this);
}

void Node::stopActionByTag(int tag) {
  Stage::current().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
  return Stage::current().actionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
  return Stage::current().numberOfRunningActions(this);
}

// --- timers ------------------------------------------------------------------

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
  // A negative interval is raised to 0, the value scheduleEveryFrame passes.
  Stage::current().scheduler().schedule(this, key, std::move(fn), std::max(interval, 0.0f),
                                        !running_);
}

void Node::scheduleEveryFrame(const std::string& key, std::function<void(float)> fn) {
  Stage::current().scheduler().schedule(this, key, std::move(fn), 0, !running_);
}

void Node::unschedule(const std::string& key) {
  Stage::current().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
  Stage::current().scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
  return Stage::current().scheduler().isScheduled(this, key);
}

float Node::scheduledInterval(const std::string& key) const {
  return Stage::current().scheduler().interval(this, key);
}

// --- touches -----------------------------------------------------------------

void Node::addTouchListener(TouchListener* listener) {
  // A listener has one owner at a time; adding it to a second node, or twice to this one, does
  // nothing.
  if (listener == nullptr || listener->owner() != nullptr) return;
  listener->retain();
  listener->setOwner(this);
  listeners_.push_back(listener);
}

void Node::removeTouchListener(TouchListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  dropListener(listener);
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
  if (!visible_) return;
  const Affine world = parentWorld * localTransform();
  const bool clips = clipsChildren();
  if (clips) renderer.pushClip(world, contentSize_.width, contentSize_.height);
  sortChildren();
  // The index carries over between the two loops: with children at z -1, 0 and 2, the first loop
  // draws -1, then this node draws itself, then 0 and 2 follow. This relies on the sort just
  // before.
  std::size_t i = 0;
  // Negative z draws below the node's own content.
  for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
    children_[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
  if (clips) renderer.popClip();
}

void Node::draw(Renderer&, const Affine&) {}

// --- life cycle --------------------------------------------------------------

void Node::onEnter() {
  if (running_) return;
  // Set before the children enter, so a child added by a subclass meanwhile is entered by
  // addChildDirect. The guard above makes a second call harmless.
  running_ = true;
  Stage& stage = Stage::current();
  stage.scheduler().resumeTarget(this);
  stage.resumeActions(this);
  // A copy: entering never changes the tree, but subclasses may.
  const std::vector<Node*> snapshot = children();
  for (Node* child : snapshot) child->onEnter();
}

void Node::onExit() {
  if (!running_) return;
  const std::vector<Node*> snapshot = children();
  // Children exit before this node stops, the reverse of onEnter.
  for (Node* child : snapshot) child->onExit();
  running_ = false;
  Stage& stage = Stage::current();
  stage.scheduler().pauseTarget(this);
  stage.pauseActions(this);
  // The listeners stay in listeners_, so they survive an exit without cleanup.
  for (TouchListener* listener : listeners_) stage.forgetTouchListener(listener);
}

void Node::cleanup() {
  Stage& stage = Stage::current();
  stage.removeAllActions(this);
  stage.scheduler().unscheduleAllForTarget(this);
  // Swapped out first, so listeners_ is already empty while the references are dropped.
  std::vector<TouchListener*> listeners;
  listeners.swap(listeners_);
  for (TouchListener* listener : listeners) dropListener(listener);
  const std::vector<Node*> snapshot = children();
  for (Node* child : snapshot) child->cleanup();
}

}  // namespace engine

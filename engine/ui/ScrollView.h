#pragma once
// A horizontally scrolling view over an inner container that is wider than
// the view (the yard over its areas). The view owns the container; addChild,
// childByTag, removeChildByTag and removeChild act on the container, so the
// positions the game gives are container coordinates. The game owns the view
// through its parent.
//
// The initial offset is 0: the left edge of the container is visible.

#include "engine/ui/ScrollingView.h"

namespace engine {

class ScrollView : public ScrollingView {
 public:
  // The only direction in use; vertical scrolling is the list view's.
  enum class Direction { Horizontal };

  // Allocates, initialises and autoreleases a view; touch-enabled, bounce off.
  static ScrollView* create();
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction direction() const { return direction_; }
  // The container's size, never smaller than the view's; the offset is clamped to the new ends.
  void setInnerContainerSize(Size size) { setInnerSizeValue(size); }

  using Node::addChild;
  // Adds to the inner container.
  void addChild(Node* child, int localZ, int tag) override;
  // Looks among the inner container's direct children.
  Node* childByTag(int tag) const override;
  // Removes from the inner container, with cleanup; no-op when absent.
  void removeChildByTag(int tag) override;
  // Removes a child of the inner container, or the view's own child otherwise.
  void removeChild(Node* child) override;

 protected:
  ScrollView();
  friend class Creator;

 private:
  Direction direction_ = Direction::Horizontal;
};

}  // namespace engine

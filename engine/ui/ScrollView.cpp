/*
 * Sends the child calls of a horizontal view on to the inner container, so callers add, find and
 * remove content as if it sat in the view itself.
 */
#include "engine/ui/ScrollView.h"

namespace engine {

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() {
  return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
  return initWithAxis(Axis::Horizontal);
}

void ScrollView::addChild(Node* child, int localZ, int tag) {
  addToContainer(child, localZ, tag);
}

Node* ScrollView::childByTag(int tag) const {
  Node* container = innerContainer();
  return container ? container->childByTag(tag) : nullptr;
}

void ScrollView::removeChildByTag(int tag) {
  if (Node* container = innerContainer()) container->removeChildByTag(tag);
}

void ScrollView::removeChild(Node* child) {
  Node* container = innerContainer();
  // Other nodes, such as the container itself, go to Node's own removal.
  if (child && container && child->parent() == container) {
    container->removeChild(child);
    return;
  }
  Node::removeChild(child);
}

}  // namespace engine

#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {

ListView::ListView() = default;

ListView* ListView::create() {
  return createAutoreleased<ListView>();
}

bool ListView::init() {
  return initWithAxis(Axis::Vertical);
}

void ListView::setItemsMargin(float margin) {
  margin_ = margin;
  refreshLayout();
}

void ListView::pushBackItem(Node* item) {
  if (!item || !innerContainer()) return;
  addToContainer(item, 0, item->tag());
  refreshLayout();
}

std::size_t ListView::itemCount() const {
  return innerContainer() ? innerContainer()->children().size() : 0;
}

Node* ListView::itemAt(std::size_t index) const {
  if (index >= itemCount()) return nullptr;
  return innerContainer()->children()[index];
}

void ListView::setContentSize(Size size) {
  // Goes past ScrollingView's version: refreshLayout clamps the offset itself, through
  // setInnerSizeValue.
  Node::setContentSize(size);
  refreshLayout();
}

void ListView::refreshLayout() {
  Node* container = innerContainer();
  if (!container) return;
  const auto& items = container->children();
  float total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) total += margin_;
    total += items[i]->contentSize().height * items[i]->scale();
  }
  // Three items of height 40 with margin 10 give 140. In a list 100 high the container is 140
  // high; in one 200 high it grows to 200, so the items still start at the top.
  setInnerSizeValue({contentSize().width, std::max(total, contentSize().height)});
  // Each item's scaled box is placed left-aligned, whatever its anchor.
  float top = innerSize().height;
  for (Node* item : items) {
    const float s = item->scale();
    const Size size = item->contentSize();
    const Vec2 anchor = item->ignoresAnchor() ? Vec2() : item->anchorPoint();
    const float height = size.height * s;
    item->setPosition(anchor.x * size.width * s, top - height + anchor.y * height);
    top -= height + margin_;
  }
}

int ListView::indexOfItem(const Node* node) const {
  const Node* container = innerContainer();
  // A button inside a row is no item: its parent is the row, so it gives -1.
  if (!container || !node || node->parent() != container) return -1;
  const auto& items = container->children();
  const auto it = std::find(items.begin(), items.end(), node);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void ListView::fireSelection(EventType type) {
  if (!eventCallback_ || !isRunning()) return;
  // The callback may release the list or replace itself through onEvent, so both are held for the
  // call.
  RefPtr<ListView> guard(this);
  EventCallback callback = eventCallback_;
  callback(this, type);
}

void ListView::onDescendantEvent(Widget* widget, TouchEventType type) {
  ScrollingView::onDescendantEvent(widget, type);
  const int index = indexOfItem(widget);
  if (index < 0) return;
  switch (type) {
    case TouchEventType::Began:
      selectedIndex_ = index;
      selecting_ = widget;
      fireSelection(EventType::SelectionStart);
      break;
    case TouchEventType::Ended:
      if (selecting_ != widget) return;
      selecting_ = nullptr;
      fireSelection(EventType::SelectionEnd);
      break;
    case TouchEventType::Cancelled:
      if (selecting_ == widget) selecting_ = nullptr;
      break;
    case TouchEventType::Moved:
      break;
  }
}

}  // namespace engine

#pragma once
// A vertical list of items (usually layouts) laid out top-down from the top
// of the list, with a margin between them, inside a clipped rect that scrolls
// by a vertical drag. The list owns its items through its inner container; the
// game owns the list through its parent.
//
// Selection: a touch that begins on a touch-enabled item reports
// SelectionStart with selectedIndex() set to that item; releasing the same
// touch on the same item reports SelectionEnd. A release elsewhere, a cancel,
// or a drag taken over by the list reports nothing more.

#include <cstddef>
#include <functional>

#include "engine/ui/ScrollingView.h"

namespace engine {

class ListView : public ScrollingView {
 public:
  enum class EventType { SelectionStart, SelectionEnd };
  using EventCallback = std::function<void(ListView*, EventType)>;

  // Allocates, initialises and autoreleases an empty list; touch-enabled, bounce off.
  static ListView* create();
  bool init() override;

  // Kept for the game's sake: a vertical list has no horizontal shift, rows are as wide as they
  // are.
  void setGravity(int gravity) { gravity_ = gravity; }
  int gravity() const { return gravity_; }
  // Units between consecutive items; lays the items out again.
  void setItemsMargin(float margin);
  float itemsMargin() const { return margin_; }
  // Appends the item below the others (the list holds it); null is ignored.
  void pushBackItem(Node* item);
  std::size_t itemCount() const;
  // The item at index, counted from 0 at the top; null when out of range.
  Node* itemAt(std::size_t index) const;
  // Lays the items out again after the game changed their sizes.
  void refreshLayout();
  void setContentSize(Size size) override;

  // Index of the item the last selection started on; -1 before any.
  int selectedIndex() const { return selectedIndex_; }
  // Replaces the selection callback; it runs on the main thread from the touch dispatch.
  void onEvent(EventCallback callback) { eventCallback_ = std::move(callback); }
  bool hasEventCallback() const { return static_cast<bool>(eventCallback_); }

  void onDescendantEvent(Widget* widget, TouchEventType type) override;

 protected:
  ListView();
  friend class Creator;

 private:
  int indexOfItem(const Node* node) const;
  void fireSelection(EventType type);

  int gravity_ = 0;
  float margin_ = 0;
  int selectedIndex_ = -1;
  const Widget* selecting_ = nullptr;  // identity only, never dereferenced
  EventCallback eventCallback_;
};

}  // namespace engine

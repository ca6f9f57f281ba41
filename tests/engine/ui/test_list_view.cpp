// The vertical list view and its rows through the real dispatcher: layout,
// scrolling with and without bounce, hand-over of drags from buttons,
// selection events and clipping.

#include <array>

#include "UiFixture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace uitest {
namespace {

using engine::Button;
using engine::Layout;
using engine::ListView;
using engine::TouchEventType;

constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kGreen{0, 255, 0};

// The list spans x 0..640 and y 500..900 on screen; rows are 640 × 150 with a margin of 10.
constexpr float kTop = 900;
constexpr float kBottom = 500;
constexpr float kRow = 150;
constexpr float kMargin = 10;

class ListViewTest : public UiFixture {
 protected:
  ListView* makeList(int rows, bool bounce) {
    ListView* list = ListView::create();
    list->setGravity(5);
    list->setBounceEnabled(bounce);
    list->setItemsMargin(kMargin);
    list->setContentSize({640, kTop - kBottom});
    list->setAnchorPoint(0.5f, 1);
    list->setPosition(320, kTop);
    for (int i = 0; i < rows; ++i) {
      Layout* row = Layout::create();
      row->setContentSize({640, kRow});
      list->pushBackItem(row);
    }
    layer()->addChild(list, 1239);
    return list;
  }
  // Screen y of the middle of row i while the list is at offset 0.
  static float rowMiddle(int i) { return kTop - i * (kRow + kMargin) - kRow / 2; }
  // A button in the middle of row i.
  Button* addButton(ListView* list, int i, EventLog& log) {
    Button* button = Button::create(picture("row_btn.png", 120, 60, kGreen), "row_btn.png");
    button->setPosition(320, kRow / 2);
    button->addTouchEventListener(log.callback());
    list->itemAt(i)->addChild(button, 1241);
    return button;
  }
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithTheMargin) {
  struct Case {
    int rows;
    float innerHeight;
  };
  // Two rows fit (the inner height stays the list's), five overflow: 5 × 150 + 4 × 10.
  const std::array<Case, 3> cases{{{0, 400}, {2, 400}, {5, 790}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ListView* list = makeList(c.rows, false);
    step();
    EXPECT_EQ(list->itemCount(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(list->innerSize(), engine::Size(640, c.innerHeight));
    EXPECT_EQ(list->offset(), 0);
    EXPECT_EQ(list->gravity(), 5);
    for (int i = 0; i < c.rows; ++i) {
      SCOPED_TRACE(i);
      const engine::Node* row = list->itemAt(i);
      const engine::Rect box = engine::Rect(0, 0, 640, kRow);
      const engine::Vec2 lowerLeft = row->convertToWorldSpace(box.origin);
      EXPECT_FLOAT_EQ(lowerLeft.x, 0);
      EXPECT_FLOAT_EQ(lowerLeft.y, kTop - i * (kRow + kMargin) - kRow);
    }
    EXPECT_EQ(list->itemAt(c.rows), nullptr);
    list->removeFromParent();
  }
}

TEST_F(ListViewTest, DragScrollsAndClampsAtBothEndsWithoutBounce) {
  ListView* list = makeList(5, false);  // the far end is at offset 790 - 400 = 390
  EXPECT_FLOAT_EQ(list->maxOffset(), 390);
  struct Case {
    const char* label;
    float fingerDy;
    float offsetAfter;
  };
  const std::array<Case, 4> cases{{
      {"up by 100", 100, 100},
      {"up past the end", 1000, 390},
      {"down by 90", -90, 300},
      {"down past the start", -2000, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dragAndHold({320, 700}, {320, 700 + c.fingerDy}, 8);
    EXPECT_FLOAT_EQ(list->offset(), c.offsetAfter);
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->offset(), c.offsetAfter);
    // The rows move with the offset.
    EXPECT_FLOAT_EQ(list->itemAt(0)->convertToWorldSpace({0, kRow}).y, kTop + c.offsetAfter);
  }
}

TEST_F(ListViewTest, BounceOverscrollsWhileHeldAndSpringsBackAfterRelease) {
  ListView* list = makeList(5, true);
  struct Case {
    const char* label;
    float fingerDy;
    float restOffset;
  };
  const std::array<Case, 2> cases{{
      {"past the start", -100, 0},
      {"past the end", 500, 390},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    began(320, 520);
    moved(320, 520 + c.fingerDy);
    // Past an end the content follows at half the finger's pace.
    EXPECT_FLOAT_EQ(list->offset(), c.restOffset + (c.fingerDy - c.restOffset) / 2);
    ended(320, 520 + c.fingerDy);
    EXPECT_TRUE(list->isSpringingBack());
    advance(ListView::kSpringBackSeconds + 0.05f);
    EXPECT_FALSE(list->isSpringingBack());
    EXPECT_FLOAT_EQ(list->offset(), c.restOffset);
  }
}

TEST_F(ListViewTest, ListThatFitsDoesNotMoveEvenWithBounce) {
  ListView* list = makeList(2, true);
  drag({320, 700}, {320, 800}, 5);
  EXPECT_EQ(list->offset(), 0);
  EXPECT_FALSE(list->isSpringingBack());
}

TEST_F(ListViewTest, TouchDisabledListNeverScrollsButItsButtonsWork) {
  ListView* list = makeList(5, true);
  list->setTouchEnabled(false);
  EventLog log;
  addButton(list, 0, log);
  drag({320, 600}, {320, 800}, 5);
  EXPECT_EQ(list->offset(), 0);
  // A drag that starts on the button stays with it: no view wants it.
  drag({320, rowMiddle(0)}, {320, rowMiddle(0) + 25}, 5);
  EXPECT_EQ(describe(log.events), "Began,Moved,Moved,Moved,Moved,Moved,Ended");
  EXPECT_EQ(list->offset(), 0);
  log.events.clear();
  tap(320, rowMiddle(0));
  EXPECT_EQ(describe(log.events), "Began,Ended");
}

TEST_F(ListViewTest, DragFromAButtonCancelsItAndScrollsTheList) {
  ListView* list = makeList(5, true);
  EventLog log;
  Button* button = addButton(list, 0, log);
  const float y = rowMiddle(0);
  began(320, y);
  moved(320, y + 5);
  moved(320, y + 10);  // not past the threshold yet
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(list->offset(), 0);
  moved(320, y + 15);
  EXPECT_FALSE(button->isHighlighted());
  // The list follows the finger from where the touch began.
  EXPECT_FLOAT_EQ(list->offset(), 15);
  moved(320, y + 60);
  ended(320, y + 60);
  EXPECT_FLOAT_EQ(list->offset(), 60);
  EXPECT_EQ(describe(log.events), "Began,Moved,Moved,Cancelled");
  // A sideways drag of a vertical list stays with the button.
  log.events.clear();
  drag({320, y + 60}, {370, y + 60}, 5);
  EXPECT_EQ(describe(log.events), "Began,Moved,Moved,Moved,Moved,Moved,Ended");
}

TEST_F(ListViewTest, SelectionStartsOnATouchableRowAndEndsOnlyWhenReleasedOnIt) {
  struct Case {
    const char* label;
    bool rowsTouchable;
    engine::Vec2 from;
    engine::Vec2 to;
    int steps;
    const char* expected;
    int selected;
  };
  const std::array<Case, 5> cases{{
      {"tap on row 1", true, {320, rowMiddle(1)}, {320, rowMiddle(1)}, 1, "Start,End", 1},
      {"release on row 2", true, {100, rowMiddle(1)}, {100, rowMiddle(2) - 4}, 1, "Start", 1},
      {"small wobble stays on row 0",
       true,
       {320, rowMiddle(0)},
       {326, rowMiddle(0) + 6},
       3,
       "Start,End",
       0},
      {"drag taken by the list",
       true,
       {320, rowMiddle(0)},
       {320, rowMiddle(0) + 60},
       6,
       "Start",
       0},
      {"rows not touchable", false, {320, rowMiddle(1)}, {320, rowMiddle(1)}, 1, "", -1},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListView* list = makeList(5, false);
    for (std::size_t i = 0; i < list->itemCount(); ++i) {
      static_cast<Layout*>(list->itemAt(i))->setTouchEnabled(c.rowsTouchable);
    }
    std::string events;
    std::vector<int> indices;
    list->onEvent([&](ListView* l, ListView::EventType type) {
      events += std::string(events.empty() ? "" : ",") +
                (type == ListView::EventType::SelectionStart ? "Start" : "End");
      indices.push_back(l->selectedIndex());
    });
    EXPECT_TRUE(list->hasEventCallback());
    drag(c.from, c.to, c.steps);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(list->selectedIndex(), c.selected);
    for (int index : indices) EXPECT_EQ(index, c.selected);
    list->removeFromParent();
  }
}

TEST_F(ListViewTest, HandlersMayRemoveTheWholeList) {
  struct Case {
    const char* label;
    bool fromSelection;  // else from a button inside a row
  };
  const std::array<Case, 2> cases{{{"selection end", true}, {"row button", false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListView* list = makeList(5, true);
    static_cast<Layout*>(list->itemAt(1))->setTouchEnabled(true);
    int selections = 0;
    list->onEvent([&selections](ListView* l, ListView::EventType type) {
      ++selections;
      if (type == ListView::EventType::SelectionEnd) l->removeFromParent();
    });
    EventLog log;
    Button* button = addButton(list, 0, log);
    button->addTouchEventListener([&log](engine::Widget* w, TouchEventType type) {
      log.events.push_back(type);
      // The row's parent is the list's container, whose parent is the list.
      if (type == TouchEventType::Ended) w->parent()->parent()->parent()->removeFromParent();
    });
    // A spring-back is still running when the list goes.
    drag({320, 560}, {320, 480}, 2);
    ASSERT_TRUE(list->isSpringingBack());
    engine::Node* target = c.fromSelection ? list->itemAt(1) : static_cast<engine::Node*>(button);
    const engine::Size size = target->contentSize();
    const Vec2 centre = target->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(centre.x, centre.y);
    if (c.fromSelection) {
      EXPECT_EQ(selections, 2);
    } else {
      EXPECT_EQ(describe(log.events), "Began,Ended");
    }
    EXPECT_EQ(layer()->children().size(), 0u);
    advance(0.5f);
    tap(320, rowMiddle(1));
    EXPECT_EQ(selections, c.fromSelection ? 2 : 0);
  }
}

TEST_F(ListViewTest, ClippingLimitsHitTestsAndDrawingToTheListRect) {
  ListView* list = makeList(5, false);
  EventLog log;
  // Row 3's top edge is at 900 - 3 × 160 = 420: the row lies wholly below the list's bottom.
  for (std::size_t i = 0; i < list->itemCount(); ++i) {
    static_cast<Layout*>(list->itemAt(i))->setBackgroundImage(picture("row.png", 640, kRow, kRed));
  }
  Button* button = addButton(list, 3, log);
  step();
  const float y = rowMiddle(3);  // 345, outside the list
  EXPECT_LT(y, kBottom);
  EXPECT_FALSE(button->wouldClaim({320, y}));
  EXPECT_NE(whoWouldClaim(320, y), button->touchListener());
  tap(320, y);
  EXPECT_TRUE(log.events.empty());
  // Rows are drawn only inside the list's rect.
  EXPECT_EQ(pixelAt(100, kBottom + 20), kRed);
  EXPECT_EQ(pixelAt(100, kBottom - 20), Color4B::black());
  EXPECT_EQ(pixelAt(320, y), Color4B::black());

  // Scrolled up by 200 the button's middle is at 545, inside the list.
  drag({100, 600}, {100, 800}, 4);
  EXPECT_FLOAT_EQ(list->offset(), 200);
  tap(320, y + 200);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  EXPECT_EQ(pixelAt(320, y + 200), kGreen);
}

TEST_F(ListViewTest, OffsetSurvivesAPopupOpeningAndClosing) {
  ListView* list = makeList(5, true);
  dragAndHold({320, 600}, {320, 720}, 4);
  ASSERT_FLOAT_EQ(list->offset(), 120);
  engine::ColorLayer* dim = addSwallowingLayer(Color4B(0, 0, 0, 128), 1244);
  // Under the popup the list does not move.
  drag({320, 600}, {320, 800}, 4);
  EXPECT_FLOAT_EQ(list->offset(), 120);
  dim->removeFromParent();
  step();
  EXPECT_FLOAT_EQ(list->offset(), 120);
  dragAndHold({320, 720}, {320, 700}, 2);
  EXPECT_FLOAT_EQ(list->offset(), 100);
}

TEST_F(ListViewTest, ResizedRowsAreLaidOutAgainOnRefresh) {
  ListView* list = makeList(3, false);
  list->itemAt(0)->setContentSize({640, 300});
  list->refreshLayout();
  EXPECT_EQ(list->innerSize(), engine::Size(640, 300 + 150 + 150 + 2 * kMargin));
  EXPECT_FLOAT_EQ(list->itemAt(1)->convertToWorldSpace({0, kRow}).y, kTop - 300 - kMargin);
}

}  // namespace
}  // namespace uitest

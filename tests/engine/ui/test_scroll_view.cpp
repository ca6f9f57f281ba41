// The horizontal scroll view as the yard uses it: forwarding to the inner
// container, clamped scrolling without bounce, and the priority of the
// listeners inside it.

#include <array>

#include "UiFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

using engine::ScrollView;
using engine::Size;

using ScrollViewTest = UiFixture;

// The view forwards addChild, childByTag and the removals to its inner container, so callers treat
// it as the parent while the container stays its only direct child. Scrolling can then move all
// the content by moving that one node.
TEST_F(ScrollViewTest, TreeOperationsActOnTheInnerContainer) {
  ScrollView* view = makeYard(2);
  engine::Sprite* thing = engine::Sprite::create(picture("toy.png", 50, 50, {255, 0, 0}));
  thing->setPosition(900, 300);
  view->addChild(thing, 1241, 12);
  engine::Node* plain = engine::Node::create();
  view->addChild(plain);

  ASSERT_EQ(view->children().size(), 1u);
  EXPECT_EQ(view->children()[0], view->innerContainer());
  EXPECT_EQ(thing->parent(), view->innerContainer());
  EXPECT_EQ(plain->parent(), view->innerContainer());
  EXPECT_EQ(view->childByTag(12), thing);
  EXPECT_EQ(thing->localZOrder(), 1241);
  // Two areas of 640 make the container 1280 wide, which leaves 640 to scroll.
  EXPECT_EQ(view->innerSize(), Size(1280, 1136));
  EXPECT_EQ(view->offset(), 0);
  // Container coordinates: x from the yard's left edge.
  EXPECT_EQ(thing->convertToWorldSpace({25, 25}), engine::Vec2(900, 300));

  view->removeChildByTag(12);
  EXPECT_EQ(view->childByTag(12), nullptr);
  view->removeChildByTag(12);  // absent: nothing happens
  view->removeChild(plain);
  // Both ways of removing, by tag and by pointer, have to reach the container for it to end up
  // empty.
  EXPECT_TRUE(view->innerContainer()->children().empty());
  EXPECT_EQ(layer()->childByTag(3), view);
}

TEST_F(ScrollViewTest, HorizontalDragScrollsClampedWithoutBounce) {
  struct Case {
    const char* label;
    float areas;
    float fingerDx;
    float fingerDy;
    float offsetAfter;
  };
  // With three areas the far end is at 3 × 640 - 640 = 1280. With one area or none it is at 0, so
  // no drag can move the view.
  const std::array<Case, 6> cases{{
      {"left by 300", 3, -300, 0, 300},
      {"left past the far end", 3, -3000, 0, 1280},
      {"right past the start", 3, 800, 0, 0},
      {"vertical drag", 3, 0, -400, 0},
      {"one area never scrolls", 1, -300, 0, 0},
      {"no area keeps the view's width", 0, -300, 0, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScrollView* view = makeYard(c.areas);
    // Start from the middle so that "right past the start" begins at a non-zero offset.
    if (c.fingerDx > 0) drag({600, 500}, {100, 500}, 5);
    // For the drag to the right the view starts at about 500, so 800 more would lead to about -300
    // and is held at 0. The offset is read before another frame runs, because a finger lifted in
    // motion can leave the view gliding.
    drag({320, 568}, {320 + c.fingerDx, 568 + c.fingerDy}, 6);
    EXPECT_FLOAT_EQ(view->offset(), c.offsetAfter);
    EXPECT_FALSE(view->isSpringingBack());
    EXPECT_FLOAT_EQ(view->innerContainer()->convertToWorldSpace({0, 0}).x, -c.offsetAfter);
    // The container is never narrower than the view: zero areas still give 640.
    EXPECT_EQ(view->innerSize().width, 640 * std::max(c.areas, 1.0f));
    view->removeFromParent();
  }
}

TEST_F(ScrollViewTest, ListenerInsideThatClaimsKeepsTheYardStill) {
  ScrollView* view = makeYard(2);
  engine::Sprite* cat = engine::Sprite::create(picture("cat.png", 100, 100, {0, 0, 255}));
  cat->setPosition(200, 400);  // box 150..250 × 350..450
  view->addChild(cat, 1100, 1001);
  int catMoves = 0;
  bool catEnded = false;
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallow(true);
  // boundingBox is in the parent's coordinates, so the touch is converted to the container's space
  // first. The hit test then stays right when the yard has scrolled.
  listener->onBegan = [cat](const engine::Touch& touch) {
    const engine::Vec2 p = cat->parent()->convertToNodeSpace(touch.location);
    return cat->boundingBox().containsPoint(p);
  };
  listener->onMoved = [&catMoves](const engine::Touch&) { ++catMoves; };
  listener->onEnded = [&catEnded](const engine::Touch&) { catEnded = true; };
  cat->addTouchListener(listener);

  // The claim is decided when the touch begins, so the cat gets all six moves even after the
  // finger has left its box.
  drag({200, 400}, {-100, 400}, 6);
  EXPECT_EQ(view->offset(), 0);
  EXPECT_EQ(catMoves, 6);
  EXPECT_TRUE(catEnded);

  // x 400 is outside the cat's 150..250, so its listener declines and the view scrolls.
  drag({400, 400}, {100, 400}, 6);
  EXPECT_FLOAT_EQ(view->offset(), 300);
  EXPECT_EQ(catMoves, 6);
}

TEST_F(ScrollViewTest, ButtonInsideHandsAHorizontalDragToTheView) {
  ScrollView* view = makeYard(2);
  EventLog log;
  engine::Button* spot = engine::Button::create(picture("spot.png", 80, 80, {0, 255, 0}), "");
  spot->setPosition(320, 300);
  spot->addTouchEventListener(log.callback());
  view->addChild(spot, 1241, 101);

  // These 30 units are more than enough to start a scroll, but they run across the view's axis, so
  // the button keeps the touch.
  drag({320, 300}, {320, 330}, 3);  // vertical: the yard does not want it
  EXPECT_EQ(describe(log.events), "Began,Moved,Moved,Moved,Ended");
  log.events.clear();
  // Each move is 20 units, so the first one already passes the drag threshold and the button is
  // cancelled without a Moved.
  drag({320, 300}, {200, 300}, 6);
  EXPECT_EQ(describe(log.events), "Began,Cancelled");
  EXPECT_FLOAT_EQ(view->offset(), 120);
  // The button moved with the yard; a tap where it is now reaches it.
  log.events.clear();
  // The button's centre is now at 320 - 120 = 200.
  tap(200, 300);
  EXPECT_EQ(describe(log.events), "Began,Ended");
}

}  // namespace
}  // namespace uitest

// Inertia of the scrolling views: after a release while the finger moves, the
// list and the yard's scroll view glide on at the finger's speed, slow to rest,
// stop at an end or (with bounce) spring back from past it; a new touch stops
// the glide and a tap on a row is still a tap. Frames and their times come
// from the harness (the engine's scheduler clock); nothing sleeps.

#include <array>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

using engine::Button;
using engine::Layout;
using engine::ListView;
using engine::ScrollingView;
using engine::ScrollView;

constexpr Color4B kGreen{0, 255, 0};

// A list of 20 rows of 150 (margin 10) in a 400-high view: the far end is at 20 × 160 − 10 − 400.
constexpr float kTop = 900;
constexpr float kListMax = 20 * 160 - 10 - 400;

class ScrollInertiaTest : public UiFixture {
 protected:
  ListView* makeList(bool bounce, int rows = 20) {
    ListView* list = ListView::create();
    list->setGravity(5);
    list->setBounceEnabled(bounce);
    list->setItemsMargin(10);
    list->setContentSize({640, 400});
    list->setAnchorPoint(0.5f, 1);
    list->setPosition(320, kTop);
    for (int i = 0; i < rows; ++i) {
      Layout* row = Layout::create();
      row->setContentSize({640, 150});
      list->pushBackItem(row);
    }
    layer()->addChild(list, 1239);
    return list;
  }
  // Steps frames until the view stops gliding and springing; the seconds that took.
  float secondsToRest(const ScrollingView* view) {
    float seconds = 0;
    while ((view->isGliding() || view->isSpringingBack()) && seconds < 10) {
      step();
      seconds += engine::testing::Harness::kFrame;
    }
    return seconds;
  }
};

TEST_F(ScrollInertiaTest, FastDragGlidesOnSlowsDownAndRestsWithinThreeSeconds) {
  struct Case {
    const char* label;
    float fingerDy;
    int frames;
  };
  // 120 units in 6 frames is 1200 units/s; 300 in 3 frames is 6000 units/s.
  const std::array<Case, 3> cases{{
      {"a gentle flick", 120, 6},
      {"a fast flick", 300, 3},
      {"a flick back towards the start", -200, 4},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListView* list = makeList(false);
    if (c.fingerDy < 0) {
      dragAndHold({320, 550}, {320, 850}, 6);
      dragAndHold({320, 550}, {320, 850}, 6);
      dragAndHold({320, 550}, {320, 850}, 6);
    }
    const float before = list->offset();
    drag({320, 600}, {320, 600 + c.fingerDy}, c.frames);
    const float released = list->offset();
    EXPECT_FLOAT_EQ(released, before + c.fingerDy);
    ASSERT_TRUE(list->isGliding());
    // The first frames go on at about the finger's speed, in its direction.
    const float speed = c.fingerDy / (c.frames / 60.0f);
    EXPECT_NEAR(list->glideSpeed(), speed, std::fabs(speed) * 0.2f);
    step();
    const float moved = list->offset() - released;
    EXPECT_GT(moved * c.fingerDy, 0) << "the content goes on the way the finger went";
    EXPECT_NEAR(std::fabs(moved), std::fabs(speed) / 60, std::fabs(speed) / 60 * 0.3f);
    // Each frame it moves less: it slows down.
    float last = list->offset();
    float lastStep = std::fabs(moved);
    for (int i = 0; i < 20 && list->isGliding(); ++i) {
      step();
      const float stepLength = std::fabs(list->offset() - last);
      EXPECT_LE(stepLength, lastStep);
      lastStep = stepLength;
      last = list->offset();
    }
    EXPECT_LT(secondsToRest(list) + 22.0f / 60, 3.0f);
    EXPECT_GT(std::fabs(list->offset() - released), std::fabs(c.fingerDy) * 0.5f);
    // At rest it stays.
    const float rest = list->offset();
    advance(1);
    EXPECT_FLOAT_EQ(list->offset(), rest);
    list->removeFromParent();
  }
}

TEST_F(ScrollInertiaTest, FingerThatRestsBeforeLiftingLeavesTheContentStill) {
  ListView* list = makeList(false);
  dragAndHold({320, 600}, {320, 800}, 4);
  EXPECT_FLOAT_EQ(list->offset(), 200);
  EXPECT_FALSE(list->isGliding());
  advance(1);
  EXPECT_FLOAT_EQ(list->offset(), 200);
}

TEST_F(ScrollInertiaTest, GlideStopsAtAnEndOrSpringsBackFromPastItWithBounce) {
  struct Case {
    const char* label;
    bool bounce;
    float fingerDy;  // from the middle of the list
    float rest;
  };
  const std::array<Case, 4> cases{{
      {"to the far end without bounce", false, 300, kListMax},
      {"to the start without bounce", false, -300, 0},
      {"past the far end with bounce", true, 300, kListMax},
      {"past the start with bounce", true, -300, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListView* list = makeList(c.bounce);
    // Within a flick's glide of the end it heads for.
    const float startAt = c.fingerDy > 0 ? kListMax - 400 : 400;
    while (list->offset() < startAt) {
      dragAndHold({320, 500}, {320, 500 + std::min(380.0f, startAt - list->offset())}, 4);
    }
    ASSERT_FLOAT_EQ(list->offset(), startAt);
    drag({320, 600}, {320, 600 + c.fingerDy}, 3);
    ASSERT_TRUE(list->isGliding());
    float furthestPast = 0;
    for (int i = 0; i < 180 && (list->isGliding() || list->isSpringingBack()); ++i) {
      step();
      const float past = c.fingerDy > 0 ? list->offset() - kListMax : -list->offset();
      furthestPast = std::max(furthestPast, past);
    }
    EXPECT_FALSE(list->isGliding());
    EXPECT_FALSE(list->isSpringingBack());
    EXPECT_FLOAT_EQ(list->offset(), c.rest);
    if (c.bounce) {
      EXPECT_GT(furthestPast, 10) << "a glide with bounce runs past the end";
      EXPECT_LE(furthestPast, 100) << "by at most a quarter of the view";
    } else {
      EXPECT_EQ(furthestPast, 0) << "without bounce the end stops it dead";
    }
    list->removeFromParent();
  }
}

TEST_F(ScrollInertiaTest, NewTouchStopsTheGlideAndATapOnARowIsStillATap) {
  ListView* list = makeList(false);
  EventLog log;
  Button* button = Button::create(picture("row_btn.png", 640, 150, kGreen), "row_btn.png");
  button->setPosition(320, 75);
  button->addTouchEventListener(log.callback());
  list->itemAt(1)->addChild(button, 1241);

  // A touch on the list where no button is (row 0 has none) stops the glide at once.
  drag({320, 600}, {320, 660}, 6);
  ASSERT_TRUE(list->isGliding());
  step(3);
  began(320, 880);
  const float stopped = list->offset();
  EXPECT_FALSE(list->isGliding());
  step(10);
  ended(320, 880);
  EXPECT_FLOAT_EQ(list->offset(), stopped);
  advance(0.5f);
  EXPECT_FLOAT_EQ(list->offset(), stopped);

  // Back to the top; a flick, then a touch beginning on a row's button stops it too.
  while (list->offset() > 0) dragAndHold({320, 800}, {320, 500}, 4);
  drag({320, 600}, {320, 640}, 6);
  ASSERT_TRUE(list->isGliding());
  step();
  const float rowY = list->itemAt(1)->convertToWorldSpace({320, 75}).y;
  ASSERT_GT(rowY, 500);
  ASSERT_LT(rowY, kTop);
  log.events.clear();
  began(320, rowY);
  EXPECT_FALSE(list->isGliding());
  ended(320, rowY);
  EXPECT_EQ(describe(log.events), "Began,Ended");

  // At rest, a tap on the row is a tap and moves nothing.
  log.events.clear();
  const float rest = list->offset();
  const float restY = list->itemAt(1)->convertToWorldSpace({320, 75}).y;
  tap(320, restY);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  EXPECT_FALSE(list->isGliding());
  advance(0.5f);
  EXPECT_FLOAT_EQ(list->offset(), rest);
}

TEST_F(ScrollInertiaTest, YardGlidesAlongItsAreasAndStopsAtTheLastOne) {
  ScrollView* yard = makeYard(3);
  drag({500, 600}, {300, 600}, 6);  // 2000 units/s to the left: the yard moves right
  EXPECT_FLOAT_EQ(yard->offset(), 200);
  ASSERT_TRUE(yard->isGliding());
  const float seconds = secondsToRest(yard);
  EXPECT_LT(seconds, 3.0f);
  EXPECT_GT(yard->offset(), 600);
  EXPECT_LE(yard->offset(), 1280);
  EXPECT_FLOAT_EQ(yard->innerContainer()->convertToWorldSpace({0, 0}).x, -yard->offset());

  // A fast flick runs to the last area and stops there.
  drag({600, 600}, {100, 600}, 4);
  secondsToRest(yard);
  EXPECT_FLOAT_EQ(yard->offset(), 1280);
}

TEST_F(ScrollInertiaTest, ReleaseOutsideTheViewGlidesAndAResizeStopsTheGlide) {
  ListView* list = makeList(false);
  drag({320, 800}, {320, 950}, 3);  // lifted above the list's top edge
  EXPECT_FLOAT_EQ(list->offset(), 150);
  EXPECT_TRUE(list->isGliding());
  began(320, 700);
  ended(320, 700);
  EXPECT_FALSE(list->isGliding());

  drag({320, 600}, {320, 720}, 4);
  ASSERT_TRUE(list->isGliding());
  list->setContentSize({640, 300});
  EXPECT_FALSE(list->isGliding());
  const float at = list->offset();
  advance(0.5f);
  EXPECT_FLOAT_EQ(list->offset(), at);
}

}  // namespace
}  // namespace uitest

// Buttons through the real dispatcher: claim rules, release rules, mutation
// from inside the callback, and the look in the headless framebuffer.

#include <array>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"

namespace uitest {
namespace {

using engine::Button;
using engine::TouchEventType;
using Events = std::vector<TouchEventType>;

// Plain, strongly different colours, so that one pixel tells which picture was drawn.
constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kGreen{0, 255, 0};
constexpr Color4B kBlue{0, 0, 255};
constexpr Color4B kWhite{255, 255, 255};

class ButtonTest : public UiFixture {
 protected:
  // A 100 × 60 button centred on (320, 500): its rect spans x 270..370, y 470..530.
  Button* addButton(int z = 0) {
    // Red is the normal picture and green the pressed one; the pixel checks below rely on this.
    Button* button =
        Button::create(picture("btn.png", 100, 60, kRed), picture("btn_on.png", 100, 60, kGreen));
    button->setPosition(320, 500);
    button->addTouchEventListener(log.callback());
    layer()->addChild(button, z);
    return button;
  }
  // Belongs to the fixture, whose TearDown takes the harness down before members are destroyed, so
  // callbacks holding a pointer to the log do not outlive it.
  EventLog log;
};

TEST_F(ButtonTest, PicturesResolveLikeSpritesAndMissingOnesGiveAnEmptyButton) {
  // The two pictures differ in size, so the size check shows that a button is measured by its
  // normal picture alone. With that one missing the size is 0 by 0, even though the pressed
  // picture was found.
  picture("a.png", 40, 20, kRed);
  picture("b.png", 44, 24, kGreen);
  struct Case {
    const char* label;
    std::string normal;
    std::string pressed;
    engine::Size size;
    bool hasNormal;
    bool hasPressed;
  };
  const std::array<Case, 4> cases{{
      {"both found", "a.png", "b.png", {40, 20}, true, true},
      {"absolute path", absolutePath("a.png"), "b.png", {40, 20}, true, true},
      {"pressed missing", "a.png", "nope.png", {40, 20}, true, false},
      {"normal missing", "nope.png", "b.png", {0, 0}, false, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Button* button = Button::create(c.normal, c.pressed);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->contentSize(), c.size);
    EXPECT_EQ(button->normalTexture() != nullptr, c.hasNormal);
    EXPECT_EQ(button->pressedTexture() != nullptr, c.hasPressed);
    // The names are kept as they were given, also when no picture could be loaded for them.
    EXPECT_EQ(button->normalPicture(), c.normal);
    EXPECT_EQ(button->pressedPicture(), c.pressed);
    EXPECT_EQ(button->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isBright());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->hasTouchEventListener());
    // Highlighted, a button shows its pressed picture, or its normal one when that is missing.
    button->setHighlighted(true);
    EXPECT_EQ(button->shownTexture(),
              c.hasPressed ? button->pressedTexture() : button->normalTexture());
    button->addTouchEventListener([](engine::Widget*, TouchEventType) {});
    EXPECT_TRUE(button->hasTouchEventListener());
  }
}

// Without a normal picture the button has no area, so even a tap exactly on its position misses
// it.
TEST_F(ButtonTest, ButtonWithoutPictureTakesNoTouch) {
  Button* button = Button::create("missing.png", "missing.png");
  button->setPosition(320, 500);
  button->addTouchEventListener(log.callback());
  layer()->addChild(button);
  tap(320, 500);
  EXPECT_TRUE(log.events.empty());
}

// A claimed touch stays with the button wherever it goes. Moves outside only switch the highlight
// off, and the release point alone picks the last event: (330, 505) ends it, (320, 600) lies above
// the upper edge at 530 and cancels it.
TEST_F(ButtonTest, OnlyTheReleasePointDecidesEndedOrCancelled) {
  struct Move {
    float x, y;
    bool highlighted;  // expected after the move
  };
  struct Case {
    const char* label;
    Vec2 start;
    std::vector<Move> moves;
    Vec2 end;
    Events expected;
  };
  // The edge row starts on the lower-left corner (270, 470) and ends on the upper-right (370,
  // 530), so the border counts as inside on both sides. In the last row the touch was not claimed
  // at its start, so moving onto the button changes nothing.
  const std::array<Case, 5> cases{{
      {"tap inside", {320, 500}, {}, {320, 500}, {TouchEventType::Began, TouchEventType::Ended}},
      {"tap on the edge",
       {270, 470},
       {},
       {370, 530},
       {TouchEventType::Began, TouchEventType::Ended}},
      {"leave and release outside",
       {320, 500},
       {{320, 520, true}, {320, 600, false}},
       {320, 600},
       {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
        TouchEventType::Cancelled}},
      {"leave and come back",
       {320, 500},
       {{500, 500, false}, {330, 505, true}},
       {330, 505},
       {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
        TouchEventType::Ended}},
      {"begins outside", {200, 500}, {{320, 500, false}}, {320, 500}, {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log.events.clear();
    Button* button = addButton();
    began(c.start.x, c.start.y);
    // An empty list of expected events marks the row whose touch is never claimed, and there the
    // button must not light up.
    EXPECT_EQ(button->isHighlighted(), !c.expected.empty());
    for (const Move& m : c.moves) {
      moved(m.x, m.y);
      EXPECT_EQ(button->isHighlighted(), m.highlighted && !c.expected.empty());
    }
    ended(c.end.x, c.end.y);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(describe(log.events), describe(c.expected));
    // Otherwise the buttons of earlier rows would stay at the same place and compete for the next
    // touch.
    button->removeFromParent();
  }
}

// Visibility and enabled state count only when a touch is claimed. Once Began was delivered the
// button still gets its Ended, so a handler sees a finished pair even if it hides or disables the
// button itself.
TEST_F(ButtonTest, StateChangedAfterBeganIsNotCheckedAgain) {
  struct Case {
    const char* label;
    void (*change)(Button*);
  };
  const std::array<Case, 3> cases{{
      {"hidden", [](Button* b) { b->setVisible(false); }},
      {"disabled", [](Button* b) { b->setEnabled(false); }},
      {"parent hidden", [](Button* b) { b->parent()->setVisible(false); }},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log.events.clear();
    // The third row hides this layer, as it is the button's parent; it must be visible again
    // before the next button is tried.
    layer()->setVisible(true);
    Button* button = addButton();
    // Replaces the callback that addButton installed. If both were kept, each event would be
    // logged twice and the comparison would fail.
    button->addTouchEventListener([this, &c](engine::Widget* w, TouchEventType type) {
      log.events.push_back(type);
      if (type == TouchEventType::Began) c.change(static_cast<Button*>(w));
    });
    tap(320, 500);
    EXPECT_EQ(describe(log.events), "Began,Ended");
    // The changed state does hold for the next touch.
    log.events.clear();
    tap(320, 500);
    EXPECT_TRUE(log.events.empty());
    button->removeFromParent();
  }
}

TEST_F(ButtonTest, DisabledButtonPassesTouchesBelowAndKeepsItsLook) {
  // A swallowing listener under the button that claims every touch.
  int belowBegan = 0;
  // The cover is fully transparent, so it does not disturb the pixel checks further down.
  engine::TouchListener* listener =
      addSwallowingLayer(Color4B(0, 0, 0, 0), 0, &belowBegan)->touchListeners().front();
  Button* button = addButton(1);

  tap(320, 500);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  // The button swallows the touch it claims, so nothing arrives at the listener below.
  EXPECT_EQ(belowBegan, 0);
  EXPECT_EQ(whoWouldClaim(320, 500), button->touchListener());

  button->setEnabled(false);
  log.events.clear();
  tap(320, 500);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(belowBegan, 1);
  EXPECT_EQ(whoWouldClaim(320, 500), listener);

  // Disabled and highlighted shows the pressed picture; disabled alone the normal one.
  step();
  // Disabling alone must not grey the picture; that look belongs to setBright.
  EXPECT_EQ(pixelAt(320, 500), kRed);
  button->setHighlighted(true);
  step();
  EXPECT_EQ(pixelAt(320, 500), kGreen);
}

TEST_F(ButtonTest, PressedPictureWhileHeldInsideAndChildrenDrawnAbove) {
  Button* button = addButton();
  // A child in the button's local space: its lower-left quarter.
  engine::Sprite* child = engine::Sprite::create(picture("mark.png", 20, 20, kBlue));
  // The button's lower-left corner is at (270, 470), so local (25, 15) is (295, 485) on screen.
  // The mark covers 10 to each side and does not reach the button's centre, where the button's own
  // picture is checked.
  child->setPosition(25, 15);
  button->addChild(child);
  step();
  EXPECT_EQ(pixelAt(320, 500), kRed);
  EXPECT_EQ(pixelAt(295, 485), kBlue);
  // Ten points left of the button's edge at 270, where only the background shows.
  EXPECT_EQ(pixelAt(260, 500), Color4B::black());

  began(320, 500);
  EXPECT_EQ(pixelAt(320, 500), kGreen);
  EXPECT_EQ(pixelAt(295, 485), kBlue);
  // Still held but outside, so the normal picture returns before the finger is lifted.
  moved(600, 500);
  EXPECT_EQ(pixelAt(320, 500), kRed);
  ended(600, 500);
}

TEST_F(ButtonTest, NotBrightGreysThePictureButStillTakesTouches) {
  // The file is written while the arguments are evaluated, so it exists before create loads it for
  // both states.
  Button* button = Button::create(picture("white.png", 100, 60, kWhite), "white.png");
  button->setPosition(320, 500);
  button->addTouchEventListener(log.callback());
  layer()->addChild(button);
  button->setBright(false);
  step();
  // Starting from white, each channel shows the dimming value itself; the tolerance of 1 allows
  // for rounding.
  const Color4B grey = pixelAt(320, 500);
  EXPECT_NEAR(grey.r, Button::kDimmed, 1);
  EXPECT_NEAR(grey.g, Button::kDimmed, 1);
  EXPECT_NEAR(grey.b, Button::kDimmed, 1);
  tap(320, 500);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  button->setBright(true);
  step();
  EXPECT_EQ(pixelAt(320, 500), kWhite);
}

// A handler may destroy what is calling it. After the button is gone, the rest of the touch must
// neither crash nor reach its callback, so the rows acting on Began expect that one event only.
TEST_F(ButtonTest, HandlerMayRemoveItsButtonOrReplaceTheScene) {
  struct Case {
    const char* label;
    TouchEventType actOn;
    bool replaceScene;
    const char* expected;
  };
  const std::array<Case, 3> cases{{
      {"removes itself on ended", TouchEventType::Ended, false, "Began,Moved,Ended"},
      {"removes itself on began", TouchEventType::Began, false, "Began"},
      {"replaces the scene on began", TouchEventType::Began, true, "Began"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log.events.clear();
    engine::Director& director = engine::Director::instance();
    // Each row gets its own scene, because the last one replaces it from inside the callback.
    engine::Scene* start = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    start->addChild(screen);
    director.replaceScene(start);
    step();
    Button* button = Button::create(picture("btn.png", 100, 60, kRed), "btn.png");
    button->setPosition(320, 500);
    button->addTouchEventListener([this, &c, &director](engine::Widget* w, TouchEventType type) {
      log.events.push_back(type);
      if (type != c.actOn) return;
      if (c.replaceScene) {
        director.replaceScene(engine::Scene::create());
      } else {
        w->removeFromParent();
      }
    });
    screen->addChild(button);
    began(320, 500);
    moved(322, 502);
    ended(322, 502);
    step();
    EXPECT_EQ(describe(log.events), c.expected);
    // The running scene may differ from the starting one only in the row that replaces it;
    // removing a button leaves the scene alone.
    EXPECT_EQ(director.runningScene() != start, c.replaceScene);
  }
}

TEST_F(ButtonTest, ButtonMovedToAnotherParentStillTakesTouches) {
  Button* button = addButton();
  engine::Node* holder = engine::Node::create();
  layer()->addChild(holder);
  // Removal cleans the button up; adding it again must bring its touch handling back.
  engine::RefPtr<Button> keep(button);
  // The parent gives up its hold on the button here; keep holds it until it is added again.
  button->removeFromParent();
  tap(320, 500);
  EXPECT_TRUE(log.events.empty());
  // The holder was never moved from its default position, so the button is hit at the same design
  // point as before.
  holder->addChild(button);
  tap(320, 500);
  EXPECT_EQ(describe(log.events), "Began,Ended");
}

TEST_F(ButtonTest, DimLayerBlocksButtonsBelowWhilePopupButtonsAboveItWork) {
  // Its z of 1241 puts it under the dim layer at 1244, as both are children of the same layer.
  Button* below = addButton(1241);
  engine::ColorLayer* dim = addSwallowingLayer(Color4B(0, 0, 0, 128), 1244);
  engine::TouchListener* guard = dim->touchListeners().front();
  EventLog popupLog;
  Button* yes = Button::create(picture("yes.png", 80, 40, kGreen), "yes.png");
  yes->setPosition(320, 300);
  yes->addTouchEventListener(popupLog.callback());
  // This z orders only the children of the dim layer. The button lies above the guard because it
  // is a child of the layer the guard belongs to, not because 1245 exceeds 1244.
  dim->addChild(yes, 1245);

  tap(320, 500);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(whoWouldClaim(320, 500), guard);
  tap(320, 300);
  EXPECT_EQ(describe(popupLog.events), "Began,Ended");
  EXPECT_EQ(whoWouldClaim(320, 300), yes->touchListener());

  // Taking the layer away also removes its guard and the popup button, so the button below can be
  // reached again.
  dim->removeFromParent();
  tap(320, 500);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  EXPECT_EQ(whoWouldClaim(320, 500), below->touchListener());
}

}  // namespace
}  // namespace uitest

// List rows: the background picture at its natural size, and touch handling
// switched off (children still react) or on (the row claims).

#include <array>

#include "UiFixture.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace uitest {
namespace {

using engine::Layout;

constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kGreen{0, 255, 0};

class LayoutTest : public UiFixture {
 protected:
  // A 640 × 150 row centred on (320, 600): it spans y 525..675.
  Layout* addRow() {
    Layout* row = Layout::create();
    row->setContentSize({640, 150});
    row->setPosition(320, 600);
    layer()->addChild(row, 1);
    return row;
  }
};

TEST_F(LayoutTest, BackgroundIsDrawnCentredAtItsNaturalSize) {
  struct Probe {
    float x, y;
    Color4B expected;
  };
  struct Case {
    const char* label;
    int w, h;
    std::vector<Probe> probes;
  };
  const Color4B none = Color4B::black();
  const std::array<Case, 2> cases{{
      // 200 × 50 covers x 220..420, y 575..625.
      {"smaller than the row",
       200,
       50,
       {{320, 600, kRed}, {230, 580, kRed}, {210, 600, none}, {320, 640, none}}},
      // 800 × 20 is not squeezed into the row: it runs past both sides of the screen.
      {"wider than the row", 800, 20, {{2, 600, kRed}, {637, 600, kRed}, {320, 615, none}}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Layout* row = addRow();
    const std::string name = std::string("bg_") + std::to_string(c.w) + ".png";
    row->setBackgroundImage(picture(name, c.w, c.h, kRed));
    EXPECT_EQ(row->backgroundImage(), name);
    ASSERT_NE(row->backgroundTexture(), nullptr);
    EXPECT_EQ(row->contentSize(), engine::Size(640, 150));
    step();
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(pixelAt(p.x, p.y), p.expected);
    }
    row->removeFromParent();
  }
}

TEST_F(LayoutTest, MissingBackgroundLeavesTheRowEmpty) {
  Layout* row = addRow();
  row->setBackgroundImage("nowhere.png");
  EXPECT_EQ(row->backgroundImage(), "nowhere.png");
  EXPECT_EQ(row->backgroundTexture(), nullptr);
  step();
  EXPECT_EQ(pixelAt(320, 600), Color4B::black());
}

TEST_F(LayoutTest, TouchDisabledRowLetsItsButtonsReactAndPassesTheRest) {
  // A swallowing listener below, to see which touches go through the row.
  int belowBegan = 0;
  addSwallowingLayer(Color4B(0, 0, 0, 0), 0, &belowBegan);

  Layout* row = addRow();
  EXPECT_FALSE(row->isTouchEnabled());
  EventLog log;
  engine::Button* buy = engine::Button::create(picture("buy.png", 100, 60, kGreen), "buy.png");
  buy->setPosition(500, 75);
  buy->addTouchEventListener(log.callback());
  row->addChild(buy, 1241);

  tap(500, 600);
  EXPECT_EQ(describe(log.events), "Began,Ended");
  tap(100, 600);
  EXPECT_EQ(belowBegan, 1);

  row->setTouchEnabled(true);
  EventLog rowLog;
  row->addTouchEventListener(rowLog.callback());
  tap(100, 600);
  EXPECT_EQ(belowBegan, 1);
  EXPECT_EQ(describe(rowLog.events), "Began,Ended");
  EXPECT_EQ(whoWouldClaim(100, 600), row->touchListener());
  // The button inside still comes first.
  EXPECT_EQ(whoWouldClaim(500, 600), buy->touchListener());
}

}  // namespace
}  // namespace uitest

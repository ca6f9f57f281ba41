// The shared screen frame and overlays: the digit counter, the frame's pieces
// and their buttons, the modal popup in both forms, the result popup and the
// blocking layer, built on a plain layer of a running scene and driven by
// touches at design coordinates.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/MenuFixture.h"
#include "Common.h"
#include "DigitCounter.h"
#include "GameTypes.h"
#include "Main.h"
#include "Popup.h"
#include "Purchase.h"
#include "ScreenFrame.h"
#include "engine/app/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

using engine::testing::worldBox;
using gametest::MenuTest;

// Expected positions are written as fractions of this design size, so 0.5 of each gives the centre
// at 320, 568 and 0.965 * kH puts the header line at y 1096.24.
constexpr float kW = 640;
constexpr float kH = 1136;

// The tests share this fixture: showFrame fills list and the row buttons count into rowTaps. Each
// test calls bootMenus before building anything, and a test that cares about the balance sets the
// coins before showFrame, which builds the counters.
class ScreenFrameTest : public MenuTest {
 protected:
  // A running scene whose layer holds the whole frame with a food screen's header and one row
  // with a button; the layer.
  engine::Layer* showFrame() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    // The background goes in before any other piece, since the placement test reads it as the
    // layer's first child.
    ScreenFrame::setBG(layer);
    ScreenFrame::Header header;
    header.title = "ttl_food_setti.png";
    // The plus button must hand this code to Common when it is tapped, which is how the purchase
    // screen's opener is checked.
    header.purchaseReferer = kPurchaseFromFood;
    ScreenFrame::setHeader(layer, header);
    ScreenFrame::setCoins(layer);
    list = ScreenFrame::setList(layer);
    // Six rows are more than the list can show, so it can scroll: 6 * 159.04 plus five margins of
    // 10 is about 1004, against a view about 761 high. With fewer than five rows the popup test
    // could not get an offset above zero.
    for (int i = 0; i < 6; ++i) {
      engine::Layout* row = ScreenFrame::createOneItemRow();
      // All six buttons raise the same counter, so rowTaps tells that some row was tapped but not
      // which one.
      engine::Button* buy = ScreenFrame::createButton("btn_buy.png", [this] { ++rowTaps; });
      buy->setPosition(0.8f * row->contentSize().width, 0.31f * row->contentSize().height);
      row->addChild(buy, kZButtons);
      list->pushBackItem(row);
    }
    ScreenFrame::setCloseButton(layer);
    ScreenFrame::setAD(layer);
    show(scene);
    return layer;
  }

  engine::ListView* list = nullptr;
  int rowTaps = 0;
};

// The given point is the right edge of the last digit, and each digit to the left steps back by
// one pitch. The pitch is used as given and is not multiplied by the scale.
TEST_F(ScreenFrameTest, DigitCounterStandsRightAlignedAtItsPitch) {
  struct Case {
    const char* name;
    long long value;
    float pitch;
    float scale;
    const char* text;
  };
  // A negative value is drawn as a single zero, with neither a minus sign nor its digits: -7 gives
  // "0".
  const std::array<Case, 4> cases{{
      {"zero", 0, 28, 1, "0"},
      {"five digits", 12345, 28, 1, "12345"},
      {"the login board's pitch and scale", 12345, 34, 1.2f, "12345"},
      {"a negative value", -7, 28, 1, "0"},
  }};
  bootMenus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parent for each case keeps its child count equal to the digits of that one number.
    engine::Node* parent = engine::Node::create();
    const auto digits = DigitCounter::addNumber(parent, c.value, {400, 500},
                                                {"number/number%c.png", c.pitch, c.scale, 1238});
    const std::string text = c.text;
    // Checked with ASSERT because the lines below take front, back and an index from these
    // vectors.
    ASSERT_EQ(digits.size(), text.size());
    ASSERT_EQ(parent->children().size(), text.size());
    // The last character is added first.
    EXPECT_EQ(parent->children().front(), digits.back());
    for (std::size_t i = 0; i < text.size(); ++i) {
      SCOPED_TRACE(i);
      engine::Sprite* digit = digits[i];
      EXPECT_EQ(digit->pictureName(), std::string("number/number") + text[i] + ".png");
      EXPECT_EQ(digit->anchorPoint(), engine::Vec2(1.0f, 0.5f));
      EXPECT_EQ(digit->scale(), c.scale);
      EXPECT_EQ(digit->localZOrder(), 1238);
      // The style here names no first tag, so the digits stay untagged; the next test passes 2000
      // and gets numbered ones.
      EXPECT_EQ(digit->tag(), engine::Node::kNoTag);
      // The returned digits are in reading order. For "12345" at pitch 28 the 5 (i = 4) ends at
      // 400 and the 1 (i = 0) at 400 - 28 * 4 = 288; at pitch 34 the 1 ends at 264.
      const float right = 400 - c.pitch * static_cast<float>(text.size() - 1 - i);
      // The right edge, whatever the digit's own width and scale.
      EXPECT_FLOAT_EQ(digit->boundingBox().maxX(), right);
      EXPECT_FLOAT_EQ(digit->boundingBox().midY(), 500);
      // The content size is the picture's own, before scaling, so the same width is expected at
      // scale 1.2.
      EXPECT_FLOAT_EQ(digit->contentSize().width, gametest::digitWidth(text[i] - '0'));
    }
    // Equal anchors and scales make the distance between positions a whole number of pitches, four
    // for five digits: 112 or 136.
    if (text.size() == 5) {
      EXPECT_FLOAT_EQ(digits.back()->position().x - digits.front()->position().x, 4 * c.pitch);
    }
  }
}

TEST_F(ScreenFrameTest, DigitCounterTagsAndTextAsWritten) {
  bootMenus();
  engine::Node* parent = engine::Node::create();
  // Tags count up from 2000 in reading order, so 1, 2 and 0 carry 2000, 2001 and 2002, although
  // the sprites are added from the right.
  const auto digits =
      DigitCounter::addText(parent, "120", {100, 50}, {"number/spnumber%c.png", 28, 1, 1240, 2000});
  ASSERT_EQ(digits.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parent->childByTag(2000 + i), digits[i]) << i;
  EXPECT_EQ(digitsShown(digits), "120");
  // Empty text gives no sprites at all, unlike the number zero, which still shows one digit.
  EXPECT_TRUE(DigitCounter::addText(parent, "", {0, 0}, {"number/number%c.png"}).empty());
  EXPECT_EQ(DigitCounter::pictureFor("kakin%c.png", '7'), "kakin7.png");
}

TEST_F(ScreenFrameTest, FramePiecesStandWhereTheyBelong) {
  bootMenus();
  // A zero and a five-digit balance cover both the shortest counter and a long one. They are set
  // before showFrame so that the digits it builds already show them.
  setCoins(0, 12345);
  engine::Layer* layer = showFrame();
  const auto& children = layer->children();

  // Each expectation lists picture, z-order, anchor and position. The z-orders hold the stacking
  // together: background 1, plate and title 1237, digits 1238, list 1239, buttons 1241, ad frame
  // 1243, then a popup's dim layer at 1244 with its parts at 1245.
  gametest::expectPlaced(children[0], {"menu_background.png", 1, {0.5f, 0.5f}, {320, 568}});
  const auto plates = sprites(layer, "header_main");
  ASSERT_EQ(plates.size(), 1u);
  gametest::expectPlaced(plates[0],
                         {"header_main.png", 1237, {0.5f, 0.5f}, {0.39f * kW, 0.965f * kH}});
  const auto titles = sprites(layer, "ttl_");
  ASSERT_EQ(titles.size(), 1u);
  gametest::expectPlaced(titles[0], {"ttl_food_setti.png", 1237, {0.5f, 0.5f}, {320, 0.885f * kH}});

  engine::Button* plus = button("btn_kakinplus.png");
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->position(), engine::Vec2(0.66f * kW, 0.965f * kH));
  EXPECT_EQ(plus->localZOrder(), 1241);
  EXPECT_EQ(plus->pressedPicture(), "btn_kakinplus.png");

  // The two counters are told apart only by their picture names, so this search must not match the
  // golden "spnumber" digits.
  const auto normal = sprites(layer, "number/number");
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_EQ(digitsShown(normal), "0");
  EXPECT_FLOAT_EQ(normal[0]->boundingBox().maxX(), 0.27f * kW);
  const auto golden = sprites(layer, "number/spnumber");
  ASSERT_EQ(golden.size(), 5u);
  EXPECT_EQ(digitsShown(golden), "12345");
  for (engine::Sprite* s : golden) {
    EXPECT_EQ(s->localZOrder(), 1238);
    EXPECT_FLOAT_EQ(s->position().y, 0.965f * kH);
  }
  // These sprites come in the order they were added, last digit first: golden[0] is the 5 ending
  // at 345.6, and golden[4] is the 1, four pitches of 28 to its left at 233.6.
  EXPECT_FLOAT_EQ(golden[0]->boundingBox().maxX(), 0.54f * kW);
  EXPECT_FLOAT_EQ(golden[4]->boundingBox().maxX(), 0.54f * kW - 112);

  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->localZOrder(), 1239);
  EXPECT_EQ(list->gravity(), 5);
  EXPECT_TRUE(list->isBounceEnabled());
  EXPECT_EQ(list->itemsMargin(), 10);
  const engine::Rect box = worldBox(list);
  // The list runs from y 181.76 to 942.88, which keeps it between the title's centre at 1005.36
  // and the close button's at 136.32.
  EXPECT_FLOAT_EQ(box.maxY(), 0.83f * kH);
  EXPECT_FLOAT_EQ(box.minY(), 0.16f * kH);
  EXPECT_FLOAT_EQ(box.minX(), 0);
  EXPECT_FLOAT_EQ(box.size.width, kW);
  auto* row = dynamic_cast<engine::Layout*>(list->itemAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->contentSize(), engine::Size(kW, 0.14f * kH));
  EXPECT_EQ(row->backgroundImage(), "list_shop.png");
  EXPECT_FALSE(row->isTouchEnabled());

  engine::Button* close = button("btn_footer_close.png");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->position(), engine::Vec2(320, 0.12f * kH));
  EXPECT_EQ(close->localZOrder(), 1241);
  const auto ads = sprites(layer, "bg_ad.png");
  ASSERT_EQ(ads.size(), 1u);
  gametest::expectPlaced(ads[0], {"bg_ad.png", 1243, {0.5f, 0}, {320, 0}});
  // The ad frame is drawn over the frame: its red shows at the bottom edge.
  EXPECT_EQ(harness->pixelAtDesign(320, 5), (engine::Color4B{200, 50, 50, 255}));
}

TEST_F(ScreenFrameTest, TwoCellRowsSplitTheWidthInQuarters) {
  bootMenus();
  engine::Layout* row = ScreenFrame::createTwoCellRow();
  EXPECT_EQ(row->contentSize(), engine::Size(kW, 0.27f * kH));
  EXPECT_TRUE(row->backgroundImage().empty());
  EXPECT_FALSE(row->isTouchEnabled());
  // Two cells of half the width have their centres at one and three quarters of it: 160 and 480 of
  // 640. Both stand at half the row's height, 153.36.
  EXPECT_EQ(ScreenFrame::cellCentre(row, 0), engine::Vec2(160, 0.5f * 0.27f * kH));
  EXPECT_EQ(ScreenFrame::cellCentre(row, 1), engine::Vec2(480, 0.5f * 0.27f * kH));
}

TEST_F(ScreenFrameTest, CoinPlusOpensThePurchaseScreenWithTheScreensCode) {
  bootMenus();
  showFrame();
  // Cleared first, so the code found afterwards can only come from the tap.
  Common::getInstance()->purchaseReferer = 0;
  tap(button("btn_kakinplus.png"));
  EXPECT_EQ(Common::getInstance()->purchaseReferer, kPurchaseFromFood);
  EXPECT_NE(shown<Purchase>(), nullptr);
}

TEST_F(ScreenFrameTest, CloseReturnsToTheYardInItsNormalMode) {
  bootMenus();
  showFrame();
  // Starts at a value other than zero, so the zero below shows that closing reset it.
  Common::getInstance()->placingSpotType = 2;
  tap(button("btn_footer_close.png"));
  EXPECT_EQ(Common::getInstance()->placingSpotType, 0);
  EXPECT_NE(shown<Main>(), nullptr);
}

TEST_F(ScreenFrameTest, ConfirmationPopupBlocksEveryButtonUnderIt) {
  bootMenus();
  engine::Layer* layer = showFrame();
  // Scrolled a little, so the no button's "exactly as it was" includes the list's offset.
  harness->drag({320, 600}, {320, 700});
  harness->advance(3.0f);  // at rest after its glide
  const float offset = list->offset();
  // With an offset of zero the comparison after the popup closes would prove nothing.
  ASSERT_GT(offset, 0);
  const std::size_t before = layer->children().size();

  int yes = 0;
  engine::ColorLayer* popup = Popup::showConfirmation(
      layer, {"food/food1.png", 0.5f, "Do you want to buy it?"}, [&yes] { ++yes; }, kTagPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(layer->childByTag(kTagPopup), popup);
  EXPECT_EQ(popup->localZOrder(), 1244);
  EXPECT_EQ(popup->color(), (engine::Color4B{0, 0, 0, 128}));
  EXPECT_EQ(popup->contentSize(), engine::Size(kW, kH));
  harness->step();

  // Every frame button, a row button and empty places: the dim layer takes them all.
  const std::array<const engine::Node*, 3> under{
      button("btn_kakinplus.png"), button("btn_footer_close.png"), button("btn_buy.png", 1)};
  for (const engine::Node* node : under) {
    ASSERT_NE(node, nullptr);
    // The query names the node that would take a touch at the button's centre; the tap then sends
    // a real one, so both the claim and its lack of effect are checked.
    const engine::Rect box = worldBox(node);
    EXPECT_EQ(harness->whoWouldClaimNode(box.midX(), box.midY()), popup);
    tap(node);
  }
  // A bottom corner, the middle of the popup's board, a top corner and the list area. The dim
  // layer claims the point on the board too, so the board's picture lets no touch through.
  for (const engine::Vec2 point : {engine::Vec2{20, 20}, {320, 568}, {600, 1100}, {320, 800}}) {
    EXPECT_EQ(harness->whoWouldClaimNode(point.x, point.y), popup);
    harness->tap(point.x, point.y);
  }
  EXPECT_EQ(rowTaps, 0);
  EXPECT_EQ(yes, 0);
  // A tap reaching the plus button would have left kPurchaseFromFood here.
  EXPECT_EQ(Common::getInstance()->purchaseReferer, 0);
  EXPECT_EQ(content(), layer) << "no screen change under the popup";

  // The popup's own buttons still take their touches.
  tap(button("btn_yes.png"));
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(layer->childByTag(kTagPopup), popup) << "yes leaves the popup to its screen";
  // The no button needs no callback from the screen: the popup removes itself, and the layer is
  // back to its earlier child count.
  tap(button("btn_no.png"));
  EXPECT_EQ(layer->childByTag(kTagPopup), nullptr);
  EXPECT_EQ(layer->children().size(), before);
  EXPECT_EQ(list->offset(), offset);
  EXPECT_EQ(yes, 1);

  // And with the popup gone, the buttons under it work again.
  tap(button("btn_buy.png", 1));
  EXPECT_EQ(rowTaps, 1);
}

TEST_F(ScreenFrameTest, PopupBoardPictureMessageAndButtonsInOrder) {
  bootMenus();
  engine::Layer* layer = showFrame();
  engine::ColorLayer* popup = Popup::showConfirmation(
      layer, {"food/food2.png", 0.5f, "A question that is long enough to wrap over two lines."},
      [] {}, kTagPopup);
  ASSERT_NE(popup, nullptr);
  const auto& parts = popup->children();
  ASSERT_EQ(parts.size(), 5u);
  gametest::expectPlaced(parts[0], {"bord1.png", 1245, {0.5f, 0.5f}, {320, 568}});
  // The picture stands on y 624.8 and grows upwards, while the message hangs from y 602.08 and
  // grows downwards, so neither a tall picture nor a long text runs into the other.
  gametest::expectPlaced(parts[1], {"food/food2.png", 1245, {0.5f, 0}, {320, 0.55f * kH}});
  EXPECT_EQ(parts[1]->scale(), 0.5f);
  auto* message = dynamic_cast<engine::Label*>(parts[2]);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "A question that is long enough to wrap over two lines.");
  EXPECT_EQ(message->fontFile(), "font/FOT-YurukaStd-UB.otf");
  EXPECT_FALSE(message->fontPath().empty());
  EXPECT_EQ(message->fontSize(), 24);
  EXPECT_EQ(message->textColor(), engine::Color4B::black());
  EXPECT_EQ(message->maxLineWidth(), 480);
  EXPECT_EQ(message->lineHeight(), 40);
  EXPECT_EQ(message->anchorPoint(), engine::Vec2(0.5f, 1.0f));
  EXPECT_EQ(message->position(), engine::Vec2(320, 0.53f * kH));
  EXPECT_EQ(message->localZOrder(), 1245);
  // The text is chosen to be wider than the 480 limit. Two lines of 40 end near y 522, still above
  // the buttons' centres at 420.32.
  EXPECT_GE(message->lineCount(), 2u);
  auto* yes = dynamic_cast<engine::Button*>(parts[3]);
  auto* no = dynamic_cast<engine::Button*>(parts[4]);
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(yes->normalPicture(), "btn_yes.png");
  EXPECT_EQ(yes->position(), engine::Vec2(0.3f * kW, 0.37f * kH));
  EXPECT_EQ(no->normalPicture(), "btn_no.png");
  EXPECT_EQ(no->pressedPicture(), "btn_no.png");
  EXPECT_EQ(no->position(), engine::Vec2(0.7f * kW, 0.37f * kH));

  // Drawn over the frame: the board's white at the centre, the dim over the header.
  harness->step();
  EXPECT_EQ(harness->pixelAtDesign(100, 750), engine::Color4B::white());
  const engine::Color4B dimmed = harness->pixelAtDesign(40, 40);
  // Black at alpha 128 leaves about half of what lies below: 200 becomes roughly 99.6, under the
  // limit of 102, while an undimmed 200 would fail.
  EXPECT_LT(dimmed.r, 200 / 2 + 2);
}

TEST_F(ScreenFrameTest, MessageFormHasOneCloseButtonUnderTheBoard) {
  bootMenus();
  engine::Layer* layer = showFrame();
  int closes = 0;
  engine::ColorLayer* popup = Popup::showMessage(
      layer, {"", 1, "Nothing to show."}, [&closes] { ++closes; }, kTagPopup);
  ASSERT_NE(popup, nullptr);
  // An empty picture name adds no sprite, which moves the close button to index 2.
  ASSERT_EQ(popup->children().size(), 3u) << "board, message, close: no picture";
  auto* close = dynamic_cast<engine::Button*>(popup->children()[2]);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->normalPicture(), "btn_close.png");
  EXPECT_EQ(close->position(), engine::Vec2(320, 0.37f * kH));
  harness->step();
  tap(close);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(layer->childByTag(kTagPopup), popup) << "the close's action is the screen's";
}

TEST_F(ScreenFrameTest, ResultPopupCloseRebuildsTheScreen) {
  bootMenus();
  engine::Layer* layer = showFrame();
  int rebuilt = 0;
  // The callback here returns the scene to show next, and the popup's close button switches to it;
  // the other two forms only run an action.
  Popup::showResult(
      layer, {"food/food1.png", 0.5f, "Done."},
      [&rebuilt] {
        ++rebuilt;
        return Main::createScene();
      },
      kTagPopup);
  harness->step();
  tap(button("btn_close.png"));
  EXPECT_EQ(rebuilt, 1);
  EXPECT_NE(shown<Main>(), nullptr);
}

TEST_F(ScreenFrameTest, BlockingLayerSwallowsTouchesUntilRemoved) {
  bootMenus();
  engine::Layer* layer = showFrame();
  engine::ColorLayer* block = Popup::addBlockingLayer(layer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->localZOrder(), 1244);
  // Without a tag the layer cannot be looked up later, so whoever adds it keeps the returned
  // pointer to remove it.
  EXPECT_EQ(block->tag(), engine::Node::kNoTag);
  // Full transparency does not stop it taking touches. Its z-order, the same as a popup's dim
  // layer, puts it above every button of the frame.
  EXPECT_EQ(block->opacity(), 0);
  EXPECT_EQ(block->contentSize(), engine::Size(kW, kH));
  harness->step();
  // Invisible: the header's plate shows through.
  EXPECT_EQ(harness->pixelAtDesign(240, 0.965f * kH), (engine::Color4B{120, 80, 40, 255}));

  tap(button("btn_buy.png"));
  tap(button("btn_footer_close.png"));
  EXPECT_EQ(rowTaps, 0);
  EXPECT_EQ(content(), layer);

  block->removeFromParent();
  harness->step();
  tap(button("btn_buy.png"));
  // Exactly one: the tap made while the layer was up was dropped, not kept for later.
  EXPECT_EQ(rowTaps, 1);
}

}  // namespace

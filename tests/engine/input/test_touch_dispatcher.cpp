/*
 * Checks which listener gets a touch and what it hears afterwards. A Stage boots a scene with one
 * layer, Recorders write the events they get into a shared log, and the tests compare the log with
 * the expected sequence. Touches are queued by the harness and delivered inside a frame: the last
 * drawn listener is offered the touch first, and only those that claim it hear the moves and the
 * end. Later tests change the scene, the loop or the claim in the middle of a touch.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"
#include "support/Probed.h"

namespace engine {
namespace {

using testing::Harness;
using testing::HarnessOptions;
using Log = std::vector<std::string>;

// A listener that writes "<name> <event>" for every event it gets.
struct Recorder {
  TouchListener* listener = TouchListener::create();
  std::vector<Touch> touches;
  Recorder(Node* node, const std::string& name, Log& log, bool claims, bool swallows = true) {
    listener->setSwallow(swallows);
    // `name` and `claims` are copied, but `touches` is reached through `this`, so the recorder has
    // to stay alive and in place for as long as its listener may be called.
    listener->onBegan = [=, &log](const Touch& t) {
      log.push_back(name + " began");
      touches.push_back(t);
      return claims;
    };
    listener->onMoved = [=, &log](const Touch& t) {
      log.push_back(name + " moved");
      touches.push_back(t);
    };
    listener->onEnded = [=, &log](const Touch& t) {
      log.push_back(name + " ended");
      touches.push_back(t);
    };
    // Cancelled events go only to the log; `touches` holds began, moved and ended.
    listener->onCancelled = [=, &log](const Touch&) { log.push_back(name + " cancelled"); };
    node->addTouchListener(listener);
  }
  // The handlers of a copy would still fill the first recorder's `touches`.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
};

// Claims only inside the node's world box, like a game piece or a widget.
void claimInsideBox(TouchListener* listener, Node* node) {
  // hitTest gives the answer without running a handler, so whoWouldClaim can ask it and leave
  // nothing in the log.
  listener->hitTest = [node](Vec2 p) { return testing::worldBox(node).containsPoint(p); };
  // The handler set so far is moved inside the new one, so call this after the Recorder is built;
  // assigning onBegan later would drop the box test. A miss returns before the inner handler runs
  // and so is not logged, and with no inner handler a hit is enough to claim.
  listener->onBegan = [listener, inner = listener->onBegan](const Touch& t) {
    return listener->hitTest(t.location) && (!inner || inner(t));
  };
}

struct Stage {
  // Comes first so that the engine is up before the scene and layer below are created.
  Harness h;
  Director& d = Director::instance();
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  explicit Stage(HarnessOptions options = {}) : h(options) {
    scene->addChild(layer);
    d.runWithScene(scene);
    h.step();
  }
  // x and y are in the parent's space. Among siblings of equal z, the one added later lies on top.
  Node* box(Node* parent, float x, float y, float w, float h_, int z = 0) {
    Node* node = Node::create();
    node->setContentSize({w, h_});
    node->setPosition(x, y);
    parent->addChild(node, z);
    return node;
  }
};

TEST(TouchDispatch, OffersBeganInReverseDrawingOrder) {
  Stage s;
  Log log;
  Node* bottom = s.box(s.layer, 0, 0, 10, 10, 0);
  Node* top = s.box(s.layer, 0, 0, 10, 10, 5);
  Node* middle = s.box(s.layer, 0, 0, 10, 10, 0);  // equal z to bottom, later: above it
  Node* childOfBottom = s.box(bottom, 0, 0, 5, 5);
  // Nobody claims, so the offer travels through all five. They are registered in another order
  // than the expected one, which rules out registration order as the cause.
  Recorder rb(bottom, "bottom", log, false), rt(top, "top", log, false),
      rm(middle, "middle", log, false), rc(childOfBottom, "child", log, false),
      rl(s.layer, "layer", log, false);
  s.h.tap(1, 1);
  EXPECT_EQ(log, (Log{"top began", "middle began", "child began", "bottom began", "layer began"}));
}

TEST(TouchDispatch, TheFirstClaimWinsAndSwallowingHidesTheTouchFromTheRest) {
  struct Case {
    const char* name;
    bool topClaims, topSwallows;
    Log expected;
  };
  // Swallowing matters only together with a claim: in the last row the top listener would swallow
  // but refuses, so the touch goes on, and after its refusal it hears no moves and no end.
  const std::array<Case, 3> cases{{
      {"swallowed", true, true, {"top began", "top moved", "top ended"}},
      {"claimed, not swallowed",
       true,
       false,
       {"top began", "low began", "top moved", "low moved", "top ended", "low ended"}},
      {"passed on", false, true, {"top began", "low began", "low moved", "low ended"}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    Log log;
    Node* low = s.box(s.layer, 0, 0, 100, 100);
    Node* top = s.box(s.layer, 0, 0, 100, 100);
    Recorder rl(low, "low", log, true), rt(top, "top", log, c.topClaims, c.topSwallows);
    s.h.drag({10, 10}, {20, 20}, 1);
    EXPECT_EQ(log, c.expected);
    s.d.reset();
  }
}

TEST(TouchDispatch, TouchesCarryTheirStartAndPreviousLocations) {
  Stage s;
  Log log;
  Recorder r(s.layer, "layer", log, true);
  s.h.drag({10, 20}, {40, 80}, 2);
  // Began, two moves and ended. Two steps from (10, 20) to (40, 80) pass through the middle, (25,
  // 50), which is the previous location of the second move.
  ASSERT_EQ(r.touches.size(), 4u);
  EXPECT_EQ(r.touches[2].location, Vec2(40, 80));
  EXPECT_EQ(r.touches[2].previousLocation, Vec2(25, 50));
  EXPECT_EQ(r.touches[2].startLocation, Vec2(10, 20));
  EXPECT_EQ(r.touches[3].location, Vec2(40, 80));
}

TEST(TouchDispatch, ADimLayerBlocksEverythingBelowButNotThePopupAboveIt) {
  Stage s;
  Log log;
  Node* below = s.box(s.layer, 100, 100, 200, 200);
  Recorder rb(below, "below", log, true);
  claimInsideBox(rb.listener, below);
  ColorLayer* dim = ColorLayer::create({0, 0, 0, 128});
  s.layer->addChild(dim, 10);
  Recorder rd(dim, "dim", log, true);
  Node* button = s.box(dim, 150, 150, 50, 50);
  Recorder rp(button, "button", log, true);
  claimInsideBox(rp.listener, button);

  EXPECT_EQ(s.h.whoWouldClaim(160, 160), rp.listener);
  // (120, 120) is outside the button, which spans 150 to 200. The dim layer's listener has no box
  // test and so claims everywhere.
  EXPECT_EQ(s.h.whoWouldClaim(120, 120), rd.listener);  // over `below`, yet the dim layer takes it
  EXPECT_EQ(s.h.whoWouldClaimNode(-50, 600), dim);      // a letterbox bar
  s.h.tap(160, 160);
  s.h.tap(120, 120);
  // Only the taps are logged, so the whoWouldClaim questions above ran no handler.
  EXPECT_EQ(log, (Log{"button began", "button ended", "dim began", "dim ended"}));
}

TEST(TouchDispatch, ListenersWithoutAClaimOrOnAnEmptyBoxPassTouchesThrough) {
  Stage s;
  Log log;
  Recorder floor(s.layer, "floor", log, true);
  ColorLayer* overlay = ColorLayer::create({0, 0, 0, 0});
  s.layer->addChild(overlay, 5);  // no listener: a layer takes no touch by itself
  // The tap lands exactly on this box's origin. A zero-size box contains no point, not even that
  // one, so its listener refuses although it lies above the floor.
  Node* empty = s.box(s.layer, 100, 100, 0, 0, 6);
  auto* emptyListener = TouchListener::create();
  claimInsideBox(emptyListener, empty);
  empty->addTouchListener(emptyListener);
  Node* off = s.box(s.layer, 0, 0, 100, 100, 7);
  Recorder disabled(off, "disabled", log, true);
  disabled.listener->setEnabled(false);

  EXPECT_EQ(s.h.whoWouldClaim(100, 100), floor.listener);
  s.h.tap(100, 100);
  EXPECT_EQ(log, (Log{"floor began", "floor ended"}));
}

TEST(TouchDispatch, PlainListenersOnHiddenNodesStillGetTouches) {
  Stage s;
  Log log;
  Node* hidden = s.box(s.layer, 0, 0, 100, 100);
  // Being hidden does not keep a plain listener from touches; disabling it does, as the test
  // before this one shows.
  hidden->setVisible(false);
  Recorder r(hidden, "hidden", log, true);
  s.h.tap(10, 10);
  EXPECT_EQ(log, (Log{"hidden began", "hidden ended"}));
}

TEST(TouchDispatch, AHandlerThatRemovesItsOwnNodeIsSafeAndHearsNoMore) {
  using ProbedNode = testing::Probed<Node>;
  Stage s;
  Log log;
  Recorder floor(s.layer, "floor", log, true);
  ProbedNode* piece = ProbedNode::create();
  piece->setContentSize({50, 50});
  s.layer->addChild(piece, 1);
  Recorder r(piece, "piece", log, true);
  bool validInside = false;
  // Replaces only the began handler. The recorder's moved and ended handlers stay, so any event
  // after the removal would show in the log.
  r.listener->onBegan = [&](const Touch&) {
    log.push_back("piece began");
    piece->removeFromParent();
    // The layer's reference is gone, yet the piece must still be alive here, because the handler
    // running belongs to its listener.
    validInside = ProbedNode::alive() == 1 && piece->parent() == nullptr;
    return true;
  };
  s.h.drag({10, 10}, {20, 20}, 2);
  EXPECT_TRUE(validInside);
  EXPECT_EQ(ProbedNode::alive(), 0);
  EXPECT_EQ(log, (Log{"piece began"}));  // swallowed, then silently ended with its node
}

TEST(TouchDispatch, AClaimantRemovedMidTouchLosesItSilently) {
  Stage s;
  Log log;
  Node* piece = s.box(s.layer, 0, 0, 50, 50);
  Recorder r(piece, "piece", log, true);
  s.h.touchBegan(0, 10, 10);
  // A touch waits for a frame, so without this step there would be no claimant to check.
  s.h.step();
  EXPECT_EQ(s.d.touchDispatcher().claimant(0), r.listener);
  piece->removeFromParent();
  // The claim ends with the removal and no cancel is sent: a piece that needs to tidy up after a
  // touch cannot wait for onCancelled here.
  s.h.touchMoved(0, 12, 12);
  s.h.touchEnded(0, 12, 12);
  s.h.step();
  EXPECT_EQ(log, (Log{"piece began"}));
  EXPECT_EQ(s.d.touchDispatcher().claimant(0), nullptr);
}

TEST(TouchDispatch, AHandlerThatReplacesTheSceneSendsLaterEventsToTheNewScene) {
  Stage s;
  Log log;
  Scene* next = Scene::create();
  // Nothing displays this scene yet and the pool will give up its reference, so the test holds one
  // of its own to the end.
  next->retain();
  Recorder inNext(next, "next", log, true);
  Recorder old(s.layer, "old", log, true);
  old.listener->onBegan = [&](const Touch&) {
    log.push_back("old began");
    s.d.replaceScene(next);
    return true;
  };
  // All three events wait for the same frame. The first changes the scene, the end of touch 0 then
  // has no claimant left, and touch 1 must already find the new scene.
  s.h.touchBegan(0, 10, 10);
  s.h.touchEnded(0, 10, 10);
  s.h.touchBegan(1, 10, 10);
  s.h.step();
  EXPECT_EQ(s.d.runningScene(), next);
  EXPECT_EQ(log, (Log{"old began", "next began"}));
  next->release();
}

TEST(TouchDispatch, ATouchHeldWhileTheLoopStopsIsCancelledOnTheFirstFrameAfterTheRestart) {
  Stage s;
  Log log;
  Recorder r(s.layer, "held", log, true);
  s.h.touchBegan(0, 10, 10);
  s.h.step();
  s.d.stopAnimation();
  s.h.touchEnded(0, 10, 10);  // arrives while stopped: dropped with every other such event
  s.h.touchBegan(1, 20, 20);
  s.d.startAnimation();
  EXPECT_EQ(log, (Log{"held began"}));  // nothing is delivered outside a frame
  // The end of touch 0 was dropped, so without this cancel its listener would wait for it for
  // ever.
  s.h.step();
  EXPECT_EQ(log, (Log{"held began", "held cancelled"}));
  EXPECT_EQ(s.d.touchDispatcher().claimant(0), nullptr);
  // The cancel comes once, and touch 1, which began while the loop was stopped, never turns up.
  s.h.step();
  EXPECT_EQ(log.size(), 2u);
}

TEST(TouchDispatch, TransferringAClaimCancelsTheOldClaimantAndFeedsTheNewOne) {
  Stage s;
  Log log;
  // The view refuses the touch at first, which does not stop it from being given the claim later.
  Recorder view(s.layer, "view", log, false);
  Node* button = s.box(s.layer, 0, 0, 100, 100);
  Recorder b(button, "button", log, true);
  b.listener->onMoved = [&](const Touch& t) {
    log.push_back("button moved");
    // The four steps reach y = 60, 70, 80 and 90. The first is exactly 10 away and not enough, so
    // the second hands over. The view is not given that move again: it hears the last two and the
    // end.
    if (t.location.y - t.startLocation.y > 10) {
      EXPECT_TRUE(s.d.touchDispatcher().transferClaim(t.id, b.listener, view.listener));
    }
  };
  s.h.drag({50, 50}, {50, 90}, 4);
  EXPECT_EQ(log, (Log{"button began", "button moved", "button moved", "button cancelled",
                      "view moved", "view moved", "view ended"}));
  // The touch is over, so there is no claim left to transfer.
  EXPECT_FALSE(s.d.touchDispatcher().transferClaim(0, b.listener, view.listener));
}

TEST(TouchDispatch, WindowPixelsMapThroughTheLetterbox) {
  struct Case {
    const char* name;
    int width, height;
    Vec2 pixel, design;
  };
  // Pixels count down from the top, design units up from the bottom. A 1280 by 1136 frame keeps
  // scale 1 and leaves a 320-pixel bar on both sides, so pixel x = 160 is 160 - 320 = -160. In the
  // tall frame the bars are 568 high, which puts its bottom edge at y = -568.
  const std::array<Case, 5> cases{{
      {"design size, top-left", 640, 1136, {0, 0}, {0, 1136}},
      {"half size, centre", 320, 568, {160, 284}, {320, 568}},
      {"wide frame, left bar", 1280, 1136, {160, 1136}, {-160, 0}},
      {"wide frame, design corner", 1280, 1136, {320, 1136}, {0, 0}},
      {"tall frame, bottom bar", 640, 2272, {320, 2272}, {320, -568}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarnessOptions options;
    options.frameWidth = c.width;
    options.frameHeight = c.height;
    Stage s(options);
    Log log;
    Recorder r(s.layer, "layer", log, true);
    s.h.touchAtPixel(TouchPhase::Began, 0, c.pixel.x, c.pixel.y);
    s.h.step();
    ASSERT_EQ(r.touches.size(), 1u);
    EXPECT_NEAR(r.touches[0].location.x, c.design.x, 1e-3);
    EXPECT_NEAR(r.touches[0].location.y, c.design.y, 1e-3);
    s.d.reset();
  }
}

TEST(TouchDispatch, TapNodeHitsTheCentreOfTheNodesWorldBox) {
  Stage s;
  Log log;
  Node* parent = s.box(s.layer, 200, 300, 100, 100);
  parent->setScale(2);
  Node* child = s.box(parent, 10, 10, 20, 20);
  Recorder r(child, "child", log, true);
  claimInsideBox(r.listener, child);
  EXPECT_TRUE(s.h.tapNode(child));
  ASSERT_FALSE(r.touches.empty());
  // The parent doubles everything: the child's box starts at 200 + 2·10 = 220 and 300 + 2·10 = 320
  // and is 40 wide and high, so its centre is (240, 340).
  EXPECT_EQ(r.touches[0].location, Vec2(240, 340));
  EXPECT_FALSE(s.h.tapNode(nullptr));
}

}  // namespace
}  // namespace engine

/*
 * Drives the shared Director frame by frame through a Harness and checks the design-to-screen
 * mapping, the order of work within a frame and the changing of scenes. A replacement is only a
 * request: it stays pending until a frame applies it, and a later request drops it. Much of the
 * code checks what happens around that moment, namely which callbacks may still run and which
 * nodes must be freed. Probed counts living objects to show the latter. Each test creates its
 * Harness before it uses the Director.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "support/Harness.h"
#include "support/Probed.h"

namespace engine {
namespace {

using testing::Harness;
using testing::HarnessOptions;
using testing::Probed;

TEST(Director, LetterboxMapsTheDesignAreaCentredWithBars) {
  struct Case {
    const char* name;
    int width, height;
    float scale, barX, barY;
  };
  // The scale is the smaller of width / 640 and height / 1136, and the space left over is split
  // between two bars. For 750 x 1334 it is 1.171875: the design is 1331.25 pixels high, which
  // leaves bars of 1.375 at top and bottom.
  const std::array<Case, 6> cases{{
      {"design size", 640, 1136, 1.0f, 0, 0},
      {"half size", 320, 568, 0.5f, 0, 0},
      {"wide: bars left and right", 1280, 1136, 1.0f, 320, 0},
      {"tall: bars top and bottom", 640, 2272, 1.0f, 0, 568},
      {"landscape", 1136, 640, 640.0f / 1136, (1136 - 640 * (640.0f / 1136)) / 2, 0},
      {"a phone a little taller", 750, 1334, 750.0f / 640, 0, (1334 - 1136 * (750.0f / 640)) / 2},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HarnessOptions options;
    options.frameWidth = c.width;
    options.frameHeight = c.height;
    Harness h(options);
    const Director& d = Director::instance();
    // The bars never change the visible area: scenes see the full design size in every window.
    EXPECT_EQ(d.visibleSize(), Size(640, 1136));
    EXPECT_EQ(d.visibleOrigin(), Vec2(0, 0));

    const Affine toPixels = d.designToFramebuffer();
    const Vec2 lowerLeft = toPixels.apply({0, 0});
    const Vec2 upperRight = toPixels.apply({640, 1136});
    EXPECT_NEAR(lowerLeft.x, c.barX, 1e-3);
    // Design y grows upwards and framebuffer y downwards, so the design's lower left corner has
    // the larger pixel y.
    EXPECT_NEAR(lowerLeft.y, c.height - c.barY, 1e-3);
    EXPECT_NEAR(upperRight.x, c.width - c.barX, 1e-3);
    EXPECT_NEAR(upperRight.y, c.barY, 1e-3);

    const Vec2 centre = d.framebufferToDesign({c.width / 2.0f, c.height / 2.0f});
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 568, 1e-3);
    // The framebuffer's corner lies in a bar (or on the design corner when there is none).
    const Vec2 corner = d.framebufferToDesign({0, 0});
    // The way back divides the bar by the scale. In landscape a bar of 387.7 pixels at scale 0.563
    // puts the corner at about -688 in design units.
    EXPECT_NEAR(corner.x, -c.barX / c.scale, 1e-2);
    EXPECT_NEAR(corner.y, 1136 + c.barY / c.scale, 1e-2);
  }
}

TEST(Director, SettingsReadBack) {
  Harness h;
  Director& d = Director::instance();
  d.setAnimationInterval(1.0 / 30);
  EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 30);
  d.setAnimationInterval(0);  // ignored
  EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 30);
  EXPECT_FALSE(d.displayStats());
  EXPECT_EQ(d.designSize(), Size(640, 1136));
}

TEST(Director, RunsEachFrameInTheFixedOrder) {
  Harness h;
  Director& d = Director::instance();
  std::vector<std::string> order;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  auto* listener = TouchListener::create();
  listener->onBegan = [&](const Touch&) {
    order.push_back("touch");
    return true;
  };
  layer->addTouchListener(listener);
  d.runWithScene(scene);
  // Makes the scene the running one first, so that the next step is an ordinary frame.
  h.step();

  postToMain([&] { order.push_back("posted"); });
  h.touchBegan(0, 10, 10);
  layer->runAction(Call::create([&] { order.push_back("action"); }));
  layer->scheduleEveryFrame("timer", [&](float) {
    order.push_back("timer");
    Probed<Node>::create();  // autoreleased: freed at the very end of the frame
    // Asked for during the timers, which come before the draw, so it runs in this same frame. The
    // node is still alive then, which shows that autoreleased objects outlast the after-draw
    // callbacks.
    d.runAfterNextDraw([&] {
      order.push_back("after draw");
      EXPECT_EQ(Probed<Node>::alive(), 1);
    });
  });
  h.step();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "touch", "action", "timer", "after draw"}));
  EXPECT_EQ(Probed<Node>::alive(), 0);
}

TEST(Director, FirstFrameAfterRunOrRestartHasZeroDelta) {
  Harness h;
  Director& d = Director::instance();
  d.runWithScene(Scene::create());
  // The half second is ignored, since there is no earlier frame to measure from.
  h.step(0.5f);
  EXPECT_FLOAT_EQ(d.frameDelta(), 0.0f);
  h.step(0.02f);
  EXPECT_FLOAT_EQ(d.frameDelta(), 0.02f);
  d.stopAnimation();
  d.startAnimation();
  // Time spent stopped is not counted either; otherwise actions and timers would jump 3 s ahead on
  // resuming.
  h.step(3.0f);
  EXPECT_FLOAT_EQ(d.frameDelta(), 0.0f);
}

TEST(Director, AStoppedLoopRunsNothingAndAppliesAReplacementOnTheFirstFrameAfterRestart) {
  Harness h;
  Director& d = Director::instance();
  Scene* first = Scene::create();
  d.runWithScene(first);
  h.step();
  int posted = 0, ticks = 0, touches = 0;
  first->scheduleEveryFrame("tick", [&](float) { ++ticks; });
  auto* listener = TouchListener::create();
  listener->onBegan = [&](const Touch&) {
    ++touches;
    return true;
  };
  first->addTouchListener(listener);
  // Kept to prove below that no frame at all ran while the loop was stopped.
  const std::uint64_t frames = d.frameCount();

  d.stopAnimation();
  EXPECT_FALSE(d.isAnimating());
  postToMain([&] { ++posted; });
  h.tap(100, 100);
  Scene* second = Scene::create();
  // Accepted while stopped, but only as a request: the first scene stays the running one until a
  // frame comes.
  d.replaceScene(second);
  h.advance(1.0f);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(d.frameCount(), frames);
  EXPECT_EQ(d.runningScene(), first);
  EXPECT_EQ(d.pendingScene(), second);

  d.startAnimation();
  h.step();
  // Posted work waits out the stop and is run by the first frame, not lost.
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(ticks, 0);  // the first scene left before the timers ran
  EXPECT_EQ(d.runningScene(), second);
  EXPECT_TRUE(second->isRunning());
}

TEST(Director, ReplacementIsDeferredAndTheLastRequestWins) {
  Harness h;
  Director& d = Director::instance();
  using ProbedScene = Probed<Scene>;
  ProbedScene* first = ProbedScene::create();
  d.runWithScene(first);
  h.step();
  ASSERT_EQ(d.runningScene(), first);

  // Never shown, because the next request takes its place before any frame runs.
  ProbedScene* unused = ProbedScene::create();
  Scene* last = Scene::create();
  d.replaceScene(unused);
  d.replaceScene(last);
  EXPECT_EQ(d.runningScene(), first);
  EXPECT_EQ(d.pendingScene(), last);
  h.step();
  EXPECT_EQ(d.runningScene(), last);
  EXPECT_EQ(d.pendingScene(), nullptr);
  EXPECT_EQ(ProbedScene::alive(), 0);  // the old scene and the unused one are both gone
  // Counts the scene that was running and the one that was only pending.
  EXPECT_EQ(ProbedScene::destroyed(), 2);
}

// The action manager holds a node that runs an action until the node is cleaned up, so a scene
// that is never shown must still be cleaned up when it is dropped.
TEST(Director, APendingSceneThatIsNeverShownFreesItsNodes) {
  using ProbedNode = Probed<Node>;
  struct Case {
    const char* name;
    bool throughFade;
    bool byReset;
  };
  const std::array<Case, 3> cases{{{"replaced by a later request", false, false},
                                   {"its fade replaced by a later request", true, false},
                                   {"dropped by a reset", false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Director& d = Director::instance();
    d.runWithScene(Scene::create());
    h.step();
    // Compared with later, so that only what this case leaves behind matters.
    const int aliveBefore = ProbedNode::alive();
    Scene* dropped = Scene::create();
    ProbedNode* node = ProbedNode::create();
    // An endless action never lets go of the node by itself, so only a cleanup of the dropped
    // scene can free it.
    node->runAction(RepeatForever::create(Delay::create(1)));
    dropped->addChild(node);
    // With a fade the pending scene is the transition, and dropping it has to reach the scene
    // inside as well.
    d.replaceScene(c.throughFade ? TransitionFade::create(0.5f, dropped, Color4B::black())
                                 : dropped);
    if (c.byReset) {
      d.reset();
    } else {
      d.replaceScene(Scene::create());
    }
    h.step();
    h.step();
    EXPECT_EQ(ProbedNode::alive(), aliveBefore);
    EXPECT_EQ(d.actionManager().totalRunningActions(), 0u);
  }
}

TEST(Director, ASceneAskedForAgainAfterItsFadeWasDroppedKeepsItsActions) {
  Harness h;
  Director& d = Director::instance();
  d.runWithScene(Scene::create());
  h.step();
  Scene* next = Scene::create();
  Node* node = Node::create();
  next->addChild(node);
  int calls = 0;
  node->runAction(Sequence::create(Delay::create(0.1f), Call::create([&] { ++calls; })));
  // The fade is dropped by a request for the very scene it holds. Cleaning that scene up along
  // with the fade would remove the action, and calls would stay 0.
  d.replaceScene(TransitionFade::create(0.5f, next, Color4B::black()));
  d.replaceScene(next);
  // Covers the 0.1 s delay with plenty to spare, even with an uncounted first step.
  h.advance(0.5f);
  EXPECT_EQ(d.runningScene(), next);
  EXPECT_EQ(calls, 1);
}

TEST(Director, ADroppedRequestForTheSceneFadingInLeavesItRunning) {
  Harness h;
  Director& d = Director::instance();
  d.runWithScene(Scene::create());
  h.step();
  Scene* incoming = Scene::create();
  Node* node = Node::create();
  incoming->addChild(node);
  node->runAction(RepeatForever::create(Delay::create(1)));
  d.replaceScene(TransitionFade::create(0.5f, incoming, Color4B::black()));
  h.step();
  // A scene already runs while it is still fading in, which the next requests depend on.
  ASSERT_TRUE(incoming->isRunning());
  // Now the pending scene is also the one on display. Dropping this request must not clean it up,
  // or its endless action would be gone.
  d.replaceScene(incoming);
  d.replaceScene(Scene::create());
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST(Director, NoCallbackOfTheOldSceneRunsAfterAReplacementFromATimer) {
  Harness h;
  Director& d = Director::instance();
  Scene* old = Scene::create();
  Layer* layer = Layer::create();
  old->addChild(layer);
  d.runWithScene(old);
  h.step();

  Scene* next = nullptr;
  int later = 0, touches = 0;
  bool oldValidInside = false;
  layer->schedule(
      "leave",
      [&](float) {
        next = Scene::create();
        d.replaceScene(next);
        // Checked right after the request: the old scene must stay valid until the callback has
        // returned.
        oldValidInside = d.runningScene() == old && layer->isRunning();
      },
      0.5f);
  // Scheduled after "leave", so in the frame where both are due it comes second.
  layer->scheduleEveryFrame("later", [&](float) { ++later; });
  auto* listener = TouchListener::create();
  listener->onBegan = [&](const Touch&) {
    ++touches;
    return true;
  };
  layer->addTouchListener(listener);
  h.advance(0.5f);
  // Half a second is 30 frames. "later" ran in the first 29, and in the 30th "leave" went first
  // and asked for the new scene.
  const int laterBefore = later;
  EXPECT_TRUE(oldValidInside);
  EXPECT_EQ(d.runningScene(), next);
  // The listener belongs to a layer of the old scene, so it must no longer hear touches.
  h.touchBegan(0, 100, 100);
  h.advance(1.0f);
  EXPECT_EQ(laterBefore, 29);  // the frame of the replacement ran no later timer
  EXPECT_EQ(later, laterBefore);
  EXPECT_EQ(touches, 0);
}

TEST(Director, NoActionOfTheOldSceneRunsAfterAReplacementFromACall) {
  Harness h;
  Director& d = Director::instance();
  Scene* old = Scene::create();
  Layer* a = Layer::create();
  Layer* b = Layer::create();
  old->addChild(a);
  old->addChild(b);
  Scene* next = nullptr;
  int afterwards = 0;
  a->runAction(Sequence::create(Delay::create(0.2f), Call::create([&] {
                                  next = Scene::create();
                                  d.replaceScene(next);
                                })));
  // Due in the same frame as the call on a, but started after it. Once a has asked for the new
  // scene, this one must not run any more, although its time has come.
  b->runAction(Sequence::create(Delay::create(0.2f), Call::create([&] { ++afterwards; })));
  d.runWithScene(old);
  h.advance(1.0f);
  EXPECT_EQ(d.runningScene(), next);
  EXPECT_EQ(afterwards, 0);
}

TEST(Director, AfterDrawCallbacksRunOnceAfterTheNextDraw) {
  Harness h;
  Director& d = Director::instance();
  Scene* scene = Scene::create();
  ColorLayer* red = ColorLayer::create({255, 0, 0, 255});
  scene->addChild(red);
  d.runWithScene(scene);
  h.step();
  int calls = 0;
  Color4B seen;
  d.runAfterNextDraw([&] {
    ++calls;
    // Reads the frame just drawn, which is still red. The colour set on the next line shows only
    // in the draw after it.
    seen = h.pixel(320, 568);
    red->setColor({0, 0, 255, 255});
    // Registered while the callbacks are being run. If it joined the current round, calls would
    // already be 2 after the first step.
    d.runAfterNextDraw([&] { ++calls; });  // waits for the next frame
  });
  EXPECT_EQ(calls, 0);
  h.step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, Color4B(255, 0, 0, 255));
  h.step();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(h.pixel(320, 568), Color4B(0, 0, 255, 255));
  // A further frame shows that neither callback is kept after it has run.
  h.step();
  EXPECT_EQ(calls, 2);
}

TEST(Director, ResetTearsDownTheSceneOnDisplay) {
  Harness h;
  Director& d = Director::instance();
  using ProbedLayer = Probed<Layer>;
  Scene* scene = Scene::create();
  scene->addChild(ProbedLayer::create());
  d.runWithScene(scene);
  h.step();
  EXPECT_EQ(ProbedLayer::alive(), 1);
  // No step follows, so the scene, its layer and their timers must be gone by the time reset
  // returns.
  d.reset();
  EXPECT_EQ(d.runningScene(), nullptr);
  EXPECT_EQ(ProbedLayer::alive(), 0);
  EXPECT_EQ(d.scheduler().size(), 0u);
}

}  // namespace
}  // namespace engine

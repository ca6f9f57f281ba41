/*
 * Checks when node timers fire, counted in frames of 1/60 s. Most tests put a layer on display
 * through Running, schedule functions on it, advance the harness and compare call counts or frame
 * numbers. Together they fix the timing rules: time counts only while the node runs and the loop
 * is going, a start takes effect from the next frame, and a timer fires at most once in a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing::Harness;

// A scene on display with one layer whose timers the tests watch.
struct Running {
  // Members are built in the order they are declared, so the harness must stay first: the scene
  // and layer are created in the engine it boots.
  Harness h;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Running() {
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
    h.step();  // the scene enters; the first frame has dt 0
  }
};

TEST(Scheduler, FirstCallComesOneFullIntervalAfterTheNodeRunsThenEveryInterval) {
  Running r;
  std::vector<std::uint64_t> frames;
  r.layer->schedule(
      "tick", [&](float) { frames.push_back(Director::instance().frameCount()); }, 1.0f);
  // The expected frames are relative to this count, because Running has already spent a frame.
  const std::uint64_t start = Director::instance().frameCount();
  r.h.advance(3.0f);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], start + 60);
  EXPECT_EQ(frames[1], start + 120);
  EXPECT_EQ(frames[2], start + 180);
}

// The frame in which a timer starts has already spent its dt before the start, so that dt
// must not count: otherwise a screen that enters from a tap, or a poll started by one, ticks a
// frame early, ahead of a one-second delay action started at the same moment.
TEST(Scheduler, AStartDuringAFrameCountsFromTheNextFrame) {
  enum class Start { TouchHandler, PostedFunction, ActionCall, SceneReplacedFromATouch };
  struct Case {
    const char* name;
    Start start;
    // Actions added while actions step take their first step a frame later.
    bool delayInTheSameFrame;
  };
  const std::array<Case, 4> cases{{
      {"scheduled from a touch handler", Start::TouchHandler, true},
      {"scheduled from a posted function", Start::PostedFunction, true},
      {"scheduled from an action's call", Start::ActionCall, false},
      {"on a scene that a tap puts on display", Start::SceneReplacedFromATouch, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Running r;
    Director& d = Director::instance();
    r.h.advance(0.5f);  // well past the first frame and its zero dt
    // 0 means "did not happen". Half a second has passed, so no real frame number can be 0, and
    // the check on startedAt catches a row whose start was never reached.
    std::uint64_t startedAt = 0, tickAt = 0, delayAt = 0;
    // Starts a one-second timer and a one-second delay on `node`, as a screen's init does.
    auto startBoth = [&](Node* node) {
      startedAt = d.frameCount();
      node->schedule(
          "tick",
          [&](float) {
            // Two seconds are run after the start, so a second tick may come; only the first is
            // kept.
            if (tickAt == 0) tickAt = d.frameCount();
          },
          1.0f);
      node->runAction(
          Sequence::create(Delay::create(1.0f), Call::create([&] { delayAt = d.frameCount(); })));
    };
    auto onTouch = [&](std::function<void()> fn) {
      auto* listener = TouchListener::create();
      // `fn` is copied into the listener, which is called in a later frame, after onTouch has
      // returned.
      listener->onBegan = [fn](const Touch&) {
        fn();
        return true;
      };
      r.layer->addTouchListener(listener);
      // This only queues the touch. The handler runs during the advance below, inside a frame,
      // which is what the test needs.
      r.h.touchBegan(0, 10, 10);
    };
    switch (c.start) {
      case Start::TouchHandler:
        onTouch([&] { startBoth(r.layer); });
        break;
      case Start::PostedFunction:
        postToMain([&] { startBoth(r.layer); });
        break;
      case Start::ActionCall:
        r.layer->runAction(Call::create([&] { startBoth(r.layer); }));
        break;
      case Start::SceneReplacedFromATouch:
        onTouch([&] {
          Scene* next = Scene::create();
          Layer* screen = Layer::create();
          next->addChild(screen);
          // The new screen gets its timer before its scene is on display, so counting has to begin
          // when the scene enters and still tick 60 frames after this one.
          startBoth(screen);
          d.replaceScene(next);
        });
        break;
    }
    r.h.advance(2.0f);
    ASSERT_NE(startedAt, 0u);
    EXPECT_EQ(tickAt, startedAt + 60);
    EXPECT_EQ(delayAt, startedAt + (c.delayInTheSameFrame ? 60 : 61));
    // The timer and action refer to this row's locals, which are destroyed before `r`; the
    // director is reset while they still exist.
    d.reset();
  }
}

TEST(Scheduler, KeepsTheRemainderAndCallsAtMostOncePerFrame) {
  struct Case {
    const char* name;
    float interval;
    std::vector<float> steps;
    int calls;
  };
  // In the last row 3.5 s gives one call and leaves 2.5; the next frame makes 2.51, calls and
  // leaves 1.51; the third makes 1.52, calls and leaves 0.52; the fourth reaches only 0.53. That
  // is three calls, while dropping the remainder would give one.
  const std::array<Case, 4> cases{{
      {"no drift over ten seconds", 1.0f, std::vector<float>(600, 1.0f / 60), 10},
      {"half-second poll", 0.5f, std::vector<float>(90, 1.0f / 60), 3},
      {"one long frame gives one call", 1.0f, {5.0f}, 1},
      {"the remainder of a long frame is paid one frame at a time",
       1.0f,
       {3.5f, 0.01f, 0.01f, 0.01f},
       3},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Running r;
    int calls = 0;
    r.layer->schedule(
        "t", [&](float) { ++calls; }, c.interval);
    for (float dt : c.steps) r.h.step(dt);
    EXPECT_EQ(calls, c.calls);
    Director::instance().reset();
  }
}

TEST(Scheduler, TimersOfANodeDueInTheSameFrameRunInRegistrationOrder) {
  Running r;
  std::string order;
  r.layer->schedule(
      "c", [&](float) { order += 'c'; }, 1.0f);
  r.layer->scheduleEveryFrame("a", [&](float) { order += 'a'; });
  r.layer->schedule(
      "b", [&](float) { order += 'b'; }, 1.0f);
  r.h.advance(1.0f);
  // "a" runs in all 60 frames, "c" and "b" only in the last, so the three letters at the end show
  // the order within that one frame.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.substr(order.size() - 3), "cab");
}

TEST(Scheduler, SchedulingAgainChangesOnlyTheIntervalAndKeepsTheTimeAccumulated) {
  Running r;
  int first = 0, second = 0;
  r.layer->schedule(
      "poll", [&](float) { ++first; }, 1.0f);
  r.h.advance(0.5f);
  r.layer->schedule(
      "poll", [&](float) { ++second; }, 0.75f);
  EXPECT_FLOAT_EQ(r.layer->scheduledInterval("poll"), 0.75f);
  EXPECT_EQ(Director::instance().scheduler().size(), 1u);
  // Starting over would have left only 0.25 s on the clock and no call. The call goes to the first
  // function: scheduling under a name already in use does not replace it.
  r.h.advance(0.25f);  // 0.75 s accumulated since the first scheduling
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(Scheduler, EveryFrameTimersGetTheFrameDelta) {
  Running r;
  std::vector<float> deltas;
  r.layer->scheduleEveryFrame("frame", [&](float dt) { deltas.push_back(dt); });
  r.h.step(0.02f);
  r.h.step(0.03f);
  EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.03f}));
  // An interval of 0 means every frame, and a negative one means that there is no timer of that
  // name.
  EXPECT_FLOAT_EQ(r.layer->scheduledInterval("frame"), 0.0f);
  EXPECT_LT(r.layer->scheduledInterval("missing"), 0.0f);
}

TEST(Scheduler, AFunctionThatUnschedulesItselfIsNotCalledAgain) {
  Running r;
  int calls = 0, other = 0;
  r.layer->scheduleEveryFrame("once", [&](float) {
    ++calls;
    r.layer->unschedule("once");
    EXPECT_FALSE(r.layer->isScheduled("once"));
  });
  r.layer->scheduleEveryFrame("other", [&](float) { ++other; });
  // 0.1 s is six frames, so the other timer shows that the loop went on after the first one left
  // it.
  r.h.advance(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 6);
}

TEST(Scheduler, ATimerWhoseNodeWasRemovedEarlierInTheFrameDoesNotRun) {
  Running r;
  Layer* doomed = Layer::create();
  r.layer->addChild(doomed);
  int doomedCalls = 0;
  // This timer is registered first and so runs first, emptying the parent before the child's turn
  // in the same frame. A scheduler that walked a list made at the start of the frame without
  // checking it again would still call "late".
  r.layer->scheduleEveryFrame("empty parent", [&](float) { r.layer->removeAllChildren(); });
  doomed->scheduleEveryFrame("late", [&](float) { ++doomedCalls; });
  r.h.advance(0.1f);
  EXPECT_EQ(doomedCalls, 0);
  EXPECT_EQ(Director::instance().scheduler().size(), 1u);
}

TEST(Scheduler, ATimerScheduledInsideAnotherStartsCountingNextFrame) {
  Running r;
  int inner = 0;
  // "outer" schedules "inner" again in every frame. That keeps the existing timer instead of
  // restarting it, or "inner" would be put off for ever.
  r.layer->scheduleEveryFrame(
      "outer", [&](float) { r.layer->scheduleEveryFrame("inner", [&](float) { ++inner; }); });
  r.h.step();
  EXPECT_EQ(inner, 0);
  r.h.step();
  EXPECT_EQ(inner, 1);
}

TEST(Scheduler, TimersWaitUntilTheNodeRunsAndStopOnExitAndRemoval) {
  Running r;
  Layer* later = Layer::create();
  later->retain();  // the test keeps it while it has no parent
  int calls = 0;
  later->schedule(
      "t", [&](float) { ++calls; }, 1.0f);
  r.h.advance(2.0f);  // not running yet: nothing counts
  EXPECT_EQ(calls, 0);
  r.layer->addChild(later);
  // 54 frames, then 6 more to make 60. Had the two seconds before the layer was added counted, the
  // call would have come at once.
  r.h.advance(0.9f);
  EXPECT_EQ(calls, 0);
  r.h.advance(0.1f);
  EXPECT_EQ(calls, 1);

  later->removeFromParent();
  // Removal drops the timer for good, it does not pause it: adding the layer back would need a new
  // schedule.
  EXPECT_FALSE(later->isScheduled("t"));
  r.h.advance(2.0f);
  EXPECT_EQ(calls, 1);
  later->release();
}

TEST(Scheduler, NothingRunsWhileTheLoopIsStopped) {
  Running r;
  int calls = 0;
  r.layer->scheduleEveryFrame("t", [&](float) { ++calls; });
  Director::instance().stopAnimation();
  r.h.advance(1.0f);
  EXPECT_EQ(calls, 0);
  Director::instance().startAnimation();
  // One frame gives one call; the second spent stopped is not made up for.
  r.h.step();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine

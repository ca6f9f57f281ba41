/*
 * Drives a half-second fade between two one-coloured scenes, frame by frame, and checks pixels,
 * overlay opacity, timers, touches and scene lifetime along the way. The fixture first runs the
 * red scene; startFade() then wraps the green one in a fade and runs its first frame, so frames(n)
 * counts on from frame 1 of 30. Frame counts rest on sixty frames a second. References held by the
 * test let both scenes be questioned after the director has moved on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "support/Harness.h"
#include "support/Images.h"
#include "support/Probed.h"

namespace engine {
namespace {

using testing::Harness;
using testing::near;
using testing::Probed;

// A scene filled with one colour, with a listener that claims every touch. The test
// keeps a reference so that it can still ask the scene questions after it left.
struct Screen {
  Scene* scene;
  ColorLayer* layer;
  int touches = 0;
  explicit Screen(Color4B color) : scene(Scene::create()) {
    scene->retain();
    layer = ColorLayer::create(color);
    scene->addChild(layer);
    auto* listener = TouchListener::create();
    listener->onBegan = [this](const Touch&) {
      ++touches;
      return true;
    };
    // Swallowing a claimed touch keeps it from listeners further down, so each counter shows what
    // reached that scene.
    listener->setSwallow(true);
    layer->addTouchListener(listener);
  }
  ~Screen() { scene->release(); }
  // A copy would release the scene a second time, and the listener would go on counting into the
  // first object.
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
};

// The fade's blend may round a step off on either side.
constexpr int kBlendTolerance = 4;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class Fade : public ::testing::Test {
 protected:
  Harness h;
  Director& d = Director::instance();
  // Declared after the harness, so the scene is created once the engine is up and released before
  // it goes down.
  Screen out{kRed};
  std::unique_ptr<Screen> in;
  TransitionFade* fade = nullptr;

  void SetUp() override {
    d.runWithScene(out.scene);
    h.step();
  }
  // Requests the fade between frames and runs the frame that starts it, its first frame.
  void startFade() {
    // A test that needs timers on the incoming scene makes the screen itself beforehand; otherwise
    // a green one is made here.
    if (!in) in = std::make_unique<Screen>(kGreen);
    fade = TransitionFade::create(0.5f, in->scene, kWhite);
    d.replaceScene(fade);
    h.step();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) h.step();
  }
  // The overlay over `under` at the fade's current opacity.
  Color4B blended(Color4B under) const {
    const int a = fade->overlayOpacity();
    // Blends the white overlay over one channel in whole numbers. At opacity 136 over red, the red
    // channel stays 255 while green and blue become 255 * 136 / 255 = 136.
    auto mix = [a](int c) { return static_cast<std::uint8_t>((255 * a + c * (255 - a)) / 255); };
    return {mix(under.r), mix(under.g), mix(under.b), 255};
  }
};

TEST_F(Fade, LastsHalfASecondAndShowsTheTransitionAsTheRunningScene) {
  startFade();
  EXPECT_EQ(d.runningScene(), fade);
  EXPECT_EQ(fade->children().size(), 1u);  // only its camera: no child 1 to route on
  EXPECT_EQ(h.sceneChild(1), nullptr);
  EXPECT_EQ(h.transitionColor(), kWhite);
  // One frame of 1/60 s is a thirtieth of the half second. After 14 more the fade is at 15/30, and
  // after another 14 at 29/30, still running.
  EXPECT_NEAR(h.transitionProgress(), 1.0f / 30, 1e-4);
  frames(14);
  EXPECT_NEAR(h.transitionProgress(), 0.5f, 1e-4);
  frames(14);
  EXPECT_TRUE(h.transitionInProgress());
  EXPECT_EQ(fade->outgoingScene(), out.scene);
  frames(1);  // the thirtieth frame: half a second
  EXPECT_FALSE(h.transitionInProgress());
  EXPECT_EQ(d.runningScene(), in->scene);
  EXPECT_EQ(d.pendingScene(), nullptr);
}

TEST_F(Fade, DrawsTheOldSceneUnderARisingColourThenTheNewOneUnderAFallingColour) {
  startFade();
  // Now at frame 8 of 30. The opacity rises to full by the half, so it is 255 * 16 / 30 = 136.
  frames(7);  // a quarter of the way: rising colour over the old scene
  EXPECT_NEAR(fade->overlayOpacity(), 136, 1);
  EXPECT_TRUE(near(h.pixelAtDesign(320, 568), blended(kRed), kBlendTolerance));
  frames(7);  // the half: the colour alone
  EXPECT_EQ(fade->overlayOpacity(), 255);
  EXPECT_TRUE(near(h.pixelAtDesign(320, 568), kWhite, kBlendTolerance));
  // Frame 23: 7 of the 15 falling frames remain, which gives 255 * 7 / 15 = 119.
  frames(8);  // falling colour over the new scene
  EXPECT_TRUE(fade->showsIncoming());
  EXPECT_NEAR(fade->overlayOpacity(), 119, 1);
  EXPECT_TRUE(near(h.pixelAtDesign(320, 568), blended(kGreen), kBlendTolerance));
  frames(8);
  // The fade is over by now and nothing is blended, so the colour must match exactly, without a
  // tolerance.
  EXPECT_EQ(h.pixelAtDesign(320, 568), kGreen);
}

TEST_F(Fade, TheIncomingSceneEntersAtTheStartAndTheOutgoingOneRunsUntilTheEnd) {
  in = std::make_unique<Screen>(kGreen);
  int incomingTicks = 0, outgoingFrames = 0;
  // Stays at -1 if the timer never fires, which fails the check below.
  float heldFor = -1;
  float sinceStart = 0;
  in->layer->scheduleEveryFrame("clock", [&](float dt) { sinceStart += dt; });
  in->layer->schedule(
      "hold",
      [&](float) {
        heldFor = sinceStart;
        ++incomingTicks;
      },
      1.5f);
  out.layer->scheduleEveryFrame("frames", [&](float) { ++outgoingFrames; });
  fade = TransitionFade::create(0.5f, in->scene, kWhite);
  d.replaceScene(fade);
  h.step();
  EXPECT_TRUE(in->scene->isRunning());
  EXPECT_TRUE(out.scene->isRunning());
  // The 1.5 s timer must count from the start of the fade. Counted from its end it would be due at
  // about 2 s, and no tick would have come yet.
  h.advance(1.5f);
  EXPECT_EQ(incomingTicks, 1);
  EXPECT_NEAR(heldFor, 1.5f, 1.0f / 60 + 1e-4);
  // The outgoing scene ticks through the fade's thirty frames; the margin of one allows for the
  // frames at either edge.
  EXPECT_NEAR(outgoingFrames, 30, 1);
  EXPECT_FALSE(out.scene->isRunning());
}

TEST_F(Fade, AFadeRequestedFromTheOutgoingScenesOwnTimerLeavesItTicking) {
  in = std::make_unique<Screen>(kGreen);
  int outgoingFrames = 0;
  out.layer->scheduleEveryFrame("frames", [&](float) { ++outgoingFrames; });
  out.layer->schedule(
      "leave",
      [&](float) {
        // The timer repeats, so without this guard it would ask for a new fade every tenth of a
        // second.
        if (fade == nullptr) {
          fade = TransitionFade::create(0.5f, in->scene, kWhite);
          d.replaceScene(fade);
        }
      },
      0.1f);
  h.advance(0.1f);
  ASSERT_NE(fade, nullptr);
  const int atRequest = outgoingFrames;
  h.advance(0.4f);
  // 0.4 s is 24 frames, so 20 leaves some slack. The fade needs 0.5 s, so the old scene must still
  // be running here.
  EXPECT_GE(outgoingFrames - atRequest, 20);
  EXPECT_TRUE(out.scene->isRunning());
}

TEST_F(Fade, NoTouchReachesEitherSceneWhileItRuns) {
  startFade();
  h.tap(320, 568);
  EXPECT_EQ(h.whoWouldClaim(320, 568), nullptr);
  // Together with the first frame this takes the fade past its end, so the next tap goes to the
  // incoming scene.
  h.advance(0.5f);
  EXPECT_EQ(out.touches, 0);
  EXPECT_EQ(in->touches, 0);
  h.tap(320, 568);
  EXPECT_EQ(in->touches, 1);
  EXPECT_EQ(out.touches, 0);
}

TEST_F(Fade, AReplacementRequestedDuringTheFadeWaitsForItsEnd) {
  startFade();
  Scene* third = nullptr;
  // The incoming scene has already entered, so its timer ticks during the fade and makes the
  // request about 0.1 s in.
  in->layer->schedule(
      "leave",
      [&](float) {
        if (third != nullptr) return;
        third = Scene::create();
        d.replaceScene(third);
      },
      0.1f);
  h.advance(0.2f);
  EXPECT_EQ(d.runningScene(), fade);
  EXPECT_EQ(d.pendingScene(), third);
  // That makes 31 frames in all, one more than the fade lasts, so the waiting scene has taken
  // over.
  h.advance(0.3f);
  EXPECT_EQ(d.runningScene(), third);
  EXPECT_FALSE(in->scene->isRunning());
}

TEST(FadeLife, TheOutgoingSceneIsFreedWhenTheFadeEnds) {
  Harness h;
  Director& d = Director::instance();
  using ProbedScene = Probed<Scene>;
  // The test takes no reference of its own, so the live count shows whether the director and the
  // fade have let go of the old scene.
  ProbedScene* old = ProbedScene::create();
  d.runWithScene(old);
  h.step();
  d.replaceScene(TransitionFade::create(0.5f, Scene::create(), Color4B::black()));
  h.advance(0.25f);
  EXPECT_EQ(ProbedScene::alive(), 1);
  h.advance(0.3f);
  EXPECT_EQ(ProbedScene::alive(), 0);
  // Without a scene to fade to, no transition is made and the caller gets null.
  EXPECT_EQ(TransitionFade::create(0.5f, nullptr, Color4B::black()), nullptr);
}

}  // namespace
}  // namespace engine

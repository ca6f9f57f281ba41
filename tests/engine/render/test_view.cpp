// The two views: headless (an RGBA surface drawn by the software renderer)
// and a window (here on SDL's dummy video driver), and screen capture from a
// window, whose back buffer is gone once presented.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/app/Director.h"
#include "engine/app/ScreenCapture.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0};

TEST(ViewTest, HeadlessViewsHaveTheAskedSize) {
  struct Case {
    int w, h;
    bool made;
  };
  // One pixel is the smallest size accepted; a zero or negative side gives a null view, even when
  // the other side is valid.
  const std::array<Case, 4> cases{
      {{640, 1136, true}, {1, 1, true}, {0, 100, false}, {100, -1, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RefPtr<View> view(View::createHeadless(c.w, c.h));
    ASSERT_EQ(static_cast<bool>(view), c.made);
    if (!view) continue;
    EXPECT_TRUE(view->isHeadless());
    EXPECT_EQ(view->frameSize(), Size(static_cast<float>(c.w), static_cast<float>(c.h)));
    ASSERT_NE(view->surface(), nullptr);
    // SDL defines RGBA32 as a byte order, so it names a different packed format on little-endian
    // and big-endian machines.
    EXPECT_EQ(view->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(view->window(), nullptr);
  }
  // No frame runs in this test to drain the pool, so it is done by hand once the loop's references
  // are gone.
  AutoreleasePool::instance().drain();
}

TEST(ViewTest, WindowCaptureKeepsTheFrameDrawnBeforePresenting) {
  Harness harness;
  ASSERT_TRUE(harness.booted());
  RefPtr<View> window(View::createWindow("tasselfin_en", 320, 568));
  ASSERT_TRUE(window) << "the dummy video driver gives windows";
  EXPECT_FALSE(window->isHeadless());
  EXPECT_EQ(window->title(), "tasselfin_en");
  EXPECT_EQ(window->surface(), nullptr);
  EXPECT_NE(window->window(), nullptr);
  EXPECT_EQ(window->frameSize(), Size(320, 568));
  // From here on the director draws into the window instead of the view the harness set up.
  Director::instance().setView(window.get());

  // The picture is twice the window's size each way and fills the 640 x 1136 design area. The
  // capture must still come out at 320 x 568, the window's own size.
  ASSERT_TRUE(writePng(harness.assets().file("red.png"), 640, 1136, kRed));
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  Sprite* ground = Sprite::create("red.png");
  ground->setAnchorPoint(0, 0);
  layer->addChild(ground);
  Director::instance().runWithScene(scene);

  bool ok = false;
  std::string path;
  ScreenCapture::captureScreen(
      [&](bool success, const std::string& fullPath) {
        ok = success;
        path = fullPath;
      },
      "window.png");
  // This one frame has to draw the scene, copy the back buffer and run the callback. A copy made
  // after presenting could hold anything.
  harness.step();
  ASSERT_TRUE(ok);
  SurfacePtr png = readPng(path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 568);
  const Color4B middle = readPixel(png.get(), 160, 284);
  // The colour is rebuilt from red, green and blue alone, so the alpha read from the window plays
  // no part in the comparison.
  EXPECT_TRUE(near(Color4B(middle.r, middle.g, middle.b), kRed)) << describe(middle);
  // The director is a singleton that outlives this test, and window, declared after harness, is
  // released first. The scene and the view are therefore let go before either is destroyed.
  Director::instance().reset();
  Director::instance().setView(nullptr);
}

}  // namespace
}  // namespace engine::testing

// Screen capture: the first frame drawn after the request, the design area
// without its letterbox bars whatever the frame's size, and forced failure.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/app/ScreenCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FileSizeLimit.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

// Boots an engine at a chosen frame size, draws a blue ground with a red square, requests a screen
// capture and checks the resulting pixels and files. The request itself reports nothing; the next
// harness step draws the frame and delivers the result into a Shot, so checks come after that
// step. boot must run before buildScene, which writes its pictures into the harness's assets and
// steps it once.
constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kBlue{0, 0, 255};

struct Shot {
  int calls = 0;
  bool ok = false;
  std::string path;
  // The lambda holds this Shot's address, so the Shot must neither move nor go out of scope before
  // the step that delivers the result.
  ScreenCapture::Callback callback() {
    return [this](bool success, const std::string& fullPath) {
      ++calls;
      ok = success;
      path = fullPath;
    };
  }
};

class ScreenCaptureTest : public ::testing::Test {
 protected:
  // The switch is static and outlives the harness; without this, a test that stops at a failed
  // ASSERT would make later captures fail too.
  void TearDown() override { ScreenCapture::setForcedFailure(false); }

  // A scene with a full-design blue ground and a red square in its middle.
  Sprite* buildScene() {
    EXPECT_TRUE(writePng(harness->assets().file("ground.png"), 640, 1136, kBlue));
    EXPECT_TRUE(writePng(harness->assets().file("square.png"), 100, 100, kRed));
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* ground = Sprite::create("ground.png");
    ground->setAnchorPoint(0, 0);
    layer->addChild(ground);
    Sprite* square = Sprite::create("square.png");
    square->setPosition(320, 568);
    layer->addChild(square);
    Director::instance().runWithScene(scene);
    harness->step();
    return square;
  }

  void boot(int w, int h) {
    HarnessOptions options;
    options.frameWidth = w;
    options.frameHeight = h;
    harness = std::make_unique<Harness>(options);
    ASSERT_TRUE(harness->booted());
  }

  std::unique_ptr<Harness> harness;
};

TEST_F(ScreenCaptureTest, CapturesTheNextFrameWithoutNodesHiddenBefore) {
  boot(640, 1136);
  Sprite* square = buildScene();
  Shot shot;
  square->setVisible(false);
  ScreenCapture::captureScreen(shot.callback(), "screenshot.png");
  EXPECT_EQ(shot.calls, 0);
  harness->step();
  ASSERT_EQ(shot.calls, 1);
  EXPECT_TRUE(shot.ok);
  EXPECT_EQ(shot.path, FileUtils::instance().writablePath() + "screenshot.png");
  square->setVisible(true);
  harness->step();
  EXPECT_EQ(shot.calls, 1);

  SurfacePtr png = readPng(shot.path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 640);
  EXPECT_EQ(png->h, 1136);
  // Blue here proves the capture came after the hide: the frame drawn in buildScene had red at
  // this point.
  const Color4B middle = readPixel(png.get(), 320, 568);
  EXPECT_TRUE(near(middle, kBlue)) << describe(middle);
}

TEST_F(ScreenCaptureTest, CapturesTheDesignAreaWithoutARowOfItsBars) {
  struct Case {
    const char* label;
    int frameW, frameH;
    int wantW, wantH;
  };
  // Scale and bars: 800 × 1136 has bars of 80 at the sides; 360 × 640 shows the area 639.0 high
  // from y 0.5; 1080 × 1920 shows it 1917 high from y 1.5; 375 × 667 at 0.5859 is 665.6 high
  // from y 0.69. A row the area only partly covers is part bar and stays out.
  const Case cases[] = {
      {"whole pixels, bars at the sides", 800, 1136, 640, 1136},
      {"whole pixels, bars above and below", 640, 1200, 640, 1136},
      {"half-pixel bars", 360, 640, 360, 638},
      {"phone size, 1.5-pixel bars", 1080, 1920, 1080, 1916},
      {"fractional scale", 375, 667, 375, 665},
      {"no bars", 640, 1136, 640, 1136},
  };
  // Only wholly covered rows count: at 360 × 640 the area runs from 0.5 to 639.5, which leaves
  // rows 1 to 638; at 375 × 667 it runs from 0.69 to 666.31, which leaves rows 1 to 665.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boot(c.frameW, c.frameH);
    buildScene();
    Shot shot;
    ScreenCapture::captureScreen(shot.callback(), "shot.png");
    harness->step();
    ASSERT_TRUE(shot.ok);
    SurfacePtr png = readPng(shot.path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, c.wantW);
    EXPECT_EQ(png->h, c.wantH);
    // Every pixel of the edge rows and columns is the ground's, none a bar's.
    int barPixels = 0;
    // The ground's blue is 255, so a value under 200 counts as bar. Corners are visited twice,
    // which doesn't matter for a count that must be 0.
    for (int x = 0; x < png->w; ++x) {
      for (int y : {0, png->h - 1}) barPixels += readPixel(png.get(), x, y).b < 200 ? 1 : 0;
    }
    for (int y = 0; y < png->h; ++y) {
      for (int x : {0, png->w - 1}) barPixels += readPixel(png.get(), x, y).b < 200 ? 1 : 0;
    }
    EXPECT_EQ(barPixels, 0);
    const Color4B middle = readPixel(png.get(), png->w / 2, png->h / 2);
    // Rebuilt from three channels, the colour gets the same default alpha as kRed, so the captured
    // alpha plays no part.
    EXPECT_TRUE(near(Color4B(middle.r, middle.g, middle.b), kRed)) << describe(middle);
    // boot constructs the new Harness before its assignment frees the old one, so without this
    // reset two would exist at once.
    harness.reset();
  }
}

TEST_F(ScreenCaptureTest, ForcedFailureReportsFalseAndWritesNothing) {
  boot(640, 1136);
  buildScene();
  ScreenCapture::setForcedFailure(true);
  Shot shot;
  ScreenCapture::captureScreen(shot.callback(), "screenshot.png");
  harness->step();
  ASSERT_EQ(shot.calls, 1);
  EXPECT_FALSE(shot.ok);
  EXPECT_FALSE(FileUtils::instance().exists(shot.path));

  // Once lifted, the next capture works again.
  ScreenCapture::setForcedFailure(false);
  Shot again;
  ScreenCapture::captureScreen(again.callback(), "screenshot.png");
  harness->step();
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(FileUtils::instance().exists(again.path));
}

TEST_F(ScreenCaptureTest, AFullDiskReportsFalseAndKeepsTheEarlierPicture) {
  boot(640, 1136);
  buildScene();
  Shot first;
  ScreenCapture::captureScreen(first.callback(), "screenshot.png");
  harness->step();
  ASSERT_TRUE(first.ok);
  const std::string earlier = FileUtils::instance().readAll(first.path);
  // With an empty earlier picture, the comparison below would also pass for a file that had been
  // emptied.
  ASSERT_FALSE(earlier.empty());
  Shot shot;
  {
    // The limit must span the step, where the file is written. 640 × 1136 pixels at three bytes
    // are 2181120 bytes, and deflate gains at most about 1032 to 1, so the picture can't fit in
    // 1000.
    FileSizeLimit full(1000);
    ASSERT_TRUE(full.active());
    ScreenCapture::captureScreen(shot.callback(), "screenshot.png");
    harness->step();
  }
  ASSERT_EQ(shot.calls, 1);
  EXPECT_FALSE(shot.ok);
  EXPECT_EQ(FileUtils::instance().readAll(shot.path), earlier) << "not cut, not emptied";
  EXPECT_FALSE(FileUtils::instance().exists(shot.path + ".tmp"));
}

TEST_F(ScreenCaptureTest, UnwritablePlaceReportsFalse) {
  boot(640, 1136);
  buildScene();
  Shot shot;
  // The test creates neither folder, so the file can't be opened; the callback must still come,
  // exactly once.
  ScreenCapture::captureScreen(shot.callback(), "missing/folder/shot.png");
  harness->step();
  ASSERT_EQ(shot.calls, 1);
  EXPECT_FALSE(shot.ok);
}

}  // namespace
}  // namespace engine::testing

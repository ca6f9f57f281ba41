// Screen capture: the first frame drawn after the request, the whole
// framebuffer with its letterbox bars, and forced failure.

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

constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kBlue{0, 0, 255};
constexpr Color4B kBlack{0, 0, 0};

struct Shot {
  int calls = 0;
  bool ok = false;
  std::string path;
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
  const Color4B middle = readPixel(png.get(), 320, 568);
  EXPECT_TRUE(near(middle, kBlue)) << describe(middle);
}

TEST_F(ScreenCaptureTest, CapturesTheWholeFramebufferWithBars) {
  // 800 × 1136: scale 1, bars of 80 pixels left and right.
  boot(800, 1136);
  buildScene();
  Shot shot;
  ScreenCapture::captureScreen(shot.callback(), "wide.png");
  harness->step();
  ASSERT_TRUE(shot.ok);
  SurfacePtr png = readPng(shot.path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 800);
  EXPECT_EQ(png->h, 1136);
  struct Probe {
    int x, y;
    Color4B want;
  };
  for (const Probe& p : {Probe{40, 568, kBlack}, Probe{760, 568, kBlack}, Probe{100, 100, kBlue},
                         Probe{400, 568, kRed}}) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    const Color4B got = readPixel(png.get(), p.x, p.y);
    EXPECT_TRUE(near(Color4B(got.r, got.g, got.b), p.want)) << describe(got);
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
  ASSERT_FALSE(earlier.empty());
  Shot shot;
  {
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
  ScreenCapture::captureScreen(shot.callback(), "missing/folder/shot.png");
  harness->step();
  ASSERT_EQ(shot.calls, 1);
  EXPECT_FALSE(shot.ok);
}

}  // namespace
}  // namespace engine::testing

// Render-to-texture of node trees outside any scene, its snapshot rule, and
// saving to a PNG with the callback in a later frame.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kGreen{0, 255, 0};
constexpr Color4B kBlue{0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.booted());
    ASSERT_TRUE(writePng(harness.assets().file("back.png"), 100, 80, kBlue));
    ASSERT_TRUE(writePng(harness.assets().file("cat.png"), 20, 20, kRed, kGreen));
    ASSERT_TRUE(writePng(harness.assets().file("toy.png"), 10, 10, kGreen));
  }

  // Expected colour at picture pixel (x, y down) of a surface.
  static void expectPixel(SDL_Surface* surface, int x, int y, Color4B want) {
    const Color4B got = readPixel(surface, x, y);
    EXPECT_TRUE(near(got, want)) << "at (" << x << ", " << y << "): " << describe(got) << ", want "
                                 << describe(want);
  }

  Harness harness;
};

TEST_F(RenderTextureTest, DrawsEachNodeWithItsOwnTransformIgnoringAncestors) {
  // The cat sits in a far-off, scaled parent: only its own transform counts in the picture.
  Node* yard = Node::create();
  yard->setPosition(500, 700);
  yard->setScale(3);
  Sprite* background = Sprite::create("back.png");
  background->setAnchorPoint(0, 0);
  background->setPosition(-10, -10);  // shows 90 × 70 of its 100 × 80 inside the picture
  Sprite* cat = Sprite::create("cat.png");
  cat->setPosition(30, 40);  // box [20, 40] × [30, 50]
  cat->setFlippedX(true);
  Sprite* toy = Sprite::create("toy.png");
  toy->setAnchorPoint(0.5f, 0);
  toy->setPosition(32, 0);  // box [27, 37] × [0, 10]
  yard->addChild(cat);
  yard->addChild(toy);

  RefPtr<RenderTexture> rt(RenderTexture::create(64, 60));
  ASSERT_TRUE(rt);
  rt->begin();
  rt->visit(background);
  rt->visit(cat);
  rt->visit(toy);
  rt->end();
  SurfacePtr pixels = rt->readPixels();
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->w, 64);
  ASSERT_EQ(pixels->h, 60);

  struct Probe {
    const char* what;
    int x, y;  // picture pixels, y down (row = 60 - units)
    Color4B want;
  };
  const std::array<Probe, 6> probes{{
      {"background, lower left", 2, 57, kBlue},
      {"background, upper right", 62, 2, kBlue},
      {"cat's flipped left half", 24, 20, kGreen},
      {"cat's flipped right half", 36, 20, kRed},
      {"toy on the bottom edge", 32, 55, kGreen},
      {"beside the toy", 24, 55, kBlue},
  }};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    expectPixel(pixels.get(), p.x, p.y, p.want);
  }
}

TEST_F(RenderTextureTest, PictureIsFixedAtTheVisit) {
  Sprite* cat = Sprite::create("cat.png");
  cat->setPosition(10, 10);
  RefPtr<RenderTexture> rt(RenderTexture::create(40, 40));
  ASSERT_TRUE(rt);
  SurfacePtr before = rt->readPixels();
  expectPixel(before.get(), 10, 30, kClear);

  rt->begin();
  rt->visit(cat);
  cat->setPosition(30, 30);
  cat->setVisible(false);
  rt->end();
  harness.step();
  SurfacePtr after = rt->readPixels();
  expectPixel(after.get(), 5, 30, kRed);
  expectPixel(after.get(), 15, 30, kGreen);
  expectPixel(after.get(), 30, 10, kClear);
}

TEST_F(RenderTextureTest, SaveWritesAPngInALaterFrameAndKeepsTheTextureAlive) {
  Sprite* cat = Sprite::create("cat.png");
  cat->setPosition(10, 10);
  int calls = 0;
  std::string savedPath;
  RenderTexture* seen = nullptr;
  {
    // The caller keeps no reference, as the camera does.
    RenderTexture* rt = RenderTexture::create(20, 20);
    ASSERT_NE(rt, nullptr);
    rt->begin();
    rt->visit(cat);
    rt->end();
    rt->saveToFile("screenshot_chara_6.png", true,
                   [&](RenderTexture* done, const std::string& fullPath) {
                     ++calls;
                     seen = done;
                     savedPath = fullPath;
                     // Still alive and readable inside the callback.
                     EXPECT_EQ(done->width(), 20);
                   });
    EXPECT_EQ(calls, 0);
  }
  // The frame that drains the pool; the save is due after its draw.
  harness.step();
  EXPECT_EQ(calls, 1);
  ASSERT_NE(seen, nullptr);
  const std::string expected = FileUtils::instance().writablePath() + "screenshot_chara_6.png";
  EXPECT_EQ(savedPath, expected);
  harness.step();
  EXPECT_EQ(calls, 1);

  SurfacePtr png = readPng(expected);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 20);
  EXPECT_EQ(png->h, 20);
  expectPixel(png.get(), 5, 10, kRed);
  expectPixel(png.get(), 15, 10, kGreen);
}

TEST_F(RenderTextureTest, FailedSaveCallsBackWithAnEmptyPath) {
  RenderTexture* rt = RenderTexture::create(8, 8);
  ASSERT_NE(rt, nullptr);
  int calls = 0;
  std::string savedPath = "unset";
  rt->saveToFile("no/such/folder/x.png", true, [&](RenderTexture*, const std::string& fullPath) {
    ++calls;
    savedPath = fullPath;
  });
  harness.step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(savedPath, "");
}

TEST_F(RenderTextureTest, InvalidSizesGiveNull) {
  struct Case {
    int w, h;
  };
  const std::array<Case, 3> cases{{{0, 10}, {10, 0}, {-1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(RenderTexture::create(c.w, c.h), nullptr);
  }
}

TEST_F(RenderTextureTest, SavedPicturesHoldStraightAlpha) {
  // A half-transparent red drawn over nothing, over opaque blue, and over half-transparent blue;
  // a clear colour that is itself half transparent reads back as it was given.
  ASSERT_TRUE(writePng(harness.assets().file("half-red.png"), 10, 10, Color4B(255, 0, 0, 128)));
  ASSERT_TRUE(writePng(harness.assets().file("half-blue.png"), 10, 10, Color4B(0, 0, 255, 128)));
  struct Case {
    const char* what;
    const char* under;  // drawn first, or null
    std::uint8_t spriteOpacity;
    Color4B want;
  };
  const std::array<Case, 4> cases{{
      {"half-transparent picture over nothing", nullptr, 255, {255, 0, 0, 128}},
      {"half opacity over nothing", nullptr, 255, {255, 0, 0, 128}},
      {"half-transparent picture over opaque blue", "back.png", 255, {128, 0, 127, 255}},
      {"over half-transparent blue", "half-blue.png", 255, {170, 0, 85, 192}},
  }};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    RefPtr<RenderTexture> rt(RenderTexture::create(10, 10));
    ASSERT_TRUE(rt);
    rt->begin();
    if (c.under) {
      Sprite* under = Sprite::create(c.under);
      under->setAnchorPoint(0, 0);
      rt->visit(under);
    }
    // The second case draws an opaque red at half opacity instead of a half-transparent one.
    Sprite* red = Sprite::create(i == 1 ? "cat.png" : "half-red.png");
    red->setAnchorPoint(0, 0);
    if (i == 1) red->setOpacity(128);
    rt->visit(red);
    rt->end();
    const std::string name = "photo" + std::to_string(i) + ".png";
    bool saved = false;
    rt->saveToFile(name, true,
                   [&](RenderTexture*, const std::string& path) { saved = !path.empty(); });
    harness.step();
    ASSERT_TRUE(saved);
    SurfacePtr png = readPng(FileUtils::instance().writablePath() + name);
    ASSERT_TRUE(png);
    expectPixel(png.get(), 2, 5, c.want);
    expectPixel(rt->readPixels().get(), 2, 5, c.want);
    // Without alpha the picture is flattened over black.
    ASSERT_TRUE(rt->writePng(FileUtils::instance().writablePath() + "flat.png", false));
    const int a = c.want.a;
    const auto over = [a](int channel) {
      return static_cast<std::uint8_t>((channel * a + 127) / 255);
    };
    expectPixel(readPng(FileUtils::instance().writablePath() + "flat.png").get(), 2, 5,
                {over(c.want.r), over(c.want.g), over(c.want.b), 255});
  }

  RefPtr<RenderTexture> cleared(RenderTexture::create(4, 4));
  ASSERT_TRUE(cleared);
  cleared->clear(Color4B(200, 100, 50, 100));
  expectPixel(cleared->readPixels().get(), 1, 1, {200, 100, 50, 100});
}

}  // namespace
}  // namespace engine::testing

// Quads that reach far outside the target, on the headless software renderer:
// a picture three screens wide scrolled inside a scroll view shows exactly its
// crop at every offset (mirrored when flipped), a rotated quad many times the screen is clipped and
// sampled right, opaque pictures are copied without blending, and a file's
// decoded pixels are let go once uploaded (and read again for a new renderer).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 1136;
constexpr int kPictureW = 3 * kScreenW;

// No two nearby pixels alike, so a texel taken from the wrong place shows.
Color4B patternAt(int x, int y) {
  return {static_cast<std::uint8_t>((x * 7 + y) % 251), static_cast<std::uint8_t>((y * 5) % 241),
          static_cast<std::uint8_t>((x / 4 + y / 3) % 239), 255};
}

SurfacePtr patternSurface(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const Color4B c = patternAt(x, y);
      row[4 * x] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = c.a;
    }
  }
  return s;
}

// Pixels of the frame (y down) that differ from the picture's column x + offset by more than 2.
int pixelsOffTheCrop(SDL_Surface* frame, int offset) {
  int off = 0;
  for (int y = 0; y < frame->h; ++y) {
    for (int x = 0; x < frame->w; ++x) {
      if (!near(readPixel(frame, x, y), patternAt(x + offset, y))) ++off;
    }
  }
  return off;
}

class LargeQuadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.booted());
    SurfacePtr wide = patternSurface(kPictureW, kScreenH);
    ASSERT_TRUE(wide);
    ASSERT_EQ(IMG_SavePNG(wide.get(), harness.assets().file("wide.png").c_str()), 0);
    scene = Scene::create();
    layer = Layer::create();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
  }
  Renderer& renderer() { return harness.view()->renderer(); }

  Harness harness;
  Scene* scene = nullptr;
  Layer* layer = nullptr;
};

TEST_F(LargeQuadTest, AWidePictureScrolledAnywhereShowsExactlyItsCrop) {
  // As the yard: a scroll view over one to three screens, the picture anchored left-middle.
  for (int screens = 1; screens <= 3; ++screens) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(kScreenW, kScreenH));
    view->setInnerContainerSize(Size(static_cast<float>(kScreenW * screens), kScreenH));
    view->setAnchorPoint(0, 0.5f);
    view->setPosition(0, kScreenH / 2.0f);
    Sprite* picture = Sprite::create("wide.png");
    picture->setAnchorPoint(0, 0.5f);
    picture->setPosition(0, kScreenH / 2.0f);
    view->addChild(picture, 0, 1);
    layer->addChild(view);

    const float end = static_cast<float>(kScreenW * (screens - 1));
    struct Offset {
      const char* what;
      float at;
      int shown;  // the picture column at the frame's left edge
    };
    const std::array<Offset, 4> offsets{{
        {"start", 0, 0},
        {"middle", end / 2, static_cast<int>(end / 2)},
        {"between pixels", std::floor(end / 3) + 0.3f, static_cast<int>(std::floor(end / 3))},
        {"end", end, static_cast<int>(end)},
    }};
    for (const Offset& o : offsets) {
      SCOPED_TRACE(std::to_string(screens) + " screens, " + o.what);
      view->innerContainer()->setPosition(-o.at, 0);
      harness.step();
      EXPECT_EQ(pixelsOffTheCrop(harness.view()->surface(), o.shown), 0);
      EXPECT_EQ(renderer().quadsThisFrame(), 1u);
    }
    view->removeFromParent();
  }
}

TEST_F(LargeQuadTest, AFlippedPictureAcrossTheEdgesShowsItsMirroredColumns) {
  // The wide picture flipped and pushed 900 units left: screen column x shows picture column
  // 1919 - (x + 900), the far edges cut on both sides of the copy.
  Sprite* picture = Sprite::create("wide.png");
  picture->setAnchorPoint(0, 0);
  picture->setPosition(-900, 0);
  picture->setFlippedX(true);
  layer->addChild(picture);
  harness.step();
  int off = 0;
  SDL_Surface* frame = harness.view()->surface();
  for (int y = 0; y < frame->h; y += 3) {
    for (int x = 0; x < frame->w; ++x) {
      if (!near(readPixel(frame, x, y), patternAt(kPictureW - 1 - (x + 900), y))) ++off;
    }
  }
  EXPECT_EQ(off, 0);
}

TEST_F(LargeQuadTest, ARotatedQuadFarBeyondTheTargetIsClippedAndSampledRight) {
  // A 40 × 40 picture, red left and blue right, turned 45 degrees and scaled 200 times about the
  // screen's centre: the boundary between its halves runs down-right through the centre, along
  // x + y = 888, and the quad reaches thousands of units past every edge.
  const std::string file = harness.assets().file("halves.png");
  ASSERT_TRUE(writePng(file, 40, 40, {255, 0, 0}, {0, 0, 255}));
  Texture* texture = Director::instance().textureCache().textureFor(file);
  ASSERT_NE(texture, nullptr);
  const float k = 200 * std::sqrt(0.5f);
  // Rotation by 45 degrees and scale 200, then the picture's centre moved to the screen's.
  const Affine turned{k, k, -k, k, 320, 568};
  const Affine world = turned * Affine::translation(-20, -20);
  renderer().beginFrame(Director::instance().designToFramebuffer(), Color4B::black());
  renderer().drawTexture(*texture, Rect(0, 0, 40, 40), world, 40, 40, Color4B::white(), false);
  renderer().flush();
  EXPECT_EQ(renderer().quadsThisFrame(), 1u);

  struct Probe {
    float x, y;  // design units
    Color4B want;
  };
  // Local x grows along the direction (1, 1): below-left of the boundary is the red half.
  constexpr Color4B kRed{255, 0, 0};
  constexpr Color4B kBlue{0, 0, 255};
  const std::array<Probe, 8> probes{{{20, 600, kRed},
                                     {300, 1100, kBlue},
                                     {620, 500, kBlue},
                                     {340, 30, kRed},
                                     {5, 1130, kBlue},
                                     {635, 5, kRed},
                                     {400, 420, kRed},
                                     {400, 560, kBlue}}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    const Color4B got = harness.pixelAtDesign(p.x, p.y);
    EXPECT_TRUE(near(got, p.want)) << describe(got);
  }
}

TEST_F(LargeQuadTest, OnlyPicturesWithTransparencyOrFadedAreBlended) {
  ASSERT_TRUE(writePng(harness.assets().file("solid.png"), 8, 8, {10, 20, 30}));
  ASSERT_TRUE(writePng(harness.assets().file("holes.png"), 8, 8, {10, 20, 30}, {0, 0, 0, 0}));
  struct Case {
    const char* file;
    std::uint8_t opacity;
    SDL_BlendMode want;
  };
  const std::array<Case, 4> cases{{{"solid.png", 255, SDL_BLENDMODE_NONE},
                                   {"solid.png", 254, SDL_BLENDMODE_BLEND},
                                   {"holes.png", 255, SDL_BLENDMODE_BLEND},
                                   {"wide.png", 255, SDL_BLENDMODE_NONE}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.opacity));
    Sprite* sprite = Sprite::create(c.file);
    sprite->setOpacity(c.opacity);
    sprite->setPosition(100, 100);
    layer->addChild(sprite);
    harness.step();
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(sprite->texture()->sdlTexture(renderer()), &mode);
    EXPECT_EQ(mode, c.want);
    sprite->removeFromParent();
  }
}

TEST_F(LargeQuadTest, AFilesPixelsAreReleasedOnceUploadedAndReadAgainForANewRenderer) {
  Sprite* sprite = Sprite::create("wide.png");
  sprite->setAnchorPoint(0, 0);
  layer->addChild(sprite);
  RefPtr<Texture> texture(sprite->texture());
  EXPECT_TRUE(texture->holdsPixels()) << "kept until a renderer has it";
  harness.step();
  EXPECT_FALSE(texture->holdsPixels());
  EXPECT_EQ(texture->width(), kPictureW) << "the size stays known";
  EXPECT_TRUE(texture->isOpaque());

  // Another view, as after the surface is made again: the file gives the pixels once more.
  RefPtr<View> other(View::createHeadless(kScreenW, kScreenH));
  ASSERT_TRUE(other);
  Renderer& second = other->renderer();
  second.beginFrame(Affine{1, 0, 0, -1, 0, kScreenH}, Color4B::black());
  second.drawTexture(*texture, Rect(0, 0, kPictureW, kScreenH), Affine::translation(-700, 0),
                     kPictureW, kScreenH, Color4B::white(), false);
  second.flush();
  EXPECT_EQ(pixelsOffTheCrop(other->surface(), 700), 0);
  EXPECT_FALSE(texture->holdsPixels());
}

}  // namespace
}  // namespace engine::testing

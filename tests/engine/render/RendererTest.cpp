// The renderer on its own: fills in vertex colour, clipping that nests and
// restores, and the letterbox root transform applied to every quad.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "engine/app/Director.h"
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
constexpr Color4B kBlue{0, 0, 255};
constexpr Color4B kBlack{0, 0, 0};

// Draws straight through the renderer, without a scene: begin(), some clips and fills, then
// flush(), after which the pixels are read back in design coordinates.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.booted()); }

  Renderer& renderer() { return harness.view()->renderer(); }
  // The root transform is handed over for each frame, so the tests can place their quads in design
  // units.
  void begin() { renderer().beginFrame(Director::instance().designToFramebuffer(), kBlack); }
  // A full-design fill in colour under whatever clip is in force.
  void fillAll(Color4B color) { renderer().fillRect(Affine::identity(), 640, 1136, color); }
  void expectAt(float x, float y, Color4B want) {
    const Color4B got = harness.pixelAtDesign(x, y);
    EXPECT_TRUE(near(got, want)) << "at (" << x << ", " << y << "): " << describe(got);
  }

  Harness harness;
};

TEST_F(RendererTest, ClipsNestAndRestore) {
  begin();
  // Outer clip: (100, 100)–(300, 300); the inner one is translated and overlaps it.
  renderer().pushClip(Affine::translation(100, 100), 200, 200);
  // Clips intersect: 100–300 and 250–450 on both axes leave 250–300, the only part the red fill
  // may reach.
  renderer().pushClip(Affine::translation(250, 250), 200, 200);
  fillAll(kRed);
  renderer().popClip();
  // After one pop the outer clip must be back as it was, and this square at 100–140 lies inside
  // it.
  renderer().fillRect(Affine::translation(100, 100), 40, 40, kBlue);
  renderer().popClip();
  // At 500–540 this square lies outside both clips, so it shows only if the last pop removed
  // clipping altogether.
  renderer().fillRect(Affine::translation(500, 500), 40, 40, kBlue);
  renderer().flush();

  struct Probe {
    const char* what;
    Vec2 at;
    Color4B want;
  };
  const std::array<Probe, 7> probes{{
      {"inside both clips", {275, 275}, kRed},
      {"inside the inner clip only", {350, 350}, kBlack},
      {"inside the outer clip only", {200, 200}, kBlack},
      {"outside both", {50, 50}, kBlack},
      {"outer clip back in force", {120, 120}, kBlue},
      {"no clip after the last pop", {520, 520}, kBlue},
      {"edge of the intersection", {299, 299}, kRed},
  }};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    // The half unit aims at the middle of a pixel rather than at the border between two; 299.5 is
    // still inside the clip that ends at 300.
    expectAt(p.at.x + 0.5f, p.at.y + 0.5f, p.want);
  }
  // One red and two blue fills; pushing and popping clips adds no quads.
  EXPECT_EQ(renderer().quadsThisFrame(), 3u);
}

TEST_F(RendererTest, DisjointClipsDrawNothing) {
  begin();
  renderer().pushClip(Affine::translation(0, 0), 100, 100);
  // The squares 0–100 and 200–300 share nothing. An empty intersection must not be mistaken for no
  // clip, which would paint the whole design red.
  renderer().pushClip(Affine::translation(200, 200), 100, 100);
  fillAll(kRed);
  renderer().popClip();
  renderer().popClip();
  renderer().flush();
  // The fill is dropped before it counts as a quad, not merely drawn without effect.
  EXPECT_EQ(renderer().quadsThisFrame(), 0u);
  expectAt(50, 50, kBlack);
  expectAt(250, 250, kBlack);
}

TEST_F(RendererTest, FillAlphaBlendsOverWhatIsThere) {
  begin();
  fillAll(kBlue);
  renderer().fillRect(Affine::translation(100, 100), 100, 100, Color4B(0, 0, 0, 128));
  renderer().flush();
  // Black at alpha 128 leaves 127/255 of the blue beneath it, so 255 becomes 127.
  expectAt(150, 150, {0, 0, 127});
  expectAt(250, 250, kBlue);
}

TEST(RendererLetterbox, HalfSizeFrameScalesAndCentresEveryQuad) {
  // 400 × 568: scale 0.5, bars of 40 pixels left and right.
  HarnessOptions options;
  // The height decides the scale: 568 / 1136 is 0.5, less than 400 / 640. The design is then 320
  // pixels wide, which leaves 80 to share between the two bars.
  options.frameWidth = 400;
  options.frameHeight = 568;
  Harness harness(options);
  ASSERT_TRUE(harness.booted());
  // The picture must be on disk before Sprite::create looks it up by name.
  ASSERT_TRUE(writePng(harness.assets().file("sq.png"), 100, 100, kRed));
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  Sprite* sprite = Sprite::create("sq.png");
  // Puts the sprite's corner, not its centre, on the design origin.
  sprite->setAnchorPoint(0, 0);
  layer->addChild(sprite);
  Director::instance().runWithScene(scene);
  harness.step();
  // The design origin lands at pixel (40, 568), and the square covers 50 × 50 pixels.
  struct Probe {
    int x, y;
    Color4B want;
  };
  // The square covers x 40–90 and y 518–568. Two probes lie just inside opposite corners, the
  // others just outside its left, right and top edges.
  for (const Probe& p : {Probe{42, 566, kRed}, Probe{88, 520, kRed}, Probe{38, 566, kBlack},
                         Probe{92, 566, kBlack}, Probe{42, 515, kBlack}}) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    const Color4B got = harness.pixel(p.x, p.y);
    EXPECT_TRUE(near(got, p.want)) << describe(got);
  }
}

// The dim layer's half-opaque fill as copies of a colour strip against SDL's blended rectangle
// fill, over stripes of many colours: the same pixels to within one level, the same pixels
// covered.
TEST_F(RendererTest, SeeThroughFillFromColourStripsMatchesTheBlendedRectangle) {
  struct Case {
    const char* label;
    Color4B color;
    Affine where;
    float w, h;
  };
  // The cases vary colour, opacity and placement. The one at fractional places starts and ends
  // between pixels, where two ways of filling could round their edges differently.
  const std::array<Case, 6> cases{{
      {"the popup's dim", {0, 0, 0, 128}, Affine::identity(), 640, 1136},
      {"a white half-veil", {255, 255, 255, 128}, Affine::identity(), 640, 1136},
      {"half-opaque green", {30, 200, 90, 128}, Affine::identity(), 640, 1136},
      {"a part at fractional places",
       {20, 40, 200, 128},
       Affine::translation(100.4f, 200.6f),
       300.3f,
       400.5f},
      {"another opacity: the rectangle either way",
       {30, 200, 90, 250},
       Affine::identity(),
       640,
       1136},
      {"one level of red", {255, 0, 0, 1}, Affine::identity(), 640, 1136},
  }};
  // Draws the same picture with the given method and returns its pixels, so the two results can
  // differ only through the method.
  const auto draw = [this](const Case& c, Renderer::FillMethod method) {
    renderer().setFillMethod(method);
    begin();
    // 64 stripes of 10 units fill the 640 units of width. Each has its own mix of red, green and
    // blue, so the blend is tried over many values.
    for (int i = 0; i < 64; ++i) {
      const auto k = static_cast<std::uint8_t>(i * 4);
      renderer().fillRect(
          Affine::translation(10.0f * static_cast<float>(i), 0), 10, 1136,
          {k, static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>((i * 37) % 256), 255});
    }
    renderer().fillRect(c.where, c.w, c.h, c.color);
    const std::size_t quads = renderer().quadsThisFrame();
    renderer().flush();
    // The 64 stripes and the one fill: a fill made of colour strips still counts as a single quad.
    EXPECT_EQ(quads, 65u);
    return renderer().readPixels(nullptr, 640, 1136);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SurfacePtr reference = draw(c, Renderer::FillMethod::BlendedRectangle);
    const SurfacePtr cheap = draw(c, Renderer::FillMethod::ColourStrips);
    // A failed read gives a null surface, which must not reach the pixel loop.
    ASSERT_TRUE(reference && cheap);
    int worst = 0;
    int changed = 0;
    for (int y = 0; y < 1136; ++y) {
      for (int x = 0; x < 640; ++x) {
        const Color4B a = readPixel(reference.get(), x, y);
        const Color4B b = readPixel(cheap.get(), x, y);
        // The largest difference among red, green and blue; alpha is not compared.
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        // Counted only for the failure message; the verdict rests on the worst difference.
        changed += d > 0 ? 1 : 0;
      }
    }
    EXPECT_LE(worst, 1) << changed << " pixels differ";
  }
  // The dim really blends: half-black over the first stripe's green halves it.
  const Color4B dimmed = readPixel(draw(cases[0], Renderer::FillMethod::ColourStrips).get(), 5, 5);
  EXPECT_TRUE(near(dimmed, Color4B(0, 127, 0, 255), 1)) << describe(dimmed);
  renderer().setFillMethod(Renderer::FillMethod::ColourStrips);
}

}  // namespace
}  // namespace engine::testing

// Sprites drawn headless through the director: placement under anchor, scale
// and flip, opacity that stays on its node, drawing order, and the picture
// read-back that frame animation relies on.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"
#include "support/Images.h"

namespace engine::testing {
namespace {

// Every channel is 0 or 255, so the colours stay far apart under the small tolerances used below.
// Black doubles as the background colour where nothing is drawn.
constexpr Color4B kRed{255, 0, 0};
constexpr Color4B kGreen{0, 255, 0};
constexpr Color4B kBlue{0, 0, 255};
constexpr Color4B kWhite{255, 255, 255};
constexpr Color4B kBlack{0, 0, 0};

// Each test begins with an empty running scene. Sprites go onto the layer, harness.step() draws a
// frame, and expectAt() samples it in design units with y pointing up; a change to a sprite shows
// in the pixels only after another step.
class SpriteDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the null scene and layer are
    // never used.
    ASSERT_TRUE(harness.booted());
    scene = Scene::create();
    layer = Layer::create();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
  }

  // A picture in the asset folder, left half `left`, right half `right`.
  std::string picture(const std::string& name, int w, int h, Color4B left, Color4B right) {
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_TRUE(writePng(harness.assets().file(name), w, h, left, right));
    return name;
  }
  std::string picture(const std::string& name, int w, int h, Color4B fill) {
    return picture(name, w, h, fill, fill);
  }

  void expectAt(float x, float y, Color4B expected, int tolerance = 2) {
    // Reads the frame drawn last, so a step must come between changing a node and calling this.
    const Color4B got = harness.pixelAtDesign(x, y);
    EXPECT_TRUE(near(got, expected, tolerance))
        << "at (" << x << ", " << y << "): " << describe(got) << ", want " << describe(expected);
  }

  Harness harness;
  Scene* scene = nullptr;
  Layer* layer = nullptr;
};

TEST_F(SpriteDraw, PlacementFollowsAnchorScaleAndFlip) {
  // The expected box starts at position minus anchor times scaled size. For the last case the size
  // is 40 x 20 times 1.5, or 60 x 30, so the corner is (400 - 0, 500 - 15) = (400, 485). Flipping
  // swaps the colours but leaves the box where it is.
  struct Case {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scale;
    bool flip;
    Rect box;  // expected world box
  };
  // A 40 × 20 picture: red on the left, blue on the right.
  const std::array<Case, 5> cases{{
      {"centred", {100, 100}, {0.5f, 0.5f}, 1, false, {80, 90, 40, 20}},
      {"lower-left anchor, doubled", {100, 100}, {0, 0}, 2, false, {100, 100, 80, 40}},
      {"upper-right anchor, halved", {300, 300}, {1, 1}, 0.5f, false, {280, 290, 20, 10}},
      {"flipped", {200, 200}, {0.5f, 0.5f}, 1, true, {180, 190, 40, 20}},
      {"flipped, scaled, left-middle anchor",
       {400, 500},
       {0, 0.5f},
       1.5f,
       true,
       {400, 485, 60, 30}},
  }};
  const std::string file = picture("halves.png", 40, 20, kRed, kBlue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(c.position);
    sprite->setAnchorPoint(c.anchor);
    sprite->setScale(c.scale);
    sprite->setFlippedX(c.flip);
    layer->addChild(sprite);
    harness.step();

    const Rect box = sprite->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), c.box.minX());
    EXPECT_FLOAT_EQ(box.minY(), c.box.minY());
    EXPECT_FLOAT_EQ(box.size.width, c.box.size.width);
    EXPECT_FLOAT_EQ(box.size.height, c.box.size.height);

    // A quarter of the width in from either side is the middle of one colour half, well away from
    // the seam. The first case spans x 80 to 120 and is probed at 90 and 110.
    const float quarter = c.box.size.width / 4;
    const float midY = c.box.midY();
    expectAt(c.box.minX() + quarter, midY, c.flip ? kBlue : kRed);
    expectAt(c.box.maxX() - quarter, midY, c.flip ? kRed : kBlue);
    // Three units outside each edge leaves room for edge sampling, yet still catches a box drawn
    // too large or shifted.
    expectAt(c.box.minX() - 3, midY, kBlack);
    expectAt(c.box.maxX() + 3, midY, kBlack);
    expectAt(c.box.midX(), c.box.maxY() + 3, kBlack);
    expectAt(c.box.midX(), c.box.minY() - 3, kBlack);
    // A sprite left behind could cover the next case's background probes.
    sprite->removeFromParent();
  }
}

TEST_F(SpriteDraw, OpacityStaysOnItsOwnNode) {
  struct Case {
    std::uint8_t parentOpacity;
    Color4B parentPixel;  // the parent's white over the black clear colour
  };
  // At 128 the white parent over black gives about 128 in each channel. At 0 the parent vanishes,
  // yet the child must still be drawn in full red.
  const std::array<Case, 3> cases{{{255, kWhite}, {128, {128, 128, 128}}, {0, kBlack}}};
  Sprite* parent = Sprite::create(picture("white.png", 100, 100, kWhite));
  parent->setPosition(200, 200);
  Sprite* child = Sprite::create(picture("red.png", 20, 20, kRed));
  // Child space starts at the parent's lower-left corner (150, 150).
  child->setPosition(80, 50);
  parent->addChild(child);
  layer->addChild(parent);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parentOpacity));
    parent->setOpacity(c.parentOpacity);
    harness.step();
    // The parent covers x 150 to 250 and the child, centred on 230, covers 220 to 240. So 170
    // shows the parent alone and 230 the child.
    expectAt(170, 200, c.parentPixel, 3);
    expectAt(230, 200, kRed);
  }
  // The child's own opacity does blend it.
  parent->setOpacity(255);
  child->setOpacity(128);
  harness.step();
  // Red at 128 over the opaque white parent: red stays 255, while green and blue keep 255 * 127 /
  // 255 = 127.
  expectAt(230, 200, {255, 127, 127}, 3);
}

TEST_F(SpriteDraw, EqualZDrawsInArrivalOrder) {
  // Three squares on one spot; the topmost one shows.
  const std::string red = picture("r.png", 60, 60, kRed);
  const std::string green = picture("g.png", 60, 60, kGreen);
  const std::string blue = picture("b.png", 60, 60, kBlue);
  Sprite* r = Sprite::create(red);
  Sprite* g = Sprite::create(green);
  Sprite* b = Sprite::create(blue);
  for (Sprite* s : {r, g, b}) s->setPosition(320, 568);
  // The z values differ from the order of adding, so the drawing order is green, red, blue. Green
  // goes below although it was added second.
  layer->addChild(r, 1);
  layer->addChild(g, 0);
  layer->addChild(b, 1);

  struct Case {
    const char* step;
    Sprite* node;
    int z;
    Color4B top;
  };
  // The steps build on each other. The last one restores the z values of the first, but red has
  // re-entered level 1 after blue and now covers it, so the result depends on the history and not
  // only on the numbers.
  const std::array<Case, 4> cases{{
      {"as added: the later equal-z sibling on top", nullptr, 0, kBlue},
      {"same z again changes nothing", r, 1, kBlue},
      {"a changed z goes after its new equal-z siblings", r, 2, kRed},
      {"back to 1: after blue now", r, 1, kRed},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The first case has no node and only checks the order in which the squares were added.
    if (c.node) c.node->setLocalZOrder(c.z);
    harness.step();
    expectAt(320, 568, c.top);
  }
  // Green lies under both z-1 squares; raised above them it shows.
  g->setLocalZOrder(5);
  harness.step();
  expectAt(320, 568, kGreen);
}

TEST_F(SpriteDraw, MissingPictureGivesEmptySpriteAndOneLogLine) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it is removed right after the load, before
  // an assertion can leave the test. Only messages from this load are counted.
  setLogSink([&lines](const LogRecord& record) { lines.push_back(record.message); });
  Sprite* sprite = Sprite::create("nowhere/missing.png");
  setLogSink(nullptr);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->contentSize(), Size(0, 0));
  EXPECT_EQ(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nowhere/missing.png"), std::string::npos);

  sprite->setPosition(320, 568);
  layer->addChild(sprite);
  harness.step();
  // The scene holds nothing else, so a count of zero shows that the empty sprite submits no quad
  // at all, not merely an invisible one.
  EXPECT_EQ(harness.view()->renderer().quadsThisFrame(), 0u);
  expectAt(320, 568, kBlack);
}

TEST_F(SpriteDraw, EmptySpriteTakesATextureWithItsSize) {
  Sprite* sprite = Sprite::create();
  EXPECT_EQ(sprite->contentSize(), Size(0, 0));
  Texture* texture =
      Director::instance().textureCache().textureFor(picture("green.png", 30, 50, kGreen));
  ASSERT_NE(texture, nullptr);
  sprite->setTexture(texture);
  sprite->setTextureRect(Rect(0, 0, 30, 50));
  EXPECT_EQ(sprite->contentSize(), Size(30, 50));
  sprite->setPosition(100, 100);
  layer->addChild(sprite);
  harness.step();
  expectAt(100, 100, kGreen);
  // Centred on y 100 with height 50, the sprite spans 75 to 125. The probes at 123 and 127 fall on
  // either side of its top edge.
  expectAt(100, 123, kGreen);
  expectAt(100, 127, kBlack);
}

TEST_F(SpriteDraw, PictureSwapResizesAndReadsBack) {
  const std::string small = picture("frame1.png", 20, 20, kRed);
  const std::string wide = picture("frame2.png", 80, 40, kBlue);
  Sprite* sprite = Sprite::create(small);
  EXPECT_EQ(sprite->pictureName(), small);
  EXPECT_EQ(sprite->picturePath(), harness.assets().file(small));
  sprite->setPosition(300, 300);
  layer->addChild(sprite);

  sprite->setPictureFile(wide);
  // The new size is there at once, before any frame is drawn.
  EXPECT_EQ(sprite->contentSize(), Size(80, 40));
  EXPECT_EQ(sprite->pictureName(), wide);
  EXPECT_EQ(sprite->picturePath(), harness.assets().file(wide));
  harness.step();
  // This point tells the two frames apart: the 80-wide picture spans x 260 to 340 and covers it,
  // while the 20-wide one spans 290 to 310 and does not.
  expectAt(265, 300, kBlue);

  sprite->setPictureFile(small);
  EXPECT_EQ(sprite->contentSize(), Size(20, 20));
  harness.step();
  expectAt(265, 300, kBlack);
  expectAt(300, 300, kRed);

  // A texture handed over directly names no file of its own.
  Texture* other = Director::instance().textureCache().textureFor(wide);
  // The name and the path part ways here: the name is what setPictureFile() was asked for, whereas
  // the path follows the texture in use. A direct texture clears the first and still supplies the
  // second.
  sprite->setTexture(other);
  EXPECT_EQ(sprite->pictureName(), "");
  EXPECT_EQ(sprite->picturePath(), harness.assets().file(wide));
  EXPECT_EQ(sprite->contentSize(), Size(80, 40));
  // A missing frame empties the sprite but keeps the name that was asked for.
  sprite->setPictureFile("gone.png");
  EXPECT_EQ(sprite->contentSize(), Size(0, 0));
  EXPECT_EQ(sprite->pictureName(), "gone.png");
  // With no picture loaded there is no path to report, and the earlier texture's path must not
  // linger.
  EXPECT_EQ(sprite->picturePath(), "");
}

TEST_F(SpriteDraw, AbsolutePathIsUsedAsItIs) {
  // The file lies in the writable folder, not among the assets, so a lookup that put the asset
  // folder in front of the name would miss it.
  const std::string path = harness.writable().file("photo.png");
  ASSERT_TRUE(writePng(path, 16, 24, kGreen));
  Sprite* sprite = Sprite::create(path);
  EXPECT_EQ(sprite->contentSize(), Size(16, 24));
  EXPECT_EQ(sprite->picturePath(), path);
}

TEST_F(SpriteDraw, ColourModulatesThePicture) {
  Sprite* sprite = Sprite::create(picture("white2.png", 40, 40, kWhite));
  // Modulation multiplies channel by channel, so on white, 255 * 128 / 255 gives back the tint
  // itself.
  sprite->setColor(Color4B(128, 128, 128));
  sprite->setPosition(320, 568);
  layer->addChild(sprite);
  harness.step();
  expectAt(320, 568, {128, 128, 128}, 2);
}

}  // namespace
}  // namespace engine::testing

/*
 * Builds small scenes by hand and checks the tree they form, the running state of their nodes and
 * the colours that end up on screen. Each test creates a Harness first, since the nodes and the
 * Director rely on what it sets up. A scene handed to the Director is judged after h.step(), when
 * it has been entered and drawn. Solid ColorLayer rectangles stand at known places, so a single
 * pixel tells which node was drawn on top there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"

namespace engine {
namespace {

using testing::Harness;

// The framebuffer's alpha depends on blending over the clear colour; tests compare colour only.
Color4B opaque(Color4B c) {
  c.a = 255;
  return c;
}

// A screen's own layer type, as the game derives one.
class ScreenLayer : public Layer {
 public:
  static ScreenLayer* create() { return createAutoreleased<ScreenLayer>(); }
};

// The two layers tie at z 0, so arrival order decides and the ScreenLayer takes index 1, behind
// the camera that the scene already holds. The type check is exact: a ScreenLayer is also a Layer
// by inheritance, yet asking for Layer at index 1 must answer false.
TEST(Scene, TheCameraIsChildZeroAndTheGamesLayerChildOne) {
  Harness h;
  Scene* scene = Scene::create();
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_EQ(scene->children()[0], scene->camera());
  scene->addChild(ScreenLayer::create());
  scene->addChild(Layer::create(), 0);
  Director::instance().runWithScene(scene);
  h.step();
  EXPECT_EQ(h.sceneChild(0), scene->camera());
  EXPECT_TRUE(h.sceneChildIs<ScreenLayer>(1));
  EXPECT_FALSE(h.sceneChildIs<Layer>(1));
  EXPECT_EQ(scene->contentSize(), Size(640, 1136));
}

TEST(Scene, TheCameraOutlivesARemovalOfEveryChild) {
  Harness h;
  Scene* scene = Scene::create();
  // This scene never reaches the Director, so without its own reference the drain below would free
  // it before the checks.
  scene->retain();
  scene->addChild(Layer::create());
  scene->removeAllChildren();
  // Draining drops the references the pool still holds, so the camera survives only if the scene
  // keeps one besides its place among the children.
  AutoreleasePool::instance().drain();
  ASSERT_NE(scene->camera(), nullptr);
  EXPECT_EQ(scene->camera()->parent(), nullptr);  // a freed camera would fault here
  EXPECT_TRUE(scene->children().empty());
  scene->release();
}

TEST(Scene, EnteringMakesTheWholeTreeRunningAndLeavingStopsIt) {
  Harness h;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  Node* deep = Node::create();
  scene->addChild(layer);
  layer->addChild(deep);
  EXPECT_FALSE(deep->isRunning());
  Director::instance().runWithScene(scene);
  h.step();
  // The predicate accepts each node, so the walk covers the camera as well as the layer and its
  // nested child.
  for (Node* n : testing::findNodes(scene, [](const Node*) { return true; })) {
    EXPECT_TRUE(n->isRunning());
  }
  // Replacing the scene may free its whole tree; this reference keeps deep readable for the last
  // check.
  deep->retain();
  Director::instance().replaceScene(Scene::create());
  h.step();
  EXPECT_FALSE(deep->isRunning());
  deep->release();
}

TEST(ColorLayer, FillsItsRectWithTheColourWhoseAlphaIsTheOpacity) {
  Harness h;
  Scene* scene = Scene::create();
  ColorLayer* dim = ColorLayer::create({0, 0, 0, 128});
  EXPECT_EQ(dim->contentSize(), Size(640, 1136));
  EXPECT_EQ(dim->opacity(), 128);
  ColorLayer* block = ColorLayer::create({255, 0, 0, 255}, 100, 50);
  block->setPosition(100, 200);
  scene->addChild(block);
  dim->setColor({255, 255, 255, 10});
  EXPECT_EQ(dim->color(), Color4B(255, 255, 255, 128));  // the opacity is kept
  dim->setOpacity(0);
  scene->addChild(dim);  // drawn over everything, yet transparent
  Director::instance().runWithScene(scene);
  h.step();
  // The block spans x 100 to 200 and y 200 to 250. The first probe is inside, x 99 is just past
  // the left edge and y 251 just past the far edge in y.
  EXPECT_EQ(h.pixelAtDesign(150, 225), Color4B(255, 0, 0, 255));
  EXPECT_EQ(h.pixelAtDesign(99, 225), Color4B(0, 0, 0, 255));
  EXPECT_EQ(h.pixelAtDesign(150, 251), Color4B(0, 0, 0, 255));
}

TEST(DrawingOrder, EqualZDrawsTheLaterArrivalOnTopAndZIsLocalToTheParent) {
  Harness h;
  Scene* scene = Scene::create();
  ColorLayer* red = ColorLayer::create({255, 0, 0, 255}, 200, 200);
  ColorLayer* green = ColorLayer::create({0, 255, 0, 255}, 200, 200);
  green->setPosition(100, 0);
  scene->addChild(red, 5);
  scene->addChild(green, 5);
  // A high z inside the red layer still draws under the green sibling.
  ColorLayer* blue = ColorLayer::create({0, 0, 255, 255}, 50, 50);
  blue->setPosition(150, 10);
  red->addChild(blue, 1000);
  Director::instance().runWithScene(scene);
  h.step();
  // Red covers x 0 to 200 and green 100 to 300, so both cover x 150 and 160. Blue lies at x 150 to
  // 200, y 10 to 60, and its z of 1000 counts only among red's children, so green hides it.
  EXPECT_EQ(h.pixelAtDesign(150, 100), Color4B(0, 255, 0, 255));
  EXPECT_EQ(h.pixelAtDesign(160, 20), Color4B(0, 255, 0, 255));
  EXPECT_EQ(h.pixelAtDesign(50, 100), Color4B(255, 0, 0, 255));

  // Raising red from 5 to 6 puts it above green and carries its subtree along, so blue shows at
  // (160, 20) as well.
  red->setLocalZOrder(6);
  h.step();
  EXPECT_EQ(h.pixelAtDesign(150, 100), Color4B(255, 0, 0, 255));
  EXPECT_EQ(h.pixelAtDesign(160, 20), Color4B(0, 0, 255, 255));
}

TEST(DrawingOrder, OpacityDoesNotCascadeAndInvisibleSubtreesDrawNothing) {
  Harness h;
  Scene* scene = Scene::create();
  ColorLayer* dim = ColorLayer::create({0, 0, 0, 128});
  ColorLayer* board = ColorLayer::create({255, 255, 255, 255}, 100, 100);
  board->setPosition(0, 0);
  dim->addChild(board);
  ColorLayer* hidden = ColorLayer::create({255, 0, 0, 255}, 100, 100);
  hidden->setPosition(200, 0);
  ColorLayer* child = ColorLayer::create({0, 255, 0, 255}, 10, 10);
  hidden->addChild(child);
  hidden->setVisible(false);
  scene->addChild(dim);
  scene->addChild(hidden);
  Director::instance().runWithScene(scene);
  h.step();
  // If the parent's opacity of 128 cascaded, the white board would blend with the black behind it
  // and come out grey.
  EXPECT_EQ(h.pixelAtDesign(50, 50), Color4B(255, 255, 255, 255));
  // The point (205, 5) lies within the visible child of the hidden layer, (250, 50) within the
  // hidden layer alone, so both levels are probed.
  EXPECT_EQ(opaque(h.pixelAtDesign(205, 5)), Color4B(0, 0, 0, 255));
  EXPECT_EQ(opaque(h.pixelAtDesign(250, 50)), Color4B(0, 0, 0, 255));
}

TEST(DrawingOrder, LetterboxBarsStayBlackAroundTheDesignArea) {
  testing::HarnessOptions options;
  options.frameWidth = 1280;
  options.frameHeight = 1136;
  Harness h(options);
  Scene* scene = Scene::create();
  scene->addChild(ColorLayer::create({255, 255, 255, 255}));
  Director::instance().runWithScene(scene);
  h.step();
  // The 640x1136 design area fits this frame at scale 1, limited by the height. The spare 640
  // columns split into two bars of 320, which leaves 320 to 959 for the content. These probes use
  // frame pixels, not design coordinates.
  EXPECT_EQ(h.pixel(319, 568), Color4B(0, 0, 0, 255));
  EXPECT_EQ(h.pixel(320, 568), Color4B(255, 255, 255, 255));
  EXPECT_EQ(h.pixel(959, 568), Color4B(255, 255, 255, 255));
  EXPECT_EQ(h.pixel(960, 568), Color4B(0, 0, 0, 255));
}

}  // namespace
}  // namespace engine

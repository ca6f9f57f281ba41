/*
 * Checks the node tree's rules for order, lookup and ownership, then boxes and coordinates,
 * visibility, and how timers and actions follow a node in and out of the running scene. Most tree
 * and geometry tests build under a Root, outside any scene, and need no frames. Tests of timers
 * and actions boot a Harness and let its frames drive the scene. Nodes come from create() with a
 * pending autorelease, so a test that keeps one outside a tree while frames run must retain it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"
#include "support/Probed.h"

namespace engine {
namespace {

using testing::Harness;

// A retained root that the test owns, outside any scene.
struct Root {
  Node* node = Node::create();
  Root() { node->retain(); }
  ~Root() {
    node->release();
    // No frame loop empties the pool for these tests. Draining after the release lets go of the
    // references still pending from create(), so nodes do not outlive their test.
    AutoreleasePool::instance().drain();
  }
  Node* add(int z, int tag = Node::kNoTag) {
    Node* child = Node::create();
    node->addChild(child, z, tag);
    return child;
  }
};

TEST(NodeTree, ChildrenSortByZThenArrival) {
  Root root;
  Node* a = root.add(5);
  Node* b = root.add(0);
  Node* c = root.add(5);
  Node* d = root.add(-1);
  // Z decides first: -1, then 0, then the two at 5 in the order they were added.
  EXPECT_EQ(root.node->children(), (std::vector<Node*>{d, b, a, c}));
  EXPECT_LT(a->arrivalIndex(), c->arrivalIndex());
}

TEST(NodeTree, SettingTheSameZKeepsThePlaceAndAChangedZGoesAfterItsNewEqualSiblings) {
  Root root;
  Node* a = root.add(1);
  Node* b = root.add(1);
  Node* c = root.add(2);
  const std::uint64_t arrival = a->arrivalIndex();
  a->setLocalZOrder(1);  // set every frame by the game: must not reorder
  EXPECT_EQ(a->arrivalIndex(), arrival);
  EXPECT_EQ(root.node->children(), (std::vector<Node*>{a, b, c}));
  // A changed z counts as a new arrival: the node joins z 2 behind c, although it was added to the
  // tree before it.
  a->setLocalZOrder(2);
  EXPECT_EQ(root.node->children(), (std::vector<Node*>{b, c, a}));
  // Leaving z 2 and coming back are two real changes, so c ends up behind a even though its z is
  // the same as before.
  c->setLocalZOrder(0);
  c->setLocalZOrder(2);
  EXPECT_EQ(root.node->children(), (std::vector<Node*>{b, a, c}));
}

TEST(NodeTree, ChildByTagReturnsTheFirstMatchInDrawingOrder) {
  Root root;
  // The node with the higher z is added first on purpose: a search in order of adding would find
  // it, while drawing order finds the one at z 1.
  Node* upper = root.add(3, 2);
  Node* lower = root.add(1, 2);
  root.add(0, 7);
  EXPECT_EQ(root.node->childByTag(2), lower);
  // Removes one match, not all of them, so the other node with tag 2 is found next.
  root.node->removeChildByTag(2);
  EXPECT_EQ(root.node->childByTag(2), upper);
  root.node->removeChildByTag(99);  // absent: nothing happens
  EXPECT_EQ(root.node->children().size(), 2u);
  EXPECT_EQ(root.node->childByTag(99), nullptr);
}

TEST(NodeTree, ChildByTagLooksAtDirectChildrenOnly) {
  Root root;
  Node* child = root.add(0, 1);
  Node* grandchild = Node::create();
  child->addChild(grandchild, 0, 5);
  EXPECT_EQ(root.node->childByTag(5), nullptr);
  EXPECT_EQ(testing::childByTagPath(root.node, {1, 5}), grandchild);
  // No child of the node tagged 1 has tag 6, so the path breaks there and gives null, even though
  // a node tagged 5 exists.
  EXPECT_EQ(testing::childByTagPath(root.node, {1, 6, 5}), nullptr);
}

TEST(NodeTree, ANodeWithAParentCannotBeAddedTwice) {
  Root first, second;
  Node* child = first.add(0);
  // The second parent must refuse the node and leave it where it is. Had it taken a reference all
  // the same, the count below would be 3.
  second.node->addChild(child);
  EXPECT_EQ(child->parent(), first.node);
  EXPECT_TRUE(second.node->children().empty());
  EXPECT_EQ(child->referenceCount(), 2);  // the parent's and the pending autorelease
}

TEST(NodeTree, RemoveAllChildrenStopsTheirTimersAndFreesThem) {
  Harness h;
  using ProbedNode = testing::Probed<Node>;
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  int ticks = 0;
  for (int i = 0; i < 3; ++i) {
    ProbedNode* child = ProbedNode::create();
    layer->addChild(child);
    // Scheduled before the scene runs; the first frame then gives one tick per child, 3 in all.
    child->scheduleEveryFrame("t", [&](float) { ++ticks; });
  }
  Director::instance().runWithScene(scene);
  h.step();
  EXPECT_EQ(ticks, 3);
  layer->removeAllChildren();
  // A timer that outlived its node's removal would tick in this frame and push the count above 3.
  h.step();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ProbedNode::alive(), 0);
}

TEST(NodeTransform, PlacesContentUnderPositionAnchorAndScale) {
  // Each box is the size times the scale, laid out so that the anchor falls on the position. In
  // the top-centre row 640 × 100 at 0.5 is 320 × 50; the left edge is 320 - 160 = 160 and the
  // bottom 946 - 50 = 896.
  struct Case {
    const char* name;
    Vec2 position, anchor;
    float scale;
    Size size;
    Rect box;
  };
  const std::array<Case, 5> cases{{
      {"lower-left anchor", {10, 20}, {0, 0}, 1, {100, 50}, {10, 20, 100, 50}},
      {"centred", {100, 100}, {0.5f, 0.5f}, 1, {100, 50}, {50, 75, 100, 50}},
      {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, 2, {100, 50}, {0, 50, 200, 100}},
      {"top-centre anchor", {320, 946}, {0.5f, 1}, 0.5f, {640, 100}, {160, 896, 320, 50}},
      {"zero size", {40, 40}, {0.5f, 0.5f}, 1, {0, 0}, {40, 40, 0, 0}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Root root;
    Node* node = root.add(0);
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setScale(c.scale);
    node->setPosition(c.position);
    const Rect box = node->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), c.box.minX());
    EXPECT_FLOAT_EQ(box.minY(), c.box.minY());
    EXPECT_FLOAT_EQ(box.size.width, c.box.size.width);
    EXPECT_FLOAT_EQ(box.size.height, c.box.size.height);
    // The root sits unscaled at the origin, so the world box must equal the box in the parent's
    // space.
    const Rect world = testing::worldBox(node);
    EXPECT_FLOAT_EQ(world.minX(), c.box.minX());
    EXPECT_FLOAT_EQ(world.size.width, c.box.size.width);
  }
}

TEST(NodeTransform, AChildSitsInItsParentsLocalSpaceWhateverTheParentsAnchor) {
  Root root;
  Node* parent = root.add(0);
  parent->setContentSize({200, 100});
  parent->setAnchorPoint(0.5f, 0.5f);
  parent->setPosition(300, 300);
  parent->setScale(2);
  Node* child = Node::create();
  parent->addChild(child);
  child->setPosition(0.86f * 200, 0.5f * 100);

  // The parent's lower-left corner lies at (300 - 200, 300 - 100) once scaled by 2.
  const Vec2 world = child->convertToWorldSpace({0, 0});
  EXPECT_FLOAT_EQ(world.x, 100 + 2 * 172);
  EXPECT_FLOAT_EQ(world.y, 200 + 2 * 50);
  // The way back divides by the parent's scale: an offset of (10, -4) in the world is (5, -2) in
  // the child.
  const Vec2 local = child->convertToNodeSpace(world + Vec2(10, -4));
  EXPECT_NEAR(local.x, 5, 1e-4);
  EXPECT_NEAR(local.y, -2, 1e-4);
}

TEST(NodeTransform, LayersIgnoreTheirAnchor) {
  Harness h;
  Layer* layer = Layer::create();
  layer->retain();
  layer->setContentSize({100, 100});
  layer->setAnchorPoint(0.5f, 0.5f);
  layer->setPosition(10, 10);
  // The anchor set above reads back as (0, 0), so the box starts at the position itself and is not
  // shifted by half the size.
  EXPECT_EQ(layer->anchorPoint(), Vec2(0, 0));
  EXPECT_EQ(layer->boundingBox().origin, Vec2(10, 10));
  layer->release();
}

TEST(NodeLook, VisibilityIsEffectiveOnlyWhenEveryAncestorIsVisible) {
  Root root;
  Node* child = root.add(0);
  Node* grandchild = Node::create();
  child->addChild(grandchild);
  EXPECT_TRUE(grandchild->isEffectivelyVisible());
  child->setVisible(false);
  // Hiding a parent leaves the grandchild's own flag as it was; it is the effective state that
  // changes. The walk in drawing order skips the whole hidden branch.
  EXPECT_TRUE(grandchild->isVisible());
  EXPECT_FALSE(grandchild->isEffectivelyVisible());
  EXPECT_EQ(testing::nodesInDrawingOrder(root.node), (std::vector<Node*>{root.node}));
}

TEST(NodeActions, ActionsOfANodeNotRunningWaitAndCountFromItsEntry) {
  Harness h;
  Scene* scene = Scene::create();
  Director::instance().runWithScene(scene);
  h.step();
  Node* node = Node::create();
  // The node stays outside the scene for a second of frames, so the test keeps it alive with its
  // own reference.
  node->retain();
  bool fired = false;
  Action* action =
      node->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { fired = true; })));
  action->setTag(7);
  EXPECT_NE(node->actionByTag(7), nullptr);
  // Twice the delay passes, but the action must not move on while its node is not running.
  h.advance(1.0f);
  EXPECT_FALSE(fired);
  scene->addChild(node);
  // 0.45 s and then 0.55 s after entry lie on either side of the 0.5 s delay, which shows that the
  // time before entry was not counted.
  h.advance(0.45f);
  EXPECT_FALSE(fired);
  h.advance(0.1f);
  EXPECT_TRUE(fired);
  EXPECT_EQ(node->actionByTag(7), nullptr);  // finished and removed
  node->release();
}

TEST(NodeActions, RemovalWithCleanupStopsPendingActions) {
  Harness h;
  Scene* scene = Scene::create();
  Node* node = Node::create();
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  bool fired = false;
  node->runAction(Sequence::create(Delay::create(0.2f), Call::create([&] { fired = true; })));
  h.step();
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // Removal gives up the parent's reference, so the test takes one first to be able to question
  // the node afterwards.
  node->retain();
  node->removeFromParent();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // Well past the 0.2 s delay, so a sequence that was still alive would have fired by now.
  h.advance(1.0f);
  EXPECT_FALSE(fired);
  node->release();
}

}  // namespace
}  // namespace engine

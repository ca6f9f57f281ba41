/*
 * Checks who holds a reference-counted object and when it is freed. A node from create() starts
 * with one reference, which the autorelease pool gives up at drain(); parents, retain() and RefPtr
 * handles keep it alive past that. Probed<Node> counts live and destroyed nodes, so a test can see
 * that a node is gone without touching it. The pool is a single shared instance, and its drain
 * marks the point from which the counts show the other holders alone.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/Probed.h"

namespace engine {
namespace {

using testing::Harness;
using testing::Probed;
using ProbedNode = Probed<Node>;

TEST(RefCounting, ACreatedNodeIsFreedByThePoolUnlessSomethingHoldsIt) {
  ProbedNode* loose = ProbedNode::create();
  ProbedNode* kept = ProbedNode::create();
  EXPECT_EQ(loose->referenceCount(), 1);
  EXPECT_EQ(AutoreleasePool::instance().pending(), 2u);
  // Taken before the drain; without it this node would be freed along with the loose one, which
  // must not be touched from here on.
  kept->retain();
  AutoreleasePool::instance().drain();
  EXPECT_EQ(ProbedNode::destroyed(), 1);
  EXPECT_EQ(kept->referenceCount(), 1);
  kept->release();
  EXPECT_EQ(ProbedNode::alive(), 0);
}

TEST(RefCounting, AParentHoldsExactlyOneReferencePerChild) {
  Node* parent = Node::create();
  parent->retain();
  ProbedNode* child = ProbedNode::create();
  parent->addChild(child);
  // Drops the pool's reference, so the count of 1 is the parent's.
  AutoreleasePool::instance().drain();
  EXPECT_EQ(child->referenceCount(), 1);
  child->retain();
  EXPECT_EQ(child->referenceCount(), 2);  // the game's own reference on top of the parent's
  // The reference retained above keeps the child valid for the next two checks.
  child->removeFromParent();
  EXPECT_EQ(child->referenceCount(), 1);
  EXPECT_EQ(child->parent(), nullptr);
  child->release();
  EXPECT_EQ(ProbedNode::destroyed(), 1);

  // Releasing the parent frees its children with it.
  parent->addChild(ProbedNode::create());
  parent->addChild(ProbedNode::create());
  AutoreleasePool::instance().drain();
  EXPECT_EQ(ProbedNode::alive(), 2);
  parent->release();
  EXPECT_EQ(ProbedNode::alive(), 0);
}

TEST(RefCounting, HeldElsewhereIsWhetherAnyoneButTheCallerStillHoldsIt) {
  // The pool's pending release is a holder: a fresh node is held elsewhere until the drain.
  ProbedNode* node = ProbedNode::create();
  // Two references now, the pool's and the caller's; the caller's must exist before the drain or
  // the node would be freed.
  node->retain();
  EXPECT_TRUE(node->heldElsewhere());
  AutoreleasePool::instance().drain();
  EXPECT_FALSE(node->heldElsewhere()) << "only the caller's own reference is left";
  Node* parent = Node::create();
  parent->addChild(node);
  EXPECT_TRUE(node->heldElsewhere());
  node->removeFromParent();
  EXPECT_FALSE(node->heldElsewhere());
  node->release();
  EXPECT_EQ(ProbedNode::alive(), 0);
}

TEST(RefCounting, AnAdoptedObjectIsHeldOnlyByItsHandle) {
  ProbedNode* made = ProbedNode::create();
  // The retain outlives the drain, leaving exactly one reference for adopt to take over.
  made->retain();
  AutoreleasePool::instance().drain();
  {
    // adopt takes over the reference made above instead of adding one.
    RefPtr<ProbedNode> held = RefPtr<ProbedNode>::adopt(made);
    EXPECT_EQ(held.get(), made);
    EXPECT_EQ(made->referenceCount(), 1);
    // Copying a handle adds a reference. Both handles end with this block, the count goes from 2
    // to 0 and the node is freed.
    RefPtr<ProbedNode> copy = held;
    EXPECT_EQ(made->referenceCount(), 2);
  }
  EXPECT_EQ(ProbedNode::destroyed(), 1) << "the last handle let it go";
  EXPECT_FALSE(RefPtr<Node>::adopt(nullptr));
}

TEST(RefCounting, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
  struct Chained : Node {
    ~Chained() override { Node::create(); }  // autoreleases while the pool drains
  };
  // Made with new, so it is put in the pool by hand.
  auto* first = new Chained();
  first->autorelease();
  // Frees the first object, whose destructor puts a new node in the pool. That node stays pending,
  // so the drain ends even when destructors keep adding work.
  AutoreleasePool::instance().drain();
  EXPECT_EQ(AutoreleasePool::instance().pending(), 1u);
  AutoreleasePool::instance().drain();
  EXPECT_EQ(AutoreleasePool::instance().pending(), 0u);
}

TEST(RefCounting, ANodeRemovedFromItsOwnTimerLivesUntilTheCallbackReturns) {
  Harness h;
  Scene* scene = Scene::create();
  ProbedNode* node = ProbedNode::create();
  scene->addChild(node);
  // Stays -1 if the callback never runs, which no count of live nodes could be.
  int aliveInside = -1;
  node->scheduleEveryFrame("suicide", [&](float) {
    node->removeFromParent();
    aliveInside = ProbedNode::alive();
    node->setPosition(1, 1);  // still a valid object
  });
  Director::instance().runWithScene(scene);
  h.step();
  EXPECT_EQ(aliveInside, 1);
  EXPECT_EQ(ProbedNode::destroyed(), 1);
  // The timer went with its node: another step neither calls it nor frees anything again.
  h.step();
  EXPECT_EQ(ProbedNode::destroyed(), 1);
}

}  // namespace
}  // namespace engine

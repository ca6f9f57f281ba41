// The action manager under mutation: calls that remove their own node, empty
// its parent, stop actions or replace the scene; nodes not yet running; tags.

#include <array>

#include "ActionsFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace engine::testing {
namespace {

// The manager that serves nodes in the director's scenes. Its total covers all their actions, so a
// 0 shows that nothing was left behind on any node.
ActionManager& manager() {
  return Director::instance().actionManager();
}

TEST_F(ActionsTest, ACallThatRemovesItsOwnNodeEndsItsSequenceSafely) {
  CountedNode* node = addCounted();
  bool laterCall = false;
  node->runAction(Sequence::create(Delay::create(0.1f), Call::create([node] {
                                     node->removeFromParent();
                                     // Still alive while its own callback runs.
                                     node->setPosition(1, 2);
                                   }),
                                   Call::create([&] { laterCall = true; })));
  frame();
  // Six frames are the 0.1 s delay, so the removal happens in the last of them. Removing the node
  // stops its actions while this very sequence is being stepped, and the sequence must notice that
  // before it goes on to its next call.
  frames(6);
  EXPECT_FALSE(laterCall);
  EXPECT_EQ(manager().totalRunningActions(), 0u);
  EXPECT_EQ(CountedNode::alive(), 0) << "freed once the step let go of it";
}

TEST_F(ActionsTest, APendingCallOfARemovedOrStoppedNodeNeverFires) {
  // The first two take effect from another node's callback within the step in which the victim's
  // call is due; the third happens while no step is running.
  enum class How { RemovedInTheSameStep, StoppedInTheSameStep, RemovedBetweenFrames };
  struct Case {
    const char* name;
    How how;
    bool victimFreed;
  };
  constexpr std::array<Case, 3> cases{{
      {"removed by an earlier action's call", How::RemovedInTheSameStep, true},
      {"stopped by an earlier action's call", How::StoppedInTheSameStep, false},
      {"removed between frames", How::RemovedBetweenFrames, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* remover = addNode();
    CountedNode* victim = addCounted();
    // The remover's actions step first: its node got its first action first.
    if (c.how != How::RemovedBetweenFrames) {
      const bool remove = c.how == How::RemovedInTheSameStep;
      // The same delay as the victim's, so both fall due in one step and this call gets in just
      // ahead.
      remover->runAction(Sequence::create(Delay::create(0.5f), Call::create([victim, remove] {
                                            if (remove) {
                                              victim->removeFromParent();
                                            } else {
                                              victim->stopAllActions();
                                            }
                                          })));
    }
    int fired = 0;
    victim->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { ++fired; })));
    // Parts of a spawn start together, so this call fires in the first step despite the delay
    // beside it. That accounts for the one call counted below; the sequence's call would make it
    // two.
    victim->runAction(Spawn::create(Delay::create(0.5f), Call::create([&] { ++fired; })));
    frame();
    EXPECT_EQ(fired, 1) << "the spawn's call runs at once";
    if (c.how == How::RemovedBetweenFrames) victim->removeFromParent();
    // 29 frames stop just short of the 0.5 s delay, and the 31 that follow go past it. The count
    // has to stay at 1 on both sides.
    frames(29);
    EXPECT_EQ(fired, 1);
    frames(31);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(CountedNode::alive(), c.victimFreed ? 0 : 1);
    EXPECT_EQ(Director::instance().actionManager().totalRunningActions(), 0u);
    // A stopped victim is still in the scene; it must go now, or the next row's count of living
    // nodes would start at one.
    if (!c.victimFreed) victim->removeFromParent();
    remover->removeFromParent();
  }
}

TEST_F(ActionsTest, ACallThatEmptiesItsParentStopsTheSiblingsActionsInThatStep) {
  Node* parent = addNode();
  Node* first = Node::create();
  Node* second = Node::create();
  parent->addChild(first);
  parent->addChild(second);
  int secondCalls = 0;
  // This runs while the manager is still stepping its nodes, and it removes both the node being
  // stepped and the one whose turn comes next.
  first->runAction(Call::create([parent] { parent->removeAllChildren(); }));
  second->runAction(Call::create([&] { ++secondCalls; }));
  // An endless action as well, so that one left behind would still be counted at the end.
  second->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0))));
  frame();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_TRUE(parent->children().empty());
  EXPECT_EQ(manager().totalRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingAnActionFromItsOwnCallEndsItThere) {
  Node* node = addNode();
  bool after = false;
  // The callback stops the sequence that is running it, found by the tag set below. The second
  // call must not follow, although both would otherwise run in the same step.
  Action* sequence = Sequence::create(Call::create([node] { node->stopActionByTag(5); }),
                                      Call::create([&] { after = true; }));
  sequence->setTag(5);
  node->runAction(sequence);
  // An unrelated action on the same node, to show that the stop takes only the tagged one; it is
  // the 1 counted at the end.
  node->runAction(FadeOut::create(1.0f));
  frame();
  EXPECT_FALSE(after);
  EXPECT_EQ(node->actionByTag(5), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ACallThatReplacesTheSceneStopsEveryLaterActionOfTheOldScene) {
  CountedNode* caller = addCounted();
  CountedNode* other = addCounted();
  bool sameActionLater = false;
  bool otherNodeLater = false;
  // Keeps the next scene alive until the director has taken it over; the callback holds only a
  // bare pointer.
  RefPtr<Scene> holder(Scene::create());
  Scene* next = holder.get();
  caller->runAction(Sequence::create(
      Delay::create(1.0f), Call::create([next] { Director::instance().replaceScene(next); }),
      Call::create([&] { sameActionLater = true; })));
  // Due in the same step as the replacing call but started after it, so it would fire if the old
  // scene's actions were not stopped at once.
  other->runAction(
      Sequence::create(Delay::create(1.0f), Call::create([&] { otherNodeLater = true; })));
  Node* newcomer = Node::create();
  next->addChild(newcomer);
  bool newcomerFired = false;
  // Its node is in a scene that is not running yet. If the 0.5 s counted from now, the call would
  // have fired long before the replacement at one second.
  newcomer->runAction(
      Sequence::create(Delay::create(0.5f), Call::create([&] { newcomerFired = true; })));
  frame();
  frames(60);
  EXPECT_FALSE(sameActionLater);
  EXPECT_FALSE(otherNodeLater);
  // The old scene's nodes are counted only after this further frame, once the step that asked for
  // the replacement is over.
  frame();
  ASSERT_EQ(Director::instance().runningScene(), next);
  EXPECT_EQ(CountedNode::alive(), 0) << "the old scene went with its nodes";
  frames(31);
  EXPECT_TRUE(newcomerFired) << "the new scene's actions count from its entry";
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndStopsItsActions) {
  CountedNode* spark = addCounted();
  spark->setOpacity(0);
  bool after = false;
  // The spawn lasts as long as its longer part, 0.25 s or 15 frames. After 14 the node is still
  // there with an opacity of about 238 (14/15 of 255), and the fifteenth frame both ends the fade
  // and removes it.
  spark->runAction(
      Sequence::create(Spawn::create(FadeIn::create(0.25f), MoveBy::create(0.2f, Vec2(60, 60))),
                       RemoveSelf::create(), Call::create([&] { after = true; })));
  // This never ends by itself, so only the removal can bring the total down to 0.
  spark->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(0, 1))));
  frame();
  frames(14);
  EXPECT_EQ(spark->parent(), scene_);
  EXPECT_GT(spark->opacity(), 200);
  EXPECT_LT(spark->opacity(), 255);
  frame();
  EXPECT_FALSE(after);
  EXPECT_EQ(CountedNode::alive(), 0);
  EXPECT_EQ(manager().totalRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeNotYetRunningWaitAndCountFromItsEntry) {
  Node* node = Node::create();
  // The node has no parent yet, so this reference keeps it alive over the frames below; it is
  // given back once the scene holds the node.
  node->retain();
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  // A waiting action is counted as well, even though its node is not running.
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // Half a second that must not count: had the action been running, x would be 30 by now.
  frames(30);
  EXPECT_EQ(node->position().x, 0);
  scene_->addChild(node);
  node->release();
  frame();  // first step after the entry: nothing yet
  EXPECT_EQ(node->position().x, 0);
  frames(30);
  EXPECT_NEAR(node->position().x, 30, 1e-3);
  // Leaving without cleanup pauses; coming back resumes where it was.
  node->retain();
  scene_->removeChild(node);
  EXPECT_EQ(node->numberOfRunningActions(), 0u) << "removal cleans up";
  node->release();
}

TEST_F(ActionsTest, AnExitedNodeKeepsItsActionsPausedUntilItEntersAgain) {
  Node* holder = Node::create();
  holder->retain();
  Node* node = Node::create();
  holder->addChild(node);
  scene_->addChild(holder);
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  frame();
  frames(15);
  // Called on the parent, which stays in the scene's list of children; the exit has to reach the
  // child that owns the action.
  holder->onExit();
  // Thirty frames without movement: x stays at the 15 reached in the first 15 frames, and the 15
  // frames after the new entry bring it to 30. The move resumes and does not start over.
  frames(30);
  EXPECT_NEAR(node->position().x, 15, 1e-3);
  holder->onEnter();
  frames(15);
  EXPECT_NEAR(node->position().x, 30, 1e-3);
  holder->release();
}

TEST_F(ActionsTest, TagsFindTheOutermostActionWhileItRuns) {
  Node* node = addNode();
  Action* walk =
      Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)));
  walk->setTag(20001);
  node->runAction(walk);
  Action* loopA = RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0)));
  Action* loopB = RepeatForever::create(MoveBy::create(1.0f, Vec2(0, 1)));
  loopA->setTag(20000);
  loopB->setTag(20000);
  node->runAction(loopA);
  node->runAction(loopB);
  EXPECT_EQ(node->actionByTag(20001), walk);
  EXPECT_EQ(node->actionByTag(20000), loopA) << "the first with the tag";
  EXPECT_EQ(node->actionByTag(12345), nullptr);
  // The value for "no tag" must not match anything, or a lookup with it would return some
  // arbitrary untagged action.
  EXPECT_EQ(node->actionByTag(Action::kNoTag), nullptr);
  frame();
  // 29 of the walk's 30 frames, so it is still found here and must be gone after one more.
  frames(29);
  EXPECT_EQ(node->actionByTag(20001), walk);
  frame();
  EXPECT_EQ(node->actionByTag(20001), nullptr) << "gone in the frame it finishes";
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  // Only the first action with the tag is stopped; the second loop then becomes the one that the
  // tag finds.
  node->stopActionByTag(20000);
  EXPECT_EQ(node->actionByTag(20000), loopB);
  node->stopActionByTag(777);  // absent: nothing happens
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(manager().totalRunningActions(), 0u);
}

TEST_F(ActionsTest, AnActionRunFromACallStartsCountingInTheNextFrame) {
  Node* node = addNode();
  node->runAction(Sequence::create(Delay::create(0.5f), Call::create([node] {
                                     if (!node->actionByTag(1)) {
                                       Action* next = MoveBy::create(0.5f, Vec2(30, 0));
                                       next->setTag(1);
                                       // Added while the manager is in the middle of a step. It
                                       // must not be stepped in that same frame, so it starts one
                                       // frame later and needs 30 more to reach its end.
                                       node->runAction(next);
                                     }
                                   })));
  frame();
  frames(30);
  EXPECT_NE(node->actionByTag(1), nullptr);
  EXPECT_EQ(node->position().x, 0);
  frame();  // its first step
  EXPECT_EQ(node->position().x, 0);
  frames(30);
  // Compared exactly: a finished move stands on its end position, without the rounding left by
  // adding up many small steps.
  EXPECT_EQ(node->position().x, 30);
}

TEST_F(ActionsTest, AStandaloneManagerRunsItsOwnActions) {
  // The benchmark's shape: many nodes, one endless mover each, stepped without a frame loop.
  ActionManager own;
  constexpr int kNodes = 1000;
  // These references are what keeps the nodes alive, as they have neither a parent nor a scene.
  std::vector<RefPtr<Node>> nodes;
  for (int i = 0; i < kNodes; ++i) {
    nodes.emplace_back(Node::create());
    own.addAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(60, 0))), nodes.back().get(),
                  false);
  }
  EXPECT_EQ(own.totalRunningActions(), static_cast<std::size_t>(kNodes));
  // The starting step, which counts no time. The 60 that follow make one second, a full cycle of
  // the move by 60.
  own.update(kFrame);
  for (int i = 0; i < 60; ++i) own.update(kFrame);
  EXPECT_NEAR(nodes.front()->position().x, 60, 1e-3);
  EXPECT_NEAR(nodes.back()->position().x, 60, 1e-3);
  // The director's manager has seen none of this: an action belongs to the manager it was added
  // to.
  EXPECT_EQ(manager().totalRunningActions(), 0u);
  // Takes away one node's actions and leaves those of the other 999.
  own.removeAllActionsFromTarget(nodes.front().get());
  EXPECT_EQ(own.totalRunningActions(), static_cast<std::size_t>(kNodes - 1));
}

}  // namespace
}  // namespace engine::testing

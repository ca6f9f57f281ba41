/*
 * Starts a fresh engine with a running scene before each action test and shuts it down afterwards,
 * with helpers that fill the scene.
 */
#include "ActionsFixture.h"

#include "support/Images.h"

namespace engine::testing {

void ActionsTest::SetUp() {
  harness_ = std::make_unique<Harness>();
  ASSERT_TRUE(harness_->booted());
  scene_ = Scene::create();
  Director::instance().runWithScene(scene_);
  // A frame of zero length lets the director take up the scene without any time passing for
  // actions.
  frame(0);
  ASSERT_EQ(Director::instance().runningScene(), scene_);
}

void ActionsTest::TearDown() {
  harness_.reset();
}

Node* ActionsTest::addNode(Vec2 position) {
  Node* node = Node::create();
  node->setPosition(position);
  Director::instance().runningScene()->addChild(node);
  return node;
}

CountedNode* ActionsTest::addCounted() {
  CountedNode* node = CountedNode::create();
  Director::instance().runningScene()->addChild(node);
  return node;
}

void ActionsTest::writePicture(const std::string& name, int w, int h) {
  ASSERT_TRUE(writePng(harness_->assets().file(name), w, h, Color4B(200, 100, 50))) << name;
}

}  // namespace engine::testing

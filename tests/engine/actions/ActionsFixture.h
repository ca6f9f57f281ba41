#pragma once
// Shared set-up of the action suites: a running scene on the director, frames
// of 1/60 s, nodes whose destruction can be counted, and generated pictures
// under a temporary asset root.

#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

// A plain node that counts how many of its kind are alive.
class CountedNode : public Node {
 public:
  static int alive;
  static CountedNode* create() { return createAutoreleased<CountedNode>(); }
  CountedNode() { ++alive; }
  ~CountedNode() override { --alive; }
};

class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of the director's loop.
  void frame(float dt = kFrame) { Director::instance().step(dt); }
  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) frame(dt);
  }
  // A node (or sprite) added to the running scene, so its actions run at once.
  Node* addNode(Vec2 position = Vec2());
  CountedNode* addCounted();
  // Writes a w × h PNG under the asset root; the name is relative to it.
  void writePicture(const std::string& name, int w, int h);

  Scene* scene_ = nullptr;
  TempDir assets_;
};

}  // namespace engine::testing

#pragma once
// Shared set-up of the action suites: the headless harness with a running
// scene, frames of 1/60 s, nodes whose destruction can be counted, and
// generated pictures under the harness's asset folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/Probed.h"

namespace engine::testing {

constexpr float kFrame = Harness::kFrame;

// A plain node that counts how many of its kind are alive.
using CountedNode = Probed<Node>;

class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of the director's loop.
  void frame(float dt = kFrame) { harness_->step(dt); }
  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) frame(dt);
  }
  // A node added to the running scene, so its actions run at once.
  Node* addNode(Vec2 position = Vec2());
  CountedNode* addCounted();
  // Writes a w × h PNG under the asset folder; the name is relative to it.
  void writePicture(const std::string& name, int w, int h);

  std::unique_ptr<Harness> harness_;
  Scene* scene_ = nullptr;
};

}  // namespace engine::testing

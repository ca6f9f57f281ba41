// The factories every screen forwards to: a layer that cannot be initialised gives null from
// both and is freed at once, and a made scene holds the camera and the one new layer, both
// handed to the reference counting (the pool's drain frees what nothing else holds).

#include <gtest/gtest.h>

#include "ScreenFactory.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "support/Harness.h"

namespace {

class ProbeScreen : public engine::Layer {
 public:
  static ProbeScreen* create() { return ScreenFactory<ProbeScreen>::create(); }
  static engine::Scene* createScene() { return ScreenFactory<ProbeScreen>::createScene(); }

  ~ProbeScreen() override { ++destroyed; }
  bool init() override { return succeed && engine::Layer::init(); }

  static inline bool succeed = true;
  static inline int destroyed = 0;

 protected:
  ProbeScreen() = default;

 private:
  friend class engine::Creator;
};

class ScreenFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.booted());
    ProbeScreen::succeed = true;
    ProbeScreen::destroyed = 0;
  }
  engine::testing::Harness harness_;
};

TEST_F(ScreenFactoryTest, AFailedInitGivesNullAndFreesTheLayer) {
  ProbeScreen::succeed = false;
  EXPECT_EQ(ProbeScreen::create(), nullptr);
  EXPECT_EQ(ProbeScreen::destroyed, 1);
  EXPECT_EQ(ProbeScreen::createScene(), nullptr);
  EXPECT_EQ(ProbeScreen::destroyed, 2);
  engine::AutoreleasePool::instance().drain();  // the scene made before the failed layer goes
}

TEST_F(ScreenFactoryTest, ASceneHoldsItsCameraAndOneNewLayer) {
  engine::RefPtr<engine::Scene> scene = ProbeScreen::createScene();
  ASSERT_TRUE(scene);
  engine::AutoreleasePool::instance().drain();
  ASSERT_EQ(scene->children().size(), 2u);
  EXPECT_EQ(scene->children()[0], scene->camera());
  auto* layer = dynamic_cast<ProbeScreen*>(scene->children()[1]);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->referenceCount(), 1) << "only the scene holds it";
  EXPECT_EQ(scene->referenceCount(), 1) << "only the test holds it";
  scene.reset();
  EXPECT_EQ(ProbeScreen::destroyed, 1);
}

}  // namespace

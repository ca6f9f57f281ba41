#include "engine/scene/Stage.h"

#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Stands in until the director is made, so that a node made too early does no harm: its timers
// are kept, its actions are dropped and no frame is ever drawn.
class DetachedStage final : public Stage {
 public:
  Size visibleSize() const override { return {}; }
  Vec2 framebufferToDesign(Vec2 pixel) const override { return pixel; }
  View* view() const override { return nullptr; }
  void runAfterNextDraw(std::function<void()>) override {}
  Scheduler& scheduler() override { return scheduler_; }
  TextureCache& textureCache() override { return textures_; }
  void addAction(Action*, Node*, bool) override {}
  void removeAllActions(Node*) override {}
  void removeActionByTag(int, Node*) override {}
  Action* actionByTag(int, const Node*) const override { return nullptr; }
  std::size_t numberOfRunningActions(const Node*) const override { return 0; }
  void pauseActions(Node*) override {}
  void resumeActions(Node*) override {}
  void forgetTouchListener(TouchListener*) override {}
  bool transferTouchClaim(int, TouchListener*, TouchListener*) override { return false; }

 private:
  Scheduler scheduler_;
  TextureCache textures_;
};

Stage*& installed() {
  static Stage* stage = nullptr;
  return stage;
}

}  // namespace

Stage& Stage::current() {
  if (Stage* stage = installed()) return *stage;
  // Never destroyed: nodes released at process exit may still reach it.
  static DetachedStage* detached = [] {
    log("Stage: used before the director was made; actions do not run");
    return new DetachedStage();
  }();
  return *detached;
}

void Stage::install(Stage* stage) {
  installed() = stage;
}

}  // namespace engine

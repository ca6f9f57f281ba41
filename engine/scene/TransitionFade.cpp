/*
 * Draws one of two scenes under a colour whose strength follows a clock. onEnter starts a
 * per-frame timer that advances elapsed_, and draw derives both the scene to show and the opacity
 * from it. The outgoing scene has to be set before the first draw, or the incoming one is shown
 * from the start.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
const char* const kFadeTimer = "engine.fade";
}

TransitionFade::TransitionFade() = default;
TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color4B color) {
  return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, Color4B color) {
  if (scene == nullptr || !Scene::init()) return false;
  incoming_ = scene;
  duration_ = std::max(duration, 0.0f);
  color_ = color;
  return true;
}

void TransitionFade::setOutgoingScene(Scene* scene) {
  outgoing_ = scene;
}

float TransitionFade::progress() const {
  // init turns a negative duration into 0, which counts as finished here and avoids the division.
  if (duration_ <= 0) return 1;
  return std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
}

bool TransitionFade::showsIncoming() const {
  return progress() >= 0.5f || !outgoing_;
}

// With a 2 s fade, 0.5 s gives p = 0.25, level 0.5 and opacity 128; 1.5 s gives 128 again on the
// way down.
std::uint8_t TransitionFade::overlayOpacity() const {
  const float p = progress();
  const float level = p < 0.5f ? p * 2 : (1 - p) * 2;
  return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255));
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  if (incoming_) incoming_->onEnter();
  // The fade counts frame time like any timer, so it stops with the loop.
  scheduleEveryFrame(kFadeTimer, [this](float dt) {
    // Capped at the very value isDone compares with, so the end is still reached.
    elapsed_ = std::min(elapsed_ + dt, static_cast<double>(duration_));
  });
}

void TransitionFade::draw(Renderer& renderer, const Affine& world) {
  Scene* shown = showsIncoming() ? incoming_.get() : outgoing_.get();
  if (shown != nullptr) shown->visit(renderer, world);
  const std::uint8_t opacity = overlayOpacity();
  if (opacity == 0) return;
  const Size size = contentSize();
  renderer.fillRect(world, size.width, size.height, {color_.r, color_.g, color_.b, opacity});
}

void TransitionFade::releaseScenes() {
  incoming_.reset();
  outgoing_.reset();
}

}  // namespace engine

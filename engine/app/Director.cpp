#include "engine/app/Director.h"

#include <algorithm>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

struct Director::State {
  RefPtr<View> view;
  Size design;
  bool designSet = false;
  double interval = 1.0 / 60;
  bool stats = false;

  RefPtr<Scene> running;
  RefPtr<Scene> pending;

  bool animating = true;
  bool firstFrame = true;
  bool inStep = false;
  bool applying = false;
  // A scene left the stage this frame: at the frame's end, once the autorelease pool has let go
  // of what it held, the textures no node uses any more are dropped.
  bool sceneLeft = false;
  std::uint64_t frames = 0;
  float delta = 0;
  std::vector<std::function<void()>> afterDraw;

  Scheduler scheduler;
  ActionManager actions;
  TouchDispatcher touches;
  TextureCache textures;

  // The one safe point for scene changes: called between callbacks, never inside one.
  void applyPendingScene();
};

namespace {

TransitionFade* asFade(Scene* scene) {
  return dynamic_cast<TransitionFade*>(scene);
}

// Stops the timers and actions of a tree at once, without exiting it: the tree
// stays valid for the callback that asked to leave it, yet nothing else of it runs.
void freeze(Node* node, Scheduler& scheduler, ActionManager& actions) {
  scheduler.pauseTarget(node);
  actions.pauseTarget(node);
  for (Node* child : node->children()) freeze(child, scheduler, actions);
}

void exitAndClean(Scene* scene) {
  if (scene == nullptr) return;
  if (TransitionFade* fade = asFade(scene)) {
    RefPtr<Scene> in(fade->incomingScene());
    RefPtr<Scene> out(fade->outgoingScene());
    fade->releaseScenes();
    exitAndClean(out.get());
    exitAndClean(in.get());
  }
  scene->onExit();
  scene->cleanup();
}

// A scene asked for but replaced before it was shown never entered, yet the action manager holds
// every node of it that runs an action until cleanup. A scene still asked for, or one that has
// entered (fading in), is left alone.
void discard(Scene* dropped, const Scene* keep) {
  if (dropped == nullptr || dropped == keep || dropped->isRunning()) return;
  if (TransitionFade* fade = asFade(dropped)) {
    RefPtr<Scene> in(fade->incomingScene());
    fade->releaseScenes();
    discard(in.get(), keep);
  }
  dropped->cleanup();
}

}  // namespace

Director::Director() : state_(new State()) {
  Stage::install(this);
}

Director& Director::instance() {
  // Never destroyed: nodes released at process exit still reach the scheduler and dispatcher.
  static Director* director = new Director();
  return *director;
}

// --- view and resolution ---------------------------------------------------------

View* Director::view() const {
  return state_->view.get();
}

void Director::setView(View* view) {
  state_->view = view;
}

void Director::setDesignResolution(float width, float height, ResolutionPolicy) {
  if (width <= 0 || height <= 0) return;
  state_->design = {width, height};
  state_->designSet = true;
}

Size Director::designSize() const {
  if (state_->designSet) return state_->design;
  return state_->view ? state_->view->frameSize() : Size{};
}

Size Director::visibleSize() const {
  return designSize();
}

Vec2 Director::visibleOrigin() const {
  return {0, 0};
}

Affine Director::designToFramebuffer() const {
  const Size design = designSize();
  const Size frame = state_->view ? state_->view->frameSize() : design;
  if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0) {
    return {1, 0, 0, -1, 0, frame.height};
  }
  const float scale = std::min(frame.width / design.width, frame.height / design.height);
  const float barX = (frame.width - design.width * scale) / 2;
  const float barY = (frame.height - design.height * scale) / 2;
  // Design y grows up, framebuffer y grows down.
  return {scale, 0, 0, -scale, barX, frame.height - barY};
}

Vec2 Director::framebufferToDesign(Vec2 pixel) const {
  return designToFramebuffer().inverse().apply(pixel);
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) state_->interval = seconds;
}

double Director::animationInterval() const {
  return state_->interval;
}

void Director::setDisplayStats(bool on) {
  state_->stats = on;
}

bool Director::displayStats() const {
  return state_->stats;
}

// --- scenes ----------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (scene == nullptr) return;
  if (!state_->running) state_->firstFrame = true;
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  State& s = *state_;
  if (scene == nullptr || scene == s.running.get()) return;
  RefPtr<Scene> dropped = std::move(s.pending);
  s.pending = scene;
  discard(dropped.get(), scene);
  const bool fading = asFade(s.running.get()) != nullptr;
  // A fade keeps the outgoing scene alive and ticking until it ends; only a
  // replacement at once stops the old scene at the request.
  const bool toFade = asFade(scene) != nullptr;
  if (s.inStep && s.running && !fading && !toFade) freeze(s.running.get(), s.scheduler, s.actions);
}

Scene* Director::runningScene() const {
  return state_->running.get();
}

Scene* Director::pendingScene() const {
  return state_->pending.get();
}

// --- frame loop ------------------------------------------------------------------

void Director::stopAnimation() {
  state_->animating = false;
}

void Director::startAnimation() {
  if (state_->animating) return;
  state_->animating = true;
  state_->firstFrame = true;
  // Touches that arrived while stopped belong to a moment the game never saw; the ones held
  // when the loop stopped end as cancelled in the first frame.
  state_->touches.discardQueued();
  state_->touches.queueCancelForClaimedTouches();
}

bool Director::isAnimating() const {
  return state_->animating;
}

void Director::step(float dt) {
  State& s = *state_;
  if (!s.animating || s.inStep) return;
  s.inStep = true;
  s.scheduler.beginFrame();
  if (s.firstFrame) {
    dt = 0;
    s.firstFrame = false;
  }
  s.delta = std::max(dt, 0.0f);
  ++s.frames;
  const std::function<void()> safePoint = [&s] { s.applyPendingScene(); };

  safePoint();
  MainThreadQueue::instance().runPending(safePoint);

  s.touches.processQueued(
      [&s]() -> Node* { return asFade(s.running.get()) ? nullptr : s.running.get(); }, safePoint);

  s.actions.update(s.delta);
  safePoint();
  s.scheduler.update(s.delta, safePoint);

  if (s.view) {
    Renderer& renderer = s.view->renderer();
    renderer.beginFrame(designToFramebuffer(), Color4B::black());
    if (s.running) s.running->visit(renderer, Affine::identity());
    s.view->present();
  }
  std::vector<std::function<void()>> due;
  due.swap(s.afterDraw);
  for (auto& fn : due) {
    if (!fn) continue;
    fn();
    safePoint();
  }

  AutoreleasePool::instance().drain();
  if (s.sceneLeft) {
    s.sceneLeft = false;
    s.textures.removeUnusedTextures();
  }
  s.inStep = false;
}

std::uint64_t Director::frameCount() const {
  return state_->frames;
}

float Director::frameDelta() const {
  return state_->delta;
}

void Director::runAfterNextDraw(std::function<void()> fn) {
  if (fn) state_->afterDraw.push_back(std::move(fn));
}

Scheduler& Director::scheduler() {
  return state_->scheduler;
}

ActionManager& Director::actionManager() {
  return state_->actions;
}

TouchDispatcher& Director::touchDispatcher() {
  return state_->touches;
}

TextureCache& Director::textureCache() {
  return state_->textures;
}

void Director::addAction(Action* action, Node* target, bool paused) {
  state_->actions.addAction(action, target, paused);
}

void Director::removeAllActions(Node* target) {
  state_->actions.removeAllActionsFromTarget(target);
}

void Director::removeActionByTag(int tag, Node* target) {
  state_->actions.removeActionByTag(tag, target);
}

Action* Director::actionByTag(int tag, const Node* target) const {
  return state_->actions.actionByTag(tag, target);
}

std::size_t Director::numberOfRunningActions(const Node* target) const {
  return state_->actions.numberOfRunningActions(target);
}

void Director::pauseActions(Node* target) {
  state_->actions.pauseTarget(target);
}

void Director::resumeActions(Node* target) {
  state_->actions.resumeTarget(target);
}

void Director::forgetTouchListener(TouchListener* listener) {
  state_->touches.forgetListener(listener);
}

bool Director::transferTouchClaim(int touchId, TouchListener* from, TouchListener* to) {
  return state_->touches.transferClaim(touchId, from, to);
}

void Director::reset() {
  State& s = *state_;
  RefPtr<Scene> running = std::move(s.running);
  RefPtr<Scene> pending = std::move(s.pending);
  s.running.reset();
  s.pending.reset();
  exitAndClean(running.get());
  discard(pending.get(), nullptr);
  running.reset();
  pending.reset();
  s.afterDraw.clear();
  s.touches.reset();
  s.scheduler.unscheduleAll();
  s.textures.clear();
  AutoreleasePool::instance().drain();
  s.animating = true;
  s.firstFrame = true;
  s.frames = 0;
  s.sceneLeft = false;
  s.delta = 0;
}

void Director::State::applyPendingScene() {
  State& s = *this;
  if (s.applying) return;
  s.applying = true;
  if (TransitionFade* fade = asFade(s.running.get())) {
    if (!fade->isDone()) {
      // A replacement asked for during a fade waits for its end.
      s.applying = false;
      return;
    }
    RefPtr<Scene> keepFade = s.running;
    RefPtr<Scene> out(fade->outgoingScene());
    s.running = fade->incomingScene();
    fade->releaseScenes();
    fade->onExit();
    fade->cleanup();
    if (out) {
      out->onExit();
      out->cleanup();
    }
    s.sceneLeft = true;
  }
  if (s.pending) {
    RefPtr<Scene> next = std::move(s.pending);
    s.pending.reset();
    RefPtr<Scene> old = s.running;
    s.running = next;
    if (TransitionFade* fade = asFade(next.get())) {
      // The outgoing scene keeps running under the fade until it ends.
      fade->setOutgoingScene(old.get());
    } else if (old) {
      old->onExit();
      old->cleanup();
      s.sceneLeft = true;
    }
    next->onEnter();
  }
  s.applying = false;
}

}  // namespace engine

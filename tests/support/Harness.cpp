/*
 * Sets the engine's shared singletons up for one test, drives them frame by frame and puts them
 * back at the end. The harness keeps little state of its own: nearly every call goes to the one
 * Director, so two harnesses alive together would overwrite each other's settings. Touch calls
 * only queue input, and a later step lets the engine act on it, after which scene and pixel
 * queries show the result.
 */
#include "support/Harness.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "support/Images.h"
#include "support/NodeQuery.h"

namespace engine::testing {

// Folders, clock and random source are set before the load hook and the application run, so both
// already see the test's values. When no view can be created the constructor returns early,
// leaving booted_ false and onLaunch uncalled.
Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  Director& director = Director::instance();
  FileUtils& files = FileUtils::instance();
  files.setAssetRoot(assets_.path());
  files.setSearchPaths({});
  files.setWritablePath(writable_.path());
  if (options_.clockStart != 0) WallClock::setFake(static_cast<std::time_t>(options_.clockStart));
  Random::useDeterministic(1);

  if (options_.loadHook) options_.loadHook();
  if (options_.application != nullptr) options_.application->initContextAttributes();

  View* view = View::createHeadless(options_.frameWidth, options_.frameHeight);
  if (view == nullptr) return;
  director.setView(view);
  director.setDesignResolution(640, 1136, ResolutionPolicy::ShowAll);
  director.setAnimationInterval(1.0 / 60);
  director.setDisplayStats(false);
  director.textureCache().setSynchronousAsync(true);
  // The short circuit lets a harness without an application count as booted.
  booted_ = options_.application == nullptr || options_.application->onLaunch();
}

// The body runs before the members are destroyed, so both temporary folders still exist while the
// director resets and the pool drains. The clock and random source go back last, so code run by
// the drain still gets the test's values.
Harness::~Harness() {
  Director& director = Director::instance();
  director.reset();
  director.setView(nullptr);
  AutoreleasePool::instance().drain();
  WallClock::useReal();
  Random::useReal();
}

View* Harness::view() const {
  return Director::instance().view();
}

// --- frames --------------------------------------------------------------------

void Harness::step(float dt) {
  Director::instance().step(dt);
}

// An exact half frame goes down: 0.025 s is 1.5 frames, 1.499 after the subtraction, so one step
// runs. Zero or negative seconds run none.
void Harness::advance(float seconds) {
  // A hair under half a frame absorbs float error, so advance(1.0f) is exactly 60 frames.
  const long frames = std::lround(seconds / kFrame - 0.001);
  for (long i = 0; i < frames; ++i) step();
}

bool Harness::runUntil(const std::function<bool()>& pred, float maxSeconds) {
  const long frames = std::lround(maxSeconds / kFrame);
  // The bound is inclusive so that pred is also checked after the last frame: 0.05 s gives three
  // steps and four checks, and 0 s gives one check without a step.
  for (long i = 0; i <= frames; ++i) {
    if (pred()) return true;
    if (i < frames) step();
  }
  return false;
}

// --- touches -------------------------------------------------------------------

void Harness::touchBegan(int id, float x, float y) {
  Director::instance().touchDispatcher().queue(TouchPhase::Began, id, {x, y});
}

void Harness::touchMoved(int id, float x, float y) {
  Director::instance().touchDispatcher().queue(TouchPhase::Moved, id, {x, y});
}

void Harness::touchEnded(int id, float x, float y) {
  Director::instance().touchDispatcher().queue(TouchPhase::Ended, id, {x, y});
}

void Harness::touchCancelled(int id, float x, float y) {
  Director::instance().touchDispatcher().queue(TouchPhase::Cancelled, id, {x, y});
}

void Harness::touchAtPixel(TouchPhase phase, int id, float px, float py) {
  Director::instance().touchDispatcher().queueFramebufferPixels(phase, id, {px, py});
}

void Harness::tap(float x, float y) {
  touchBegan(0, x, y);
  // The step between the two calls puts Began and Ended in different frames.
  step();
  touchEnded(0, x, y);
  step();
}

void Harness::drag(Vec2 from, Vec2 to, int steps) {
  touchBegan(0, from.x, from.y);
  step();
  // A count of zero or less becomes one move, which also keeps the division below from dividing by
  // zero.
  const int count = steps > 0 ? steps : 1;
  for (int i = 1; i <= count; ++i) {
    // Counting from 1 makes the last move land on the target: from x 100 to 200 in four steps
    // gives 125, 150, 175, 200.
    const float f = static_cast<float>(i) / static_cast<float>(count);
    touchMoved(0, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    step();
  }
  touchEnded(0, to.x, to.y);
  step();
}

// True means only that the tap was sent, not that this node claimed it. The node is not touched
// after the tap, so a handler may destroy it.
bool Harness::tapNode(const Node* node) {
  if (node == nullptr) return false;
  const Rect box = worldBox(node);
  tap(box.midX(), box.midY());
  return true;
}

TouchListener* Harness::whoWouldClaim(float x, float y) const {
  Director& director = Director::instance();
  // During a fade the running scene is the transition itself, so the answer is null without asking
  // the dispatcher.
  if (transition() != nullptr) return nullptr;
  return director.touchDispatcher().whoWouldClaim(director.runningScene(), {x, y});
}

Node* Harness::whoWouldClaimNode(float x, float y) const {
  TouchListener* listener = whoWouldClaim(x, y);
  return listener ? listener->owner() : nullptr;
}

// --- scenes --------------------------------------------------------------------

Scene* Harness::runningScene() const {
  return Director::instance().runningScene();
}

Scene* Harness::pendingScene() const {
  return Director::instance().pendingScene();
}

Node* Harness::sceneChild(int index) const {
  Scene* scene = runningScene();
  // Negative indexes must be rejected before the cast below, which would turn them into huge
  // unsigned values.
  if (scene == nullptr || index < 0) return nullptr;
  const auto& children = scene->children();
  return static_cast<std::size_t>(index) < children.size() ? children[index] : nullptr;
}

TransitionFade* Harness::transition() const {
  // The cast gives null both for an ordinary scene and when no scene runs.
  return dynamic_cast<TransitionFade*>(runningScene());
}

float Harness::transitionProgress() const {
  const TransitionFade* fade = transition();
  return fade ? fade->progress() : -1.0f;
}

Color4B Harness::transitionColor() const {
  const TransitionFade* fade = transition();
  // Without a fade this is a default colour, so check transitionInProgress first where the
  // difference matters.
  return fade ? fade->color() : Color4B{};
}

// --- life cycle ----------------------------------------------------------------

void Harness::enterBackground() {
  if (options_.application != nullptr) options_.application->onEnterBackground();
}

void Harness::enterForeground() {
  if (options_.application != nullptr) options_.application->onEnterForeground();
}

// --- pixels --------------------------------------------------------------------

Color4B Harness::pixel(int x, int y) const {
  View* v = view();
  return v ? readPixel(v->surface(), x, y) : Color4B{0, 0, 0, 0};
}

Color4B Harness::pixelAtDesign(float x, float y) const {
  const Vec2 p = Director::instance().designToFramebuffer().apply({x, y});
  // Floor, unlike a plain cast, keeps points just outside the frame outside: -0.5 becomes -1,
  // which readPixel answers with transparent black, instead of pixel 0.
  return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace engine::testing

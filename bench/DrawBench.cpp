// Frame cost of a typical screen drawn by the engine against the very same
// quads sent straight to SDL_RenderGeometry on the same software backend, and
// the cost of stepping 1,000 running actions. The last line printed is
// "engine/raw draw ratio: R".

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandle.h"
#include "engine/render/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Color4B;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kSprites = 60;
constexpr int kLabels = 20;
constexpr int kActions = 1000;

bool writePicture(const std::string& path, int w, int h, Color4B a, Color4B b) {
  engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      // A soft-edged disc on a band pattern: alpha varies as in real pictures.
      const Color4B c = ((x / 8 + y / 8) % 2) ? a : b;
      const int dx = x - w / 2, dy = y - h / 2;
      const bool inside = dx * dx + dy * dy <= (w / 2) * (h / 2);
      row[4 * x + 0] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = inside ? c.a : 0;
    }
  }
  return IMG_SavePNG(s.get(), path.c_str()) == 0;
}

std::string fontPath() {
  const char* env = std::getenv("TASSELFIN_TEST_FONT");
  return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The typical screen, built once: a full-size background, 60 sprites of about 100 × 100 with
// mixed scale, opacity and flip, and 20 short labels.
class Screen {
 public:
  Screen() {
    char folder[] = "/tmp/tasselfin-bench-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    engine::FileUtils::instance().setAssetRoot(folder_);
    engine::FileUtils::instance().setWritablePath(folder_ + "/write");
    if (!writePicture(folder_ + "/bg.png", kWidth, kHeight, {90, 160, 90}, {80, 150, 80}) ||
        !writePicture(folder_ + "/a.png", 100, 100, {250, 200, 120}, {200, 120, 60}) ||
        !writePicture(folder_ + "/b.png", 96, 104, {120, 120, 250}, {60, 60, 200})) {
      return;
    }
    view_ = engine::View::createHeadless(kWidth, kHeight);
    engine::Director& director = engine::Director::instance();
    director.setView(view_.get());
    director.setDesignResolution(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);

    root_ = engine::Node::create();
    engine::Sprite* bg = engine::Sprite::create("bg.png");
    bg->setAnchorPoint(0, 0);
    root_->addChild(bg);
    const float scales[] = {0.8f, 1.0f, 1.25f};
    const std::uint8_t opacities[] = {255, 200, 128};
    for (int i = 0; i < kSprites; ++i) {
      engine::Sprite* s = engine::Sprite::create(i % 2 ? "a.png" : "b.png");
      s->setPosition(60.0f + (i % 6) * 104, 80.0f + (i / 6) * 100);
      s->setScale(scales[i % 3]);
      s->setOpacity(opacities[(i / 3) % 3]);
      s->setFlippedX(i % 4 == 1);
      root_->addChild(s, i % 5);
    }
    for (int i = 0; i < kLabels; ++i) {
      engine::Label* l =
          engine::Label::createTTF("Label " + std::to_string(i), fontPath(), i % 2 ? 20 : 24);
      l->setTextColor(Color4B::black());
      l->setPosition(100.0f + (i % 4) * 150, 120.0f + (i / 4) * 200);
      root_->addChild(l, 10);
    }
    // One frame builds the label pictures and the SDL textures, and records the quads.
    engine::Renderer& r = renderer();
    r.recordInto(&quads_);
    drawEngineFrame();
    r.recordInto(nullptr);
    ready_ = r.quadsThisFrame() == 1 + kSprites + kLabels;
    engine::AutoreleasePool::instance().drain();
  }

  ~Screen() {
    root_.reset();
    engine::Director::instance().reset();
    engine::Director::instance().setView(nullptr);
    view_.reset();
    engine::AutoreleasePool::instance().drain();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  bool ready() const { return ready_; }
  engine::Renderer& renderer() { return view_->renderer(); }

  void drawEngineFrame() {
    engine::Renderer& r = renderer();
    r.beginFrame(engine::Director::instance().designToFramebuffer(), Color4B::black());
    root_->visit(r, engine::Affine::identity());
    r.flush();
  }

  void drawRawFrame() {
    SDL_Renderer* sdl = renderer().sdl();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const engine::Renderer::SubmittedQuad& q : quads_) {
      const SDL_Color c{q.rgba[0], q.rgba[1], q.rgba[2], q.rgba[3]};
      const SDL_Vertex v[4] = {{{q.xy[0], q.xy[1]}, c, {q.uv[0], q.uv[1]}},
                               {{q.xy[2], q.xy[3]}, c, {q.uv[2], q.uv[3]}},
                               {{q.xy[4], q.xy[5]}, c, {q.uv[4], q.uv[5]}},
                               {{q.xy[6], q.xy[7]}, c, {q.uv[6], q.uv[7]}}};
      SDL_RenderGeometry(sdl, q.texture, v, 4, kIndices, 6);
    }
    SDL_RenderFlush(sdl);
  }

 private:
  std::string folder_;
  engine::RefPtr<engine::View> view_;
  engine::RefPtr<engine::Node> root_;
  std::vector<engine::Renderer::SubmittedQuad> quads_;
  bool ready_ = false;
};

Screen* screen = nullptr;

void BM_EngineDraw(benchmark::State& state) {
  if (!screen->ready()) {
    state.SkipWithError("screen not built");
    return;
  }
  for (auto _ : state) screen->drawEngineFrame();
  state.counters["quads"] = static_cast<double>(screen->renderer().quadsThisFrame());
}
BENCHMARK(BM_EngineDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RawDraw(benchmark::State& state) {
  if (!screen->ready()) {
    state.SkipWithError("screen not built");
    return;
  }
  for (auto _ : state) screen->drawRawFrame();
}
BENCHMARK(BM_RawDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// 1,000 nodes in the running scene, each with a forever back-and-forth walk.
void BM_ActionsUpdate(benchmark::State& state) {
  engine::Director& director = engine::Director::instance();
  engine::Scene* scene = engine::Scene::create();
  for (int i = 0; i < kActions; ++i) {
    engine::Node* node = engine::Node::create();
    node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
    scene->addChild(node);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.0f, {10, 0}), engine::MoveBy::create(1.0f, {-10, 0}))));
  }
  director.runWithScene(scene);
  director.step(0);  // enters the scene and starts the actions
  engine::ActionManager& actions = director.actionManager();
  if (actions.totalRunningActions() != static_cast<std::size_t>(kActions)) {
    state.SkipWithError("actions not running");
    return;
  }
  for (auto _ : state) actions.update(1.0f / 60);
  state.counters["actions"] = static_cast<double>(actions.totalRunningActions());
  director.reset();
}
BENCHMARK(BM_ActionsUpdate)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's CPU time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Plain tables: the output ends up in logs more often than on a terminal.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  // CPU time per iteration of the first benchmark whose name starts with prefix; 0 when none ran.
  double time(const std::string& prefix) const {
    for (const auto& [name, t] : times_) {
      if (name.compare(0, prefix.size(), prefix) == 0) return t;
    }
    return 0;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Screen built;
  screen = &built;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double engineTime = reporter.time("BM_EngineDraw");
  const double rawTime = reporter.time("BM_RawDraw");
  if (engineTime <= 0 || rawTime <= 0) {
    std::printf("engine/raw draw ratio: unavailable\n");
    return 1;
  }
  std::printf("engine frame: %.1f us, raw frame: %.1f us\n", engineTime, rawTime);
  std::printf("engine/raw draw ratio: %.3f\n", engineTime / rawTime);
  return 0;
}

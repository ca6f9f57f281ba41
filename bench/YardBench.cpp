// The cost of building the fullest yard of the shipped pack (bench/FullestYard.h)
// against one plain frame of it, no popup over the yard: warm (the pictures
// cached, as every build after a run's first) and cold (none cached). Every
// build runs its statements one by one, each opening and closing the database,
// as the game does. The last lines printed are "yard cold build/frame ratio: R"
// and "yard build/frame ratio: R" (the warm build).
//
// With --brief each benchmark runs for a moment only (scripts/test runs it so).
// With --callgrind-build the program builds one warm yard inside
// buildYardOnce and exits, for
//   valgrind --tool=callgrind --toggle-collect=buildYardOnce bench/yard_bench --callgrind-build

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FullestYard.h"
#include "HeadlessStage.h"
#include "Main.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kFrame = 1.0f / 60;

class Yard {
 public:
  Yard() : stage_("/tmp/tasselfin-yard-bench-XXXXXX") {
    if (stage_.folder().empty() || !stage_.show(kWidth, kHeight)) return;
    yard_ = std::make_unique<benchyard::FullestYard>(TASSELFIN_BENCH_ASSETS, stage_.folder());
  }

  bool ready() const { return yard_ && yard_->ready(); }

  // A new yard, built whole and thrown away as a scene change would.
  static void build() {
    engine::Scene* scene = Main::createScene();
    benchmark::DoNotOptimize(scene);
    engine::AutoreleasePool::instance().drain();
  }

  // One frame of the yard on display, no popup over it: ticks, actions and the draw.
  static void frame() { engine::Director::instance().step(kFrame); }

 private:
  benchstage::HeadlessStage stage_;
  std::unique_ptr<benchyard::FullestYard> yard_;
};

Yard* yard = nullptr;

void BM_YardBuild(benchmark::State& state) {
  if (!yard->ready()) {
    state.SkipWithError("yard not seeded");
    return;
  }
  for (auto _ : state) Yard::build();
}

// A build as the first one of a run: no picture cached yet, each one decoded from its file.
void BM_YardBuildCold(benchmark::State& state) {
  if (!yard->ready()) {
    state.SkipWithError("yard not seeded");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    engine::Director::instance().textureCache().clear();
    state.ResumeTiming();
    Yard::build();
  }
}

void BM_YardFrame(benchmark::State& state) {
  if (!yard->ready()) {
    state.SkipWithError("yard not seeded");
    return;
  }
  for (auto _ : state) Yard::frame();
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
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

// Not static and not inlined, so that callgrind can collect exactly one build by its name.
extern "C" __attribute__((noinline)) void buildYardOnce() {
  Yard::build();
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool callgrindBuild = argc > 1 && std::strcmp(argv[1], "--callgrind-build") == 0;
  // --brief: each benchmark for a moment only, to show that the bench still runs.
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  if (brief) {
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  if (!callgrindBuild) {
    const double minTime = brief ? 0.001 : 2.0;
    benchmark::RegisterBenchmark("BM_YardBuild", BM_YardBuild)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(minTime);
    benchmark::RegisterBenchmark("BM_YardBuildCold", BM_YardBuildCold)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(minTime);
    benchmark::RegisterBenchmark("BM_YardFrame", BM_YardFrame)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(minTime);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  }
  Yard built;
  yard = &built;
  if (!built.ready() || !benchyard::FullestYard::steady()) {
    std::printf("yard not seeded\n");
    return 1;
  }
  if (callgrindBuild) {
    buildYardOnce();
    return 0;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double buildTime = reporter.time("BM_YardBuild/");
  const double coldTime = reporter.time("BM_YardBuildCold");
  const double frameTime = reporter.time("BM_YardFrame");
  if (buildTime <= 0 || coldTime <= 0 || frameTime <= 0) {
    std::printf("yard build/frame ratio: unavailable\n");
    return 1;
  }
  std::printf("yard build: %.1f us warm, %.1f us cold; frame: %.1f us\n", buildTime, coldTime,
              frameTime);
  std::printf("yard cold build/frame ratio: %.2f\n", coldTime / frameTime);
  std::printf("yard build/frame ratio: %.2f\n", buildTime / frameTime);
  return 0;
}

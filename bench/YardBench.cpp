// The cost of building the fullest yard against one frame of it, on the
// shipped asset pack and its database: every area owned, every toy placed
// (each with a cat present when its patterns accept the food), a food out
// for a day, the invader eating and 150 gifts waiting; warm (the pictures cached, as every build
// after a run's first) and cold (none cached). Every build runs its statements one by
// one, each opening and closing the database, as the game does. The last
// line printed is "yard build/frame ratio: R".
//
// With --brief each benchmark runs for a moment only (scripts/test runs it so).
// With --callgrind-build the program builds one warm yard inside
// buildYardOnce and exits, for
//   valgrind --tool=callgrind --toggle-collect=buildYardOnce bench/yard_bench --callgrind-build

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Common.h"
#include "DataControlSQL.h"
#include "HeadlessStage.h"
#include "Main.h"
#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr float kFrame = 1.0f / 60;
constexpr std::time_t kNow = 1800000000;
constexpr int kGifts = 150;
constexpr int kFood = 4;  // lasts a day and is accepted by a pattern of every toy but one

// Toy id, spot id (of the toy's spot type), the present cat and its pattern (0 for none: the
// shipped masters give toy 7 no pattern, so each build tries to draw it a visit).
struct Placement {
  int toy;
  int spot;
  int chara;
  int anime;
};
constexpr Placement kPlacements[] = {
    {1, 1, 1, 1},  {4, 2, 9, 12}, {7, 5, 0, 0},  {2, 3, 4, 5},
    {6, 6, 2, 19}, {3, 4, 7, 9},  {5, 8, 1, 13},
};

std::string str(long long value) {
  return std::to_string(value);
}

// The fullest yard's rows, written through the game's own gateway onto its fresh copy.
bool seedFullestYard() {
  DataControlSQL* db = DataControlSQL::getInstance();
  bool ok = true;
  for (int area = 1; area <= 3; ++area)
    ok = db->insertData("area", "id, number", str(area) + ", 1") && ok;
  ok = db->insertData("coin", "id, number", "1, 98765") && ok;
  ok = db->insertData("coin", "id, number", "2, 4321") && ok;
  ok = db->insertData("food_spot", "food_id, expiration_time",
                      str(kFood) + ", " + str(kNow + 24 * 3600)) &&
       ok;
  for (const Placement& p : kPlacements) {
    const long long arrival = p.anime != 0 ? kNow - 600 : 0;
    const long long leave = p.anime != 0 ? kNow + 3600 : 0;
    ok = db->insertData("toy",
                        "id, number, spot_id, chara_id, anime_id, appearance_time, "
                        "disappearance_time",
                        str(p.toy) + ", 1, " + str(p.spot) + ", " + str(p.chara) + ", " +
                            str(p.anime) + ", " + str(arrival) + ", " + str(leave)) &&
         ok;
    if (p.chara == 0) continue;
    // Cats already met at their toys: a steady build writes nothing.
    if (db->selectData("chara", "id = " + str(p.chara)).empty()) {
      ok = db->insertData("chara", "id, photo_id, treasure_flag, stay_time",
                          str(p.chara) + ", 0, 0, 0") &&
           ok;
    }
    ok = db->insertData("favorite", "chara_id, toy_id", str(p.chara) + ", " + str(p.toy)) && ok;
  }
  // An invader at the food, eating between its bites.
  ok = db->insertData("invasion",
                      "type, appearance_time, disappearance_time, number, kill_count, volume",
                      "1, " + str(kNow - 950) + ", " + str(kNow + 250) + ", 0, 0, 0") &&
       ok;
  for (int i = 0; i < kGifts; ++i) {
    ok = db->insertData("gift", "chara_id, anime_id, coin_type, number", "1, 1, 1, 12") && ok;
  }
  return ok;
}

class Yard {
 public:
  Yard() : stage_("/tmp/tasselfin-yard-bench-XXXXXX") {
    const std::string& folder = stage_.folder();
    if (folder.empty()) return;
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoot(TASSELFIN_BENCH_ASSETS);
    files.setSearchPaths({"ui"});
    files.setWritablePath(folder + "/");
    engine::KeyValueStore::instance().setFilePath(folder + "/settings.kv");
    engine::WallClock::setFake(kNow);
    engine::Random::useDeterministic(1);

    if (!stage_.show(kWidth, kHeight) || !seedFullestYard()) return;
    Common::getInstance()->setCoins();

    // The first build loads every picture into the texture cache; later builds find them there,
    // as every build after the first does in the game.
    engine::Scene* scene = Main::createScene();
    if (scene == nullptr) return;
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene);
    director.step(0);
    ready_ = steady();
  }

  bool ready() const { return ready_; }

  // A new yard, built whole and thrown away as a scene change would.
  static void build() {
    engine::Scene* scene = Main::createScene();
    benchmark::DoNotOptimize(scene);
    engine::AutoreleasePool::instance().drain();
  }

  // One frame of the yard on display: ticks, actions and the draw.
  static void frame() { engine::Director::instance().step(kFrame); }

  // A steady build writes nothing: every toy with a cat keeps its visit and no meeting is new,
  // so every build does the same work.
  static bool steady() {
    DataControlSQL* db = DataControlSQL::getInstance();
    return db->selectData("toy", "anime_id > 0").size() == 6 &&
           db->selectData("favorite", "chara_id > 0").size() == 6;
  }

 private:
  benchstage::HeadlessStage stage_;
  bool ready_ = false;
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
  if (!built.ready() || !Yard::steady()) {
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

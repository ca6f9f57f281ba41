// Frame cost of the screens a player sees, drawn by the engine, against plain
// SDL drawing the same pictures at the same places, on the same software
// renderer at the design size; and the cost of stepping 1,000 running actions.
//
// The screens: the fullest yard of the shipped pack (bench/FullestYard.h),
// built by the game's own classes, scrolled as it opens, with no popup; the
// same yard with the popup that a tap on its food opens (the dim over the
// whole screen, the board, the food's picture, the question and two buttons);
// and a busy synthetic screen (a background, 60 sprites with mixed scale,
// opacity and flip, and 20 labels). The raw side of a yard frame replays the
// SDL calls of one engine frame (bench/SdlDrawLog.h): the same textures, the
// same blending and modulation, the same rectangles, by SDL calls alone. The
// busy screen's raw side is written by hand as the fastest plain SDL way to
// draw it (rectangle copies, blending only where a picture has transparency or
// is faded). Engine and raw frames of the two yard frames run in interleaved
// batches; each side's median batch gives its milliseconds per frame, and a
// ratio is that of the medians. Printed: each screen's ratio, the popup
// frame's ratio to the plain yard frame ("popup/plain yard frame ratio: R"),
// and last "engine/raw draw ratio: R", the worst of the three screens.
//
// `engine_bench --frames N [--popup]` draws N fullest-yard frames (with the
// popup over it) and nothing else, with callgrind collecting only around them
// (bench/frame_instructions.sh runs it).
// `engine_bench --brief` runs everything once, briefly (scripts/test runs it).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TASSELFIN_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define TASSELFIN_TOGGLE_COLLECT() \
  do {                             \
  } while (0)
#endif

#include "FullestYard.h"
#include "GameTypes.h"
#include "HeadlessStage.h"
#include "Main.h"
#include "SdlDrawLog.h"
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
// Lowered to one by --brief, a run that only shows the bench still works.
int kRepetitions = 15;
int kFramesPerBatch = 20;

// A picture of w × h: bands of two colours; with `disc`, a soft-edged disc on transparency as
// in the game's sprites, otherwise opaque everywhere as its backgrounds.
engine::SurfacePtr makePicture(int w, int h, Color4B a, Color4B b, bool disc) {
  engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const Color4B c = ((x / 8 + y / 8) % 2) ? a : b;
      const int dx = x - w / 2, dy = y - h / 2;
      const bool inside = !disc || dx * dx + dy * dy <= (w / 2) * (h / 2);
      row[4 * x + 0] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = inside ? 255 : 0;
    }
  }
  return s;
}

bool writePicture(const std::string& path, int w, int h, Color4B a, Color4B b, bool disc) {
  engine::SurfacePtr s = makePicture(w, h, a, b, disc);
  return s && IMG_SavePNG(s.get(), path.c_str()) == 0;
}

std::string fontPath() {
  const char* env = std::getenv("TASSELFIN_TEST_FONT");
  return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One picture as plain SDL draws it: an SDL texture, its blending set once.
struct RawPicture {
  TexturePtr texture;
  int w = 0, h = 0;
};

RawPicture rawPicture(SDL_Renderer* sdl, const std::string& path, bool blended) {
  RawPicture p;
  engine::SurfacePtr s(IMG_Load(path.c_str()));
  if (!s) return p;
  p.texture.reset(SDL_CreateTextureFromSurface(sdl, s.get()));
  p.w = s->w;
  p.h = s->h;
  if (p.texture) {
    SDL_SetTextureBlendMode(p.texture.get(), blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  return p;
}

int snap(float v) {
  return static_cast<int>(std::floor(v + 0.5f));
}

// A centred sprite at design (x, y), y up, as a target rect, y down.
SDL_Rect centredRect(float x, float y, int w, int h, float scale) {
  const float hw = w * scale / 2, hh = h * scale / 2;
  const int x0 = snap(x - hw), x1 = snap(x + hw);
  const int y0 = snap(kHeight - y - hh), y1 = snap(kHeight - y + hh);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// One screen drawn both ways on one software framebuffer of the design size.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual bool ready() const = 0;
  virtual void drawEngineFrame() = 0;
  virtual void drawRawFrame() = 0;
};

// The folder with the pictures, the headless view and the director set on it.
class Stage {
 public:
  Stage() : stage_("/tmp/tasselfin-bench-XXXXXX") {
    const std::string& folder = stage_.folder();
    if (folder.empty()) return;
    engine::FileUtils::instance().setAssetRoot(folder);
    engine::FileUtils::instance().setWritablePath(folder + "/write");
    if (!writePicture(folder + "/bg.png", kWidth, kHeight, {120, 170, 220}, {110, 160, 210},
                      false) ||
        !writePicture(folder + "/a.png", 100, 100, {250, 200, 120}, {200, 120, 60}, true) ||
        !writePicture(folder + "/b.png", 96, 104, {120, 120, 250}, {60, 60, 200}, true)) {
      return;
    }
    ready_ = stage_.show(kWidth, kHeight);
  }

  bool ready() const { return ready_; }
  std::string file(const std::string& name) const { return stage_.folder() + "/" + name; }
  engine::Renderer& renderer() { return stage_.view().renderer(); }
  SDL_Renderer* sdl() { return stage_.view().renderer().sdl(); }

  void drawEngine(engine::Node* root) {
    engine::Renderer& r = renderer();
    r.beginFrame(engine::Director::instance().designToFramebuffer(), Color4B::black());
    root->visit(r, engine::Affine::identity());
    r.flush();
  }
  void beginRaw() {
    SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 255);
    SDL_RenderClear(sdl());
  }

 private:
  benchstage::HeadlessStage stage_;
  bool ready_ = false;
};

// The fullest yard on a view of its own, and the popup a tap on its food opens, which
// each frame shows or hides.
class YardStage {
 public:
  YardStage() : stage_("/tmp/tasselfin-bench-yard-XXXXXX") {
    if (stage_.folder().empty() || !stage_.show(kWidth, kHeight)) return;
    yard_ = std::make_unique<benchyard::FullestYard>(TASSELFIN_BENCH_ASSETS, stage_.folder());
    Main* yard = yard_->yard();
    if (yard == nullptr) return;
    yard->setFoodConfirmationPopup(benchyard::FullestYard::kFood);
    for (engine::Node* child : yard->children()) {
      if (child->localZOrder() == kZPopupLayer) popup_ = child;
    }
  }

  bool ready() const { return popup_ != nullptr; }
  SDL_Renderer* sdl() { return stage_.view().renderer().sdl(); }
  engine::Renderer& renderer() { return stage_.view().renderer(); }

  void drawEngine(bool withPopup) {
    popup_->setVisible(withPopup);
    engine::Renderer& r = renderer();
    r.beginFrame(engine::Director::instance().designToFramebuffer(), Color4B::black());
    engine::Director::instance().runningScene()->visit(r, engine::Affine::identity());
    r.flush();
  }

 private:
  benchstage::HeadlessStage stage_;
  std::unique_ptr<benchyard::FullestYard> yard_;
  engine::Node* popup_ = nullptr;  // the yard owns it
};

bool samePixels(const engine::SurfacePtr& a, const engine::SurfacePtr& b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) != 0) return false;
  }
  return true;
}

// One frame of the fullest yard, with or without its popup; its raw side replays the engine's
// SDL calls of a first frame.
class YardFrame : public Screen {
 public:
  YardFrame(YardStage& stage, bool withPopup) : stage_(stage), withPopup_(withPopup) {
    if (!stage.ready()) return;
    log_.start();
    stage_.drawEngine(withPopup_);
    log_.stop();
    // The replay draws exactly the engine's picture: nothing drawn is missed or drawn apart.
    const engine::SurfacePtr drawn = stage_.renderer().readPixels(nullptr, kWidth, kHeight);
    drawRawFrame();
    const engine::SurfacePtr replayed = stage_.renderer().readPixels(nullptr, kWidth, kHeight);
    ready_ = log_.draws() >= stage_.renderer().quadsThisFrame() && samePixels(drawn, replayed);
    if (!ready_) std::printf("the replay of the yard's SDL calls draws another picture\n");
  }
  bool ready() const override { return ready_; }
  void drawEngineFrame() override { stage_.drawEngine(withPopup_); }
  void drawRawFrame() override {
    SDL_Renderer* sdl = stage_.sdl();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    log_.replay(sdl);
    SDL_RenderFlush(sdl);
  }
  const benchdraw::SdlDrawLog& log() const { return log_; }

 private:
  YardStage& stage_;
  bool withPopup_;
  benchdraw::SdlDrawLog log_;
  bool ready_ = false;
};

// A busy screen: the background, 60 sprites and 20 labels.
class FullScreen : public Screen {
 public:
  explicit FullScreen(Stage& stage) : stage_(stage) {
    if (!stage.ready()) return;
    root_ = engine::Node::create();
    engine::Sprite* bg = engine::Sprite::create("bg.png");
    bg->setAnchorPoint(0, 0);
    root_->addChild(bg);
    background_ = rawPicture(stage.sdl(), stage.file("bg.png"), false);
    pictures_[0] = rawPicture(stage.sdl(), stage.file("a.png"), true);
    pictures_[1] = rawPicture(stage.sdl(), stage.file("b.png"), true);

    const float scales[] = {0.8f, 1.0f, 1.25f};
    const std::uint8_t opacities[] = {255, 200, 128};
    struct Placed {
      int z, order;
      RawSprite sprite;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < kSprites; ++i) {
      engine::Sprite* s = engine::Sprite::create(i % 2 ? "a.png" : "b.png");
      const float x = 60.0f + (i % 6) * 104, y = 80.0f + (i / 6) * 100;
      const float scale = scales[i % 3];
      const std::uint8_t opacity = opacities[(i / 3) % 3];
      const bool flip = i % 4 == 1;
      s->setPosition(x, y);
      s->setScale(scale);
      s->setOpacity(opacity);
      s->setFlippedX(flip);
      root_->addChild(s, i % 5);
      const RawPicture& p = pictures_[i % 2];
      placed.push_back({i % 5, i, {&p, centredRect(x, y, p.w, p.h, scale), opacity, flip}});
    }
    // The engine draws equal z in arrival order; the raw side keeps the same order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.z < b.z; });
    for (const Placed& p : placed) sprites_.push_back(p.sprite);

    font_.reset(TTF_OpenFont(fontPath().c_str(), 24));
    smallFont_.reset(TTF_OpenFont(fontPath().c_str(), 20));
    for (int i = 0; i < kLabels; ++i) {
      const std::string text = "Label " + std::to_string(i);
      const int size = i % 2 ? 20 : 24;
      engine::Label* l = engine::Label::createTTF(text, fontPath(), static_cast<float>(size));
      l->setTextColor(Color4B::black());
      const float x = 100.0f + (i % 4) * 150, y = 120.0f + (i / 4) * 200;
      l->setPosition(x, y);
      root_->addChild(l, 10);
      addRawLabel(text, i % 2 ? smallFont_.get() : font_.get(), x, y);
    }
    // The first frame builds the label pictures and the SDL textures.
    stage_.drawEngine(root_.get());
    ready_ = stage_.renderer().quadsThisFrame() == 1 + kSprites + kLabels && background_.texture &&
             labels_.size() == static_cast<std::size_t>(kLabels);
  }
  bool ready() const override { return ready_; }
  void drawEngineFrame() override { stage_.drawEngine(root_.get()); }
  void drawRawFrame() override {
    SDL_Renderer* sdl = stage_.sdl();
    stage_.beginRaw();
    SDL_RenderCopy(sdl, background_.texture.get(), nullptr, nullptr);
    for (const RawSprite& s : sprites_) {
      SDL_Texture* t = s.picture->texture.get();
      SDL_SetTextureAlphaMod(t, s.opacity);
      if (s.flip) {
        SDL_RenderCopyEx(sdl, t, nullptr, &s.rect, 0, nullptr, SDL_FLIP_HORIZONTAL);
      } else {
        SDL_RenderCopy(sdl, t, nullptr, &s.rect);
      }
    }
    for (const RawLabel& l : labels_) SDL_RenderCopy(sdl, l.texture.get(), nullptr, &l.rect);
    SDL_RenderFlush(sdl);
  }

 private:
  struct RawSprite {
    const RawPicture* picture;
    SDL_Rect rect;
    std::uint8_t opacity;
    bool flip;
  };
  struct RawLabel {
    TexturePtr texture;
    SDL_Rect rect;
  };
  struct FontDeleter {
    void operator()(TTF_Font* f) const {
      if (f) TTF_CloseFont(f);
    }
  };

  void addRawLabel(const std::string& text, TTF_Font* font, float x, float y) {
    if (!font) return;
    engine::SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255}));
    if (!glyphs) return;
    RawLabel l;
    l.texture.reset(SDL_CreateTextureFromSurface(stage_.sdl(), glyphs.get()));
    if (!l.texture) return;
    SDL_SetTextureBlendMode(l.texture.get(), SDL_BLENDMODE_BLEND);
    l.rect = centredRect(x, y, glyphs->w, glyphs->h, 1);
    labels_.push_back(std::move(l));
  }

  Stage& stage_;
  engine::RefPtr<engine::Node> root_;
  RawPicture background_;
  RawPicture pictures_[2];
  std::vector<RawSprite> sprites_;
  std::unique_ptr<TTF_Font, FontDeleter> font_, smallFont_;
  std::vector<RawLabel> labels_;
  bool ready_ = false;
};

double msPerFrame(const std::function<void()>& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerBatch; ++i) frame();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kFramesPerBatch;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each side's median milliseconds per frame.
struct Timing {
  double engineMs = 0;
  double rawMs = 0;
  double ratio() const { return engineMs / rawMs; }
};

// Batches of every screen's engine and raw frames, interleaved, the order turning by one at
// each repetition so that no side always follows the same one; each side's median. Empty when
// a screen was not built.
std::vector<Timing> measure(const std::vector<std::pair<const char*, Screen*>>& screens) {
  std::vector<std::function<void()>> sides;
  for (const auto& [name, screen] : screens) {
    if (!screen->ready()) {
      std::printf("%s: screen not built\n", name);
      return {};
    }
    sides.push_back([screen = screen] { screen->drawEngineFrame(); });
    sides.push_back([screen = screen] { screen->drawRawFrame(); });
  }
  std::vector<std::vector<double>> ms(sides.size());
  for (int i = 0; i < kRepetitions; ++i) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
      const std::size_t side = (k + static_cast<std::size_t>(i)) % sides.size();
      ms[side].push_back(msPerFrame(sides[side]));
    }
  }
  std::vector<Timing> timings;
  for (std::size_t k = 0; k < sides.size(); k += 2) {
    timings.push_back({median(ms[k]), median(ms[k + 1])});
  }
  return timings;
}

void print(const char* name, const Timing& t) {
  std::printf("%-13s engine %.3f ms/frame (%.0f fps), raw %.3f ms/frame, ratio %.3f\n", name,
              t.engineMs, 1000 / t.engineMs, t.rawMs, t.ratio());
}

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

// Draws `frames` fullest-yard frames, with the popup or without, counted by callgrind when it
// runs the program.
int countFrames(int frames, bool withPopup) {
  YardStage stage;
  YardFrame yard(stage, withPopup);
  if (!yard.ready()) return 1;
  TASSELFIN_TOGGLE_COLLECT();
  for (int i = 0; i < frames; ++i) yard.drawEngineFrame();
  TASSELFIN_TOGGLE_COLLECT();
  std::printf("drew %d fullest-yard frames%s\n", frames, withPopup ? " with the popup" : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--frames") == 0) {
    const bool withPopup = argc == 4 && std::strcmp(argv[3], "--popup") == 0;
    if (argc == 4 && !withPopup) return 2;
    TTF_Init();
    return countFrames(std::max(1, std::atoi(argv[2])), withPopup);
  }
  // --brief: one batch of one frame and the shortest benchmark runs.
  std::vector<char*> args(argv, argv + argc);
  std::string briefTime = "--benchmark_min_time=0.001";
  if (argc > 1 && std::strcmp(argv[1], "--brief") == 0) {
    kRepetitions = 1;
    kFramesPerBatch = 1;
    args[1] = briefTime.data();
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  TTF_Init();
  double worst = 0;
  {
    YardStage stage;
    YardFrame plain(stage, false), popup(stage, true);
    const std::vector<Timing> t = measure({{"fullest yard", &plain}, {"yard + popup", &popup}});
    if (t.empty()) {
      worst = -1;
    } else {
      print("fullest yard", t[0]);
      print("yard + popup", t[1]);
      std::printf(
          "yard frame: %zu copies (%zu blended), %zu fills, %zu triangle draws; "
          "with the popup: %zu copies (%zu blended), %zu fills, %zu triangle draws\n",
          plain.log().copies(), plain.log().blendedCopies(), plain.log().fills(),
          plain.log().geometries(), popup.log().copies(), popup.log().blendedCopies(),
          popup.log().fills(), popup.log().geometries());
      std::printf("popup/plain yard frame ratio: %.3f (raw: %.3f)\n", t[1].engineMs / t[0].engineMs,
                  t[1].rawMs / t[0].rawMs);
      worst = std::max(t[0].ratio(), t[1].ratio());
    }
  }
  {
    Stage stage;
    FullScreen full(stage);
    const std::vector<Timing> t = measure({{"full screen", &full}});
    if (!t.empty()) print("full screen", t[0]);
    worst = !t.empty() && worst >= 0 ? std::max(worst, t[0].ratio()) : -1;
  }
  if (worst <= 0) {
    std::printf("engine/raw draw ratio: unavailable\n");
    return 1;
  }
  std::printf("engine/raw draw ratio: %.3f\n", worst);
  return 0;
}

#include "desktop/DesktopHost.h"

#include <SDL.h>
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "desktop/EmbeddedJvm.h"
#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlHandle.h"
#include "engine/render/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/services/Audio.h"
#include "engine/services/PurchasePlugin.h"

#ifndef TASSELFIN_DEFAULT_ASSETS
#define TASSELFIN_DEFAULT_ASSETS ""
#endif
#ifndef TASSELFIN_HOST_JAR
#define TASSELFIN_HOST_JAR ""
#endif

namespace desktop {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60;
constexpr const char* kWindowTitle = "tasselfin";

std::string absolute(const std::string& path) {
  std::error_code ignored;
  const auto full = std::filesystem::absolute(path, ignored);
  // On an error the path comes back as it was given. Otherwise it is tidied by text alone, so
  // /home/a/../b becomes /home/b without following links.
  return full.empty() ? path : full.lexically_normal().string();
}

// The host jar beside the executable (an installed or copied host), else the one of the build.
std::string hostJar() {
  std::error_code ignored;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  if (!self.empty()) {
    const auto beside = self.parent_path() / "tasselfin-host.jar";
    // The copy beside the executable is used only if it exists; an unreadable link to the
    // executable also leads to the build's jar.
    if (std::filesystem::exists(beside, ignored)) return beside.string();
  }
  return TASSELFIN_HOST_JAR;
}

// The host activity holds a few small objects; uncapped, the VM sizes its heap from the
// machine's memory and lets it grow with every trip to the background and back.
constexpr const char* kJvmHeapCap = "-Xmx32m";

// Whether the user sized the heap through the variables the VM itself reads when embedded (the
// launcher's JDK_JAVA_OPTIONS is not among them). _JAVA_OPTIONS is applied after our options and
// wins anyway; JAVA_TOOL_OPTIONS comes before them, so the cap must stay out of its way.
bool heapSetByUser() {
  for (const char* name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"}) {
    const char* value = std::getenv(name);
    if (value == nullptr) continue;
    const std::string text = value;
    for (const char* sizing : {"-Xmx", "MaxHeapSize", "MaxRAM"}) {
      if (text.find(sizing) != std::string::npos) return true;
    }
  }
  return false;
}

// Gives the bare class name for printScene(): desktop::DemoLayer becomes DemoLayer. If demangling
// fails, the raw type name is used instead. The demangler allocates its result with malloc, so it
// is copied into name before being freed.
std::string className(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// "=UNIX" or a signed shift, as the option and the command write them.
std::string clockText(bool set, long long value) {
  // A set clock of 1800000000 reads "=1800000000", a shift of 3600 reads "+3600", and -60 already
  // carries its own sign.
  if (set) return "=" + std::to_string(value);
  return (value < 0 ? "" : "+") + std::to_string(value);
}

// Frames move the clock along with them: whether it stays in range for that many seconds.
bool clockRunsFor(double seconds) {
  // Part seconds are rounded up, since a wait of 2.5 seconds can move the clock by 3 when half a
  // second is already carried over from earlier frames.
  return HostOptions::clockInRange(engine::WallClock::now() +
                                   static_cast<long long>(std::ceil(seconds)));
}

std::string runsPastTheRange() {
  return "this would run the clock past the times the game can store (" +
         HostOptions::clockRangeText() + ")";
}

// Beside the data folder, as a store keeps its own records apart from the game's files.
std::string storeFolderBeside(std::string dataDir) {
  while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
  return dataDir + ".store";
}

void printLine(const std::string& line) {
  // Java prints the host's lines on the same descriptor; each line goes out whole and at once.
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

// platform_ is built from options_, not from the parameter, which has been moved from by then.
DesktopHost::DesktopHost(HostOptions options, LoadHook loadHook)
    : options_(std::move(options)),
      loadHook_(loadHook),
      platform_(options_.headless ? "" : "xdg-open") {
  // The engine is handed a pointer to a member, so the destructor takes it back out, and only
  // after stop() has finished with the services.
  engine::Platform::install(&platform_);
}

DesktopHost::~DesktopHost() {
  stop();
  // Also when the start stopped before the loop: the plugin must not keep a store that goes.
  if (engine::PurchasePlugin::instance().backend() == &store_) {
    engine::PurchasePlugin::instance().setBackend(nullptr);
  }
  engine::Platform::install(nullptr);
}

std::string DesktopHost::storeFolder(const std::string& dataDir) const {
  return options_.storeDir.empty() ? storeFolderBeside(dataDir) : absolute(options_.storeDir);
}

// Reads and parses the whole script before anything starts; no script counts as success and leaves
// the command list empty. The name is kept in the member because fail() prints it with the line of
// a failing command.
bool DesktopHost::loadScript(Script* script) {
  if (options_.script.empty()) return true;
  std::string text;
  std::string& name = scriptName_;
  name = options_.script;
  if (options_.script == "-") {
    name = "stdin";
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(options_.script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tasselfin: cannot read the script %s\n", options_.script.c_str());
      return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string error;
  if (!Script::parse(text, name, script, &error)) {
    std::fprintf(stderr, "tasselfin: %s\n", error.c_str());
    return false;
  }
  return true;
}

int DesktopHost::run() {
  Script script;
  if (!loadScript(&script)) return 2;
  if (!start()) {
    stop();
    return 1;
  }
  for (const Script::Command& command : script.commands()) {
    if (ending()) break;
    if (!execute(command)) quit_ = true;
  }
  if (options_.headless) {
    if (options_.script.empty()) std::fprintf(stderr, "tasselfin: headless without a script\n");
    quit_ = true;
  }
  while (!ending()) frame();
  // Closing ends the process as a phone would: it pauses first.
  loop_.enterBackground();
  stop();
  return failed_ ? 3 : 0;
}

bool DesktopHost::start() {
  const std::string dataDir =
      absolute(options_.dataDir.empty() ? platform_.dataFolder() : options_.dataDir);
  engine::FileUtils& files = engine::FileUtils::instance();
  if (!files.createDirectory(dataDir)) {
    std::fprintf(stderr, "tasselfin: cannot create the data folder %s\n", dataDir.c_str());
    return false;
  }
  files.setWritablePath(dataDir);
  store_.setFolder(storeFolder(dataDir));
  engine::PurchasePlugin::instance().setBackend(&store_);
  files.setAssetRoot(
      absolute(options_.assets.empty() ? TASSELFIN_DEFAULT_ASSETS : options_.assets));
  if (!checkAssets()) return false;

  // Set on every start, so that a server named once is not kept by a later run without one.
  engine::KeyValueStore::instance().setString(kHouseAdHostSetting, options_.adHost);
  engine::KeyValueStore::instance().setBool(kSkipTutorialSetting, options_.skipTutorial);

  // The clock is in place before the load hook, so launch-time rules see the chosen moment.
  if (options_.headless) {
    engine::WallClock::setFake(std::time(nullptr));
    engine::Audio::instance().setOutputEnabled(false);
    // Frames run faster than real time here; a store delay would land at a random frame.
    store_.setAutoComplete(true, std::chrono::milliseconds(0));
  }
  if (options_.clock != HostOptions::Clock::Real &&
      !setClock(options_.clock == HostOptions::Clock::Set, options_.clockValue)) {
    std::fprintf(stderr, "tasselfin: --clock %s leaves the times the game can store (%s)\n",
                 clockText(options_.clock == HostOptions::Clock::Set, options_.clockValue).c_str(),
                 HostOptions::clockRangeText().c_str());
    return false;
  }

  if (options_.seeded) engine::Random::useDeterministic(options_.seed);

  float density = 1.0f;
  if (!options_.headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr,
                   "tasselfin: no display (%s); run headless instead: tasselfin --headless "
                   "--script FILE\n",
                   SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    // Without a usable display SDL falls back to drivers that draw into memory: the window would
    // run unseen until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name == "offscreen" || name == "dummy") {
      std::fprintf(stderr,
                   "tasselfin: the \"%s\" video driver shows no window (no usable display); run "
                   "headless instead: tasselfin --headless --script FILE\n",
                   name.c_str());
      return false;
    }
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) density = dpi / 160.0f;
  }

  // Without its host activity the library would run with every host call skipped: no
  // notifications, no share, no store, and nothing to say so.
  const std::string jar = hostJar();
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(jar, ignored)) {
    std::fprintf(stderr,
                 "tasselfin: no host jar at %s (the Java host activity); put tasselfin-host.jar "
                 "beside the executable or rebuild\n",
                 jar.empty() ? "(none configured)" : jar.c_str());
    return false;
  }
  std::string error;
  std::ostringstream densityText;
  densityText << density;
  std::vector<std::string> vmOptions = {"-Dtasselfin.dataDir=" + dataDir,
                                        "-Dtasselfin.density=" + densityText.str()};
  if (!heapSetByUser()) vmOptions.emplace_back(kJvmHeapCap);
  jvm_ = EmbeddedJvm::create(jar, vmOptions, kHostActivityClass, &error);
  if (!jvm_) {
    std::fprintf(stderr, "tasselfin: cannot start the Java host activity: %s\n", error.c_str());
    return false;
  }

  loadHook_(jvm_->env());
  engine::HostSurface surface;
  surface.headless = options_.headless;
  surface.title = kWindowTitle;
  if (!options_.headless) {
    surface.width = options_.windowWidth;
    surface.height = options_.windowHeight;
  }
  loopStarted_ = true;
  if (!loop_.start(surface, &error)) {
    std::fprintf(stderr, "tasselfin: %s\n", error.c_str());
    return false;
  }
  // The first frame puts the launch scene on display before any command looks at it.
  frame();
  return true;
}

// Replaces the whole list. It has to be called before run(), as the names are checked once during
// the start.
void DesktopHost::requireAssets(std::vector<std::string> names) {
  requiredAssets_ = std::move(names);
}

// Stops at the first name that is missing, empty or not a regular file. With no required names, an
// existing folder is enough. The error-code overloads turn file system errors into a failed check
// instead of an exception.
bool DesktopHost::checkAssets() const {
  const std::string& root = engine::FileUtils::instance().assetRoot();
  std::error_code ignored;
  if (!std::filesystem::is_directory(root, ignored)) {
    std::fprintf(stderr, "tasselfin: no asset pack at %s: the folder does not exist\n",
                 root.c_str());
    return false;
  }
  for (const std::string& name : requiredAssets_) {
    const std::string path = root + name;
    if (std::filesystem::is_regular_file(path, ignored) &&
        std::filesystem::file_size(path, ignored) > 0) {
      continue;
    }
    std::fprintf(stderr, "tasselfin: %s is not a whole asset pack: %s is missing or empty\n",
                 root.c_str(), name.c_str());
    return false;
  }
  return true;
}

void DesktopHost::stop() {
  if (!loopStarted_ && !jvm_ && !videoStarted_) return;
  loop_.stop();
  // The loop has shut the plugin down: the store goes with the session.
  engine::PurchasePlugin::instance().setBackend(nullptr);
  jvm_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  loopStarted_ = false;
}

void DesktopHost::frame() {
  if (!options_.headless) {
    loop_.runFrame();
    return;
  }
  // Headless, the wall clock runs with the frames.
  clockCarry_ += kHeadlessFrame;
  while (clockCarry_ >= 1.0) {
    engine::WallClock::advance(1);
    clockCarry_ -= 1.0;
  }
  loop_.step(kHeadlessFrame);
}

void DesktopHost::runFor(double seconds) {
  if (options_.headless) {
    const long frames = std::lround(seconds / kHeadlessFrame);
    for (long i = 0; i < frames && !ending(); ++i) frame();
    return;
  }
  double run = 0;
  while (run < seconds && !ending()) {
    const unsigned long long before = SDL_GetPerformanceCounter();
    frame();
    run += static_cast<double>(SDL_GetPerformanceCounter() - before) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }
}

bool DesktopHost::execute(const Script::Command& c) {
  switch (c.kind) {
    case Script::Kind::Wait:
      if (!clockRunsFor(c.numbers[0])) return fail(c, runsPastTheRange());
      runFor(c.numbers[0]);
      return true;
    case Script::Kind::Tap:
      tap(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
      return true;
    case Script::Kind::Drag:
      if (!clockRunsFor(c.numbers[4])) return fail(c, runsPastTheRange());
      drag(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]),
           static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3]), c.numbers[4]);
      return true;
    case Script::Kind::Clock:
      if (!setClock(c.setClock, c.clockValue)) {
        return fail(c, "clock " + clockText(c.setClock, c.clockValue) +
                           " moves the clock outside the times the game can store (" +
                           HostOptions::clockRangeText() + ")");
      }
      return true;
    case Script::Kind::Background:
      loop_.enterBackground();
      return true;
    case Script::Kind::Foreground:
      loop_.enterForeground();
      return true;
    case Script::Kind::Shot:
      if (!writeShot(c.file)) return fail(c, "cannot write " + c.file);
      return true;
    case Script::Kind::Colour:
      if (!printColour(c.numbers[0], c.numbers[1])) {
        return fail(c, "colour: the point is outside the picture (or no frame could be read)");
      }
      return true;
    case Script::Kind::Scene:
      printScene();
      return true;
    case Script::Kind::Quit:
      return false;
  }
  return true;
}

bool DesktopHost::fail(const Script::Command& c, const std::string& why) {
  std::fprintf(stderr, "tasselfin: %s:%d: %s\n", scriptName_.c_str(), c.line, why.c_str());
  failed_ = true;
  return false;
}

// Press and release get a frame each, so the scene can update between them. The touch id is 0, the
// same one the mouse uses.
void DesktopHost::tap(float x, float y) {
  engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
  touches.queue(engine::TouchPhase::Began, 0, {x, y});
  frame();
  touches.queue(engine::TouchPhase::Ended, 0, {x, y});
  frame();
}

void DesktopHost::drag(float x1, float y1, float x2, float y2, double seconds) {
  engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
  // At least one step, so a drag of zero seconds still sends a move to its end point.
  const long steps = std::max(1L, std::lround(seconds / kHeadlessFrame));
  touches.queue(engine::TouchPhase::Began, 0, {x1, y1});
  frame();
  for (long i = 1; i <= steps; ++i) {
    // From x 100 to 300 in 0.1 seconds there are 6 steps, and step 3 lands at 200. The last step
    // has t equal to 1, which brings the touch to the end before it is released.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touches.queue(engine::TouchPhase::Moved, 0, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
    frame();
  }
  touches.queue(engine::TouchPhase::Ended, 0, {x2, y2});
  frame();
}

// With set, value is an absolute time; otherwise it is a shift from the present clock. On false
// the clock has not been touched.
bool DesktopHost::setClock(bool set, long long value) {
  // A shift is never wider than the range itself, so the sum cannot overflow.
  if (!set && !HostOptions::shiftInRange(value)) return false;
  const long long now = engine::WallClock::now();
  const long long target = set ? value : now + value;
  if (!HostOptions::clockInRange(target)) return false;
  if (options_.headless) {
    engine::WallClock::setFake(static_cast<std::time_t>(target));
    return true;
  }
  // In a window the clock keeps running in real time, shifted.
  engine::WallClock::advance(static_cast<std::time_t>(target - now));
  return true;
}

engine::SurfacePtr DesktopHost::designFrame() {
  engine::Director& director = engine::Director::instance();
  engine::View* view = director.view();
  if (!view) return nullptr;
  engine::SurfacePtr frame;
  if (view->isHeadless()) {
    frame = view->readFramebuffer();
  } else {
    // A window's back buffer is undefined after presenting: keep the next frame instead.
    view->keepNextFrame();
    director.step(0);
    frame = view->takeKeptFrame();
  }
  if (!frame) return nullptr;
  const engine::Size design = director.designSize();
  const engine::Affine toPixels = director.designToFramebuffer();
  const engine::Vec2 topLeft = toPixels.apply({0, design.height});
  const engine::Vec2 bottomRight = toPixels.apply({design.width, 0});
  SDL_Rect source{static_cast<int>(std::lround(topLeft.x)),
                  static_cast<int>(std::lround(topLeft.y)),
                  static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
                  static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
  const int width = static_cast<int>(design.width);
  const int height = static_cast<int>(design.height);
  if (source.x == 0 && source.y == 0 && source.w == width && source.h == height &&
      frame->w == width && frame->h == height) {
    return frame;
  }
  engine::SurfacePtr scaled(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!scaled) return nullptr;
  SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
  if (SDL_BlitScaled(frame.get(), &source, scaled.get(), nullptr) != 0) return nullptr;
  return scaled;
}

bool DesktopHost::writeShot(const std::string& file) {
  const engine::SurfacePtr frame = designFrame();
  return frame && engine::PngWriter::save(frame.get(), file);
}

bool DesktopHost::printColour(double x, double y) {
  // A line of anti-aliasing or a pixel's rounding must not decide what a place looks like.
  constexpr int kRadius = 3;
  const engine::SurfacePtr frame = designFrame();
  if (!frame) return false;
  // Checked as numbers first: a far-off point has no int to round to.
  if (!(x >= 0 && x <= frame->w - 1 && y >= 1 && y <= frame->h)) return false;
  const int column = static_cast<int>(std::lround(x));
  const int row = static_cast<int>(std::lround(frame->h - y));
  if (SDL_LockSurface(frame.get()) != 0) return false;
  const int bytes = frame->format->BytesPerPixel;
  unsigned long total[3] = {0, 0, 0};
  unsigned long count = 0;
  for (int py = std::max(0, row - kRadius); py <= std::min(frame->h - 1, row + kRadius); ++py) {
    const auto* line = static_cast<const Uint8*>(frame->pixels) + py * frame->pitch;
    for (int px = std::max(0, column - kRadius); px <= std::min(frame->w - 1, column + kRadius);
         ++px) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, line + px * bytes, static_cast<std::size_t>(bytes));
      Uint8 rgb[3] = {0, 0, 0};
      SDL_GetRGB(pixel, frame->format, &rgb[0], &rgb[1], &rgb[2]);
      for (int c = 0; c < 3; ++c) total[c] += rgb[c];
      ++count;
    }
  }
  SDL_UnlockSurface(frame.get());
  char text[96] = {};
  std::snprintf(text, sizeof text, "colour %g %g: #%02lx%02lx%02lx", x, y, total[0] / count,
                total[1] / count, total[2] / count);
  printLine(text);
  return true;
}

void DesktopHost::printScene() const {
  engine::Scene* scene = engine::Director::instance().runningScene();
  if (!scene) {
    printLine("scene: none");
    return;
  }
  // Tested before the children are looked at, because a running fade is itself the running scene
  // and its children are not a screen's content.
  if (dynamic_cast<engine::TransitionFade*>(scene)) {
    printLine("scene: transition");
    return;
  }
  const auto& children = scene->children();
  if (children.size() < 2) {
    printLine("scene: none");
    return;
  }
  // The content is child 1, where the demo's layer sits too. Taking typeid through a reference
  // gives the object's real class, so the demo prints "scene: DemoLayer", not Node.
  const engine::Node& content = *children[1];
  printLine("scene: " + className(typeid(content)));
}

}  // namespace desktop

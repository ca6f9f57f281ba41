// The desktop host run as a real process with the game library, headless and scripted:
// the launch into the yard, drags, shots read back as PNGs against the pack's pictures,
// the scene line, the life cycle, and malformed scripts stopping with status 2.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Images.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // Runs the host with the arguments; stdin comes from `input`.
  HostRun host(std::vector<std::string> args, const std::string& input = "") {
    std::ofstream(dir_ + "stdin.txt", std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = dir_ + "stdin.txt", out = dir_ + "stdout.txt", err = dir_ + "stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), TASSELFIN_HOST_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    HostRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, TASSELFIN_HOST_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = temp_.read("stdout.txt");
    run.err = temp_.read("stderr.txt");
    return run;
  }

  // A headless scripted run from a script file.
  HostRun script(const std::string& text) {
    std::ofstream(dir_ + "session.txt") << text;
    return host({"--headless", "--data-dir", dir_ + "data", "--script", dir_ + "session.txt"});
  }

  engine::testing::TempDir temp_;
  const std::string dir_ = temp_.path();
};

struct Pixel {
  int r, g, b;
};

using engine::SurfacePtr;
using engine::testing::readPng;

// The pixel at column x, row `row` from the top, or {-1, -1, -1}.
Pixel pixelOf(const SurfacePtr& image, int x, int row) {
  if (!image || x < 0 || row < 0 || x >= image->w || row >= image->h) return {-1, -1, -1};
  const engine::Color4B p = engine::testing::readPixel(image.get(), x, row);
  return {p.r, p.g, p.b};
}

// The pixel under a design point (y up) of a 640 x 1136 shot.
Pixel shotPixel(const std::string& png, int x, int y) {
  const SurfacePtr shot = readPng(png);
  if (!shot || shot->w != 640 || shot->h != 1136) return {-1, -1, -1};
  return pixelOf(shot, x, 1135 - y);
}

// A pixel of one of the pack's pictures, at column x and row `row` from its top.
Pixel packPixel(const std::string& picture, int x, int row) {
  return pixelOf(readPng(std::string(TASSELFIN_PACK_DIR) + "/ui/" + picture), x, row);
}

// Within 2 per channel: the software renderer may sample a texel off the exact one.
void expectNear(const Pixel& got, const Pixel& want) {
  EXPECT_NEAR(got.r, want.r, 2);
  EXPECT_NEAR(got.g, want.g, 2);
  EXPECT_NEAR(got.b, want.b, 2);
}

// What the host prints at a first launch: the launch cancels the reminders,
// the away invader's and the food's notifications, in that order.
const std::string kLaunchCancels =
    "host: cancelLocalNotification 1\n"
    "host: cancelLocalNotification 2\n"
    "host: cancelLocalNotification 3\n"
    "host: cancelLocalNotification 5\n"
    "host: cancelLocalNotification 4\n";

// The host lines of one move to the background with nothing in the yard: the
// three daily reminders (their texts come from the pack).
bool isReminderBlock(const std::string& out, std::size_t at) {
  const char* kPrefixes[] = {"host: setLocalNotification 1 86400 ",
                             "host: setLocalNotification 2 172800 ",
                             "host: setLocalNotification 3 259200 "};
  for (const char* prefix : kPrefixes) {
    if (out.compare(at, std::strlen(prefix), prefix) != 0) return false;
    at = out.find('\n', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(DesktopHostTest, LaunchesTheLibraryThroughTheSplashIntoTheYard) {
  const HostRun run = script(
      "# the launch, the splash's second, its fade through black, the yard\n"
      "scene\n"
      "shot " +
      dir_ +
      "splash.png\n"
      "wait 1.2\n"
      "scene\n"
      "wait 0.5\n"
      "scene\n"
      "shot " +
      dir_ +
      "yard.png\n"
      "quit\n"
      "shot " +
      dir_ + "never.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string scenes = "scene: Splash\nscene: transition\nscene: Main\n";
  ASSERT_EQ(run.out.compare(0, kLaunchCancels.size() + scenes.size(), kLaunchCancels + scenes), 0)
      << run.out;
  EXPECT_TRUE(isReminderBlock(run.out, kLaunchCancels.size() + scenes.size()))
      << "quitting goes through the background, which schedules the reminders:\n"
      << run.out;
  EXPECT_EQ(count(run.out, "\n"), 5u + 3u + 3u) << run.out;
  EXPECT_NE(run.err.find("libraryInit"), std::string::npos) << "the load line: " << run.err;

  {
    SCOPED_TRACE("the splash picture fills the screen");
    expectNear(shotPixel(dir_ + "splash.png", 320, 568), packPixel("bg_splash.png", 320, 567));
    expectNear(shotPixel(dir_ + "splash.png", 40, 1000), packPixel("bg_splash.png", 40, 135));
  }
  {
    SCOPED_TRACE("the yard shows the left edge of its background");
    expectNear(shotPixel(dir_ + "yard.png", 20, 300), packPixel("background.png", 20, 835));
    expectNear(shotPixel(dir_ + "yard.png", 600, 1000), packPixel("background.png", 600, 135));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "never.png")) << "quit ends the run";
  EXPECT_TRUE(std::filesystem::exists(dir_ + "data/tasselfin.db")) << "the database is copied";
}

TEST_F(DesktopHostTest, ADragScrollsAYardOfTwoAreas) {
  // A first run makes the database copy; the test then owns two yard areas in it.
  ASSERT_EQ(script("quit\n").status, 0);
  {
    const engine::testing::SqliteDb db =
        engine::testing::openSqlite(dir_ + "data/tasselfin.db", SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(engine::testing::execSql(db.get(),
                                         "INSERT INTO area (id, number) VALUES (1, 1); INSERT INTO "
                                         "area (id, number) VALUES (2, 1);"));
  }

  const HostRun run = script(
      "wait 1.6\n"
      "drag 600 300 100 300 0.5\n"
      "wait 0.1\n"
      "shot " +
      dir_ + "scrolled.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const SurfacePtr shot = readPng(dir_ + "scrolled.png");
  const SurfacePtr background = readPng(std::string(TASSELFIN_PACK_DIR) + "/ui/background.png");
  ASSERT_TRUE(shot && background);
  // The yard moved with the finger: find the offset at which a row of the shot
  // matches the background.
  int offset = -1;
  for (int candidate = 0; candidate <= 640 && offset < 0; ++candidate) {
    bool match = true;
    for (int x = 0; x < 640 && match; x += 16) {
      const Pixel a = pixelOf(shot, x, 200), b = pixelOf(background, x + candidate, 200);
      match = std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }
    if (match) offset = candidate;
  }
  EXPECT_GE(offset, 480) << "a 500-unit drag to the left scrolls the yard about 500 units";
  EXPECT_LE(offset, 500);
}

TEST_F(DesktopHostTest, ForegroundOnTheYardRoutesThroughTheSplashAgain) {
  const HostRun run = script(
      "wait 1.6\n"
      "background\n"
      "foreground\n"
      "wait 0.1\n"
      "scene\n"
      "wait 1.5\n"
      "scene\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.compare(0, kLaunchCancels.size(), kLaunchCancels), 0) << run.out;
  std::size_t at = kLaunchCancels.size();
  EXPECT_TRUE(isReminderBlock(run.out, at)) << run.out;
  at = run.out.find("scene: ", at);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string routed = "scene: Splash\nscene: Main\n";
  EXPECT_EQ(run.out.compare(at, routed.size(), routed), 0)
      << "coming back to the yard rebuilds it through the splash:\n"
      << run.out;
  EXPECT_EQ(count(run.out, "cancelLocalNotification"), 5u) << "only the launch cancels";
  EXPECT_EQ(count(run.out, "setLocalNotification"), 6u) << "each move to the background sets";
}

TEST_F(DesktopHostTest, ReadsTheScriptFromStandardInput) {
  const HostRun run = host({"--headless", "--data-dir", dir_ + "data", "--script", "-"},
                           "wait 0.5\nscene\nclock +3600\nclock =1700000000\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.compare(0, kLaunchCancels.size() + 14, kLaunchCancels + "scene: Splash\n"), 0)
      << run.out;
}

TEST_F(DesktopHostTest, AMalformedLineStopsTheRunNamingTheLine) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const std::array<Case, 9> kCases{{
      {"tap 10", "tap takes 2 numbers"},
      {"tap ten 20", "\"ten\" is not a number"},
      {"wait -1", "wait needs a time of 0 or more"},
      {"wait", "wait takes 1 numbers"},
      {"drag 1 2 3", "drag takes 4 or 5 numbers"},
      {"clock 5", "clock takes +SECONDS or =UNIX"},
      {"shot", "shot takes one file name"},
      {"scene now", "scene takes no argument"},
      {"jump 1 2", "unknown command \"jump\""},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const HostRun run = script("# first line\nshot " + dir_ + "early.png\n" + c.line + "\nquit\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(dir_ + "session.txt:3: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "early.png")) << "nothing runs before the check";
  }
}

TEST_F(DesktopHostTest, BadOptionsExitWithStatus2) {
  const std::array<std::vector<std::string>, 4> kArgs{{
      {"--window", "wide"},
      {"--clock", "tomorrow"},
      {"--frobnicate"},
      {"--script"},
  }};
  for (const auto& args : kArgs) {
    SCOPED_TRACE(args[0]);
    const HostRun run = host(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: tasselfin"), std::string::npos) << run.err;
  }
}

}  // namespace

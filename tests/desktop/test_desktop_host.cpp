// The desktop host run as a real process, headless and scripted: taps, shots read back as
// PNGs, the scene line, the life cycle, and malformed scripts stopping with status 2.

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tasselfin-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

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
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  // A headless scripted run from a script file.
  HostRun script(const std::string& text) {
    std::ofstream(dir_ + "session.txt") << text;
    return host({"--headless", "--data-dir", dir_ + "data", "--script", dir_ + "session.txt"});
  }

  std::string dir_;
};

struct Pixel {
  int r, g, b;
};

// The pixel under a design point (y up) of a 640 x 1136 shot, or {-1, -1, -1}.
Pixel pixelAt(const std::string& png, int x, int y) {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(png.c_str()),
                                                              SDL_FreeSurface);
  if (!loaded) return {-1, -1, -1};
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba || rgba->w != 640 || rgba->h != 1136) return {-1, -1, -1};
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + (1135 - y) * rgba->pitch;
  const Uint8* p = row + x * 4;
  return {p[0], p[1], p[2]};
}

void expectPixel(const Pixel& got, const Pixel& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
}

constexpr Pixel kFirstColor{168, 208, 141};
constexpr Pixel kSecondColor{250, 214, 165};

TEST_F(DesktopHostTest, AScriptedRunTapsTakesShotsAndExits) {
  const HostRun run = script(
      "# a tap on the demo screen\n"
      "scene\n"
      "shot " +
      dir_ +
      "before.png\n"
      "tap 320 100\n"
      "wait 0.1\n"
      "shot " +
      dir_ +
      "after.png\n"
      "quit\n"
      "shot " +
      dir_ + "never.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The host's lines (printed by the Java host activity) and the host's own, in order: the
  // launch cancels the reminder, quitting goes through the background, which sets it.
  EXPECT_EQ(run.out,
            "host: cancelLocalNotification 1\n"
            "scene: DemoLayer\n"
            "host: setLocalNotification 1 86400 The cats are waiting\n");
  {
    SCOPED_TRACE("before the tap");
    expectPixel(pixelAt(dir_ + "before.png", 20, 20), kFirstColor);
  }
  {
    SCOPED_TRACE("after the tap the background changed");
    expectPixel(pixelAt(dir_ + "after.png", 20, 20), kSecondColor);
    expectPixel(pixelAt(dir_ + "after.png", 620, 1116), kSecondColor);
  }
  const Pixel spot = pixelAt(dir_ + "after.png", 320, 100);
  EXPECT_GT(spot.r, kSecondColor.r) << "a fading white square where the tap landed";
  EXPECT_GT(spot.b, kSecondColor.b);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "never.png")) << "quit ends the run";
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "data")) << "the data folder is created";
}

TEST_F(DesktopHostTest, ADragEndsWhereItWasAimed) {
  const HostRun run = script(
      "drag 100 100 500 900 0.25\n"
      "shot " +
      dir_ + "drag.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  expectPixel(pixelAt(dir_ + "drag.png", 20, 20), kSecondColor);
  const Pixel end = pixelAt(dir_ + "drag.png", 500, 900);
  const Pixel start = pixelAt(dir_ + "drag.png", 100, 100);
  EXPECT_GT(end.b, kSecondColor.b) << "the fading square marks where the touch ended";
  expectPixel(start, kSecondColor);
}

TEST_F(DesktopHostTest, TouchesWhileInTheBackgroundReachNothing) {
  const HostRun run = script(
      "background\n"
      "tap 320 100\n"
      "foreground\n"
      "wait 0.1\n"
      "shot " +
      dir_ +
      "shot.png\n"
      "tap 320 600\n"
      "shot " +
      dir_ + "again.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "host: cancelLocalNotification 1\n"
            "host: setLocalNotification 1 86400 The cats are waiting\n"
            "host: setLocalNotification 1 86400 The cats are waiting\n")
      << "one background call per move to the background, the end included";
  expectPixel(pixelAt(dir_ + "shot.png", 20, 20), kFirstColor);
  SCOPED_TRACE("back in the foreground a tap acts again");
  expectPixel(pixelAt(dir_ + "again.png", 20, 20), kSecondColor);
}

TEST_F(DesktopHostTest, ReadsTheScriptFromStandardInput) {
  const HostRun run = host({"--headless", "--data-dir", dir_ + "data", "--script", "-"},
                           "wait 0.5\nscene\nclock +3600\nclock =1700000000\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "host: cancelLocalNotification 1\n"
            "scene: DemoLayer\n"
            "host: setLocalNotification 1 86400 The cats are waiting\n");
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

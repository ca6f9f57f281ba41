// The desktop host run as a real process with the game library, headless and scripted:
// a fresh folder's launch into the tutorial, a script that taps through it and the option that
// starts past it, both ending in the seeded yard; drags, shots read back as PNGs against the pack's
// pictures, the scene line, the life cycle, the login bonus on a new local day set by the clock,
// malformed scripts stopping with status 2, failed commands with status 3, and the start
// refusing a broken pack, an unstorable clock and a window that nobody would see.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "desktop/HostOptions.h"
#include "support/FileSizeLimit.h"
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
    return hostAt(TASSELFIN_HOST_EXECUTABLE, std::move(args), input);
  }

  // Runs the host executable at that path with the arguments; stdin comes from `input`.
  HostRun hostAt(const std::string& executable, std::vector<std::string> args,
                 const std::string& input = "") {
    std::ofstream(dir_ + "stdin.txt", std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = dir_ + "stdin.txt", out = dir_ + "stdout.txt", err = dir_ + "stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), executable);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    HostRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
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

  // A moment of the day all the runs of a test share, far from midnight in every zone.
  static constexpr const char* kDay = "=1800000000";

  // Readies a data folder as a player past the first run finds it: the tutorial skipped (its
  // seed stored by the game's own code), the seeded toy and food taken away again so the yard
  // is bare, today's login bonus taken; then runs the statements given.
  void pastFirstRun(const std::string& data, const std::string& sql = "") {
    std::ofstream(dir_ + "first.txt") << "wait 1.6\nscene\nquit\n";
    const HostRun run = host({"--headless", "--data-dir", data, "--clock", kDay, "--skip-tutorial",
                              "--script", dir_ + "first.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("scene: Main\n"), std::string::npos) << run.out;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/tasselfin.db").c_str(), &db), SQLITE_OK);
    const std::string statements = std::string("DELETE FROM toy; DELETE FROM food_spot; ") +
                                   "INSERT INTO login (login_time) VALUES (" +
                                   std::string(kDay).substr(1) + "); " + sql;
    const int done = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(done, SQLITE_OK) << statements;
  }

  // A headless scripted run at kDay on a folder readied by pastFirstRun.
  HostRun scriptPastFirstRun(const std::string& text, const std::string& data) {
    std::ofstream(dir_ + "session.txt") << text;
    return host(
        {"--headless", "--data-dir", data, "--clock", kDay, "--script", dir_ + "session.txt"});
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

TEST_F(DesktopHostTest, LaunchesAFreshFolderThroughTheSplashIntoTheTutorial) {
  const HostRun run = script(
      "# the launch, the splash's second, its fade through black, the tutorial\n"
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
      "tutorial.png\n"
      "quit\n"
      "shot " +
      dir_ + "never.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string scenes = "scene: Splash\nscene: transition\nscene: Tutorial\n";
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
    SCOPED_TRACE("the tutorial's yard shows the left edge of the background");
    expectNear(shotPixel(dir_ + "tutorial.png", 20, 300), packPixel("background.png", 20, 835));
    expectNear(shotPixel(dir_ + "tutorial.png", 630, 1000), packPixel("background.png", 630, 135));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "never.png")) << "quit ends the run";
  EXPECT_TRUE(std::filesystem::exists(dir_ + "data/tasselfin.db")) << "the database is copied";
}

TEST_F(DesktopHostTest, ADragScrollsAYardOfTwoAreas) {
  // Past the first run (which owns area 1), the test owns area 2 as well.
  pastFirstRun(dir_ + "data", "INSERT INTO area (id, number) VALUES (2, 1);");

  const HostRun run = scriptPastFirstRun(
      "wait 1.6\n"
      "drag 600 300 100 300 0.5\n"
      "shot " +
          dir_ +
          "released.png\n"
          "wait 3\n"
          "shot " +
          dir_ + "glided.png\n",
      dir_ + "data");
  ASSERT_EQ(run.status, 0) << run.err;
  const SurfacePtr background = readPng(std::string(TASSELFIN_PACK_DIR) + "/ui/background.png");
  ASSERT_TRUE(background);
  // The offset at which a row of the shot matches the background, or -1.
  const auto offsetOf = [&background](const SurfacePtr& shot) {
    if (!shot) return -1;
    for (int candidate = 0; candidate <= 640; ++candidate) {
      bool match = true;
      for (int x = 0; x < 640 && match; x += 16) {
        const Pixel a = pixelOf(shot, x, 200), b = pixelOf(background, x + candidate, 200);
        match = std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
      }
      if (match) return candidate;
    }
    return -1;
  };
  // The yard moved with the finger, then glided on at its speed to the far end.
  const int released = offsetOf(readPng(dir_ + "released.png"));
  EXPECT_GE(released, 480) << "a 500-unit drag to the left scrolls the yard about 500 units";
  EXPECT_LE(released, 520);
  EXPECT_EQ(offsetOf(readPng(dir_ + "glided.png")), 640) << "and its glide stops at the end";
}

// The currency icons of the headers and of the gift cells stand where no balance the game
// reaches covers them: with 999999 normal and 99999 golden coins, and gifts of 99999, every icon
// shows the same pixels as with balances of 1.
TEST_F(DesktopHostTest, TheCurrencyIconsStayClearOfTheLongestBalances) {
  struct Region {
    const char* shot;
    const char* what;
    int x0, row0, x1, row1;  // pixels, rows from the top
  };
  const std::array<Region, 8> regions{{
      {"yard", "the yard's normal icon", 176, 24, 206, 56},
      {"yard", "the yard's golden icon", 349, 24, 381, 56},
      {"gifts", "the menu header's normal icon", 176, 24, 206, 56},
      {"gifts", "the menu header's golden icon", 349, 24, 381, 56},
      {"gifts", "a normal gift's icon", 45, 450, 79, 480},
      {"gifts", "a golden gift's icon", 365, 450, 399, 480},
      {"packs", "the coin-pack header's normal icon", 176, 24, 206, 56},
      {"packs", "the coin-pack header's golden icon", 349, 24, 381, 56},
  }};
  const auto play = [this](const std::string& name, const std::string& normal,
                           const std::string& golden) {
    const std::string data = dir_ + name;
    pastFirstRun(data, "UPDATE coin SET number = " + normal +
                           " WHERE id = 1; UPDATE coin SET "
                           "number = " +
                           golden +
                           " WHERE id = 2; INSERT INTO gift (chara_id, "
                           "anime_id, coin_type, number) VALUES (1, 1, 1, " +
                           golden + "), (2, 1, 2, " + golden + ");");
    const HostRun run = scriptPastFirstRun("wait 1.6\nshot " + data +
                                               "-yard.png\n"
                                               "tap 560 159\nwait 0.5\nshot " +
                                               data +
                                               "-gifts.png\n"
                                               "tap 422 1096\nwait 0.5\nshot " +
                                               data + "-packs.png\n",
                                           data);
    EXPECT_EQ(run.status, 0) << run.err;
  };
  play("big", "999999", "99999");
  play("one", "1", "1");
  for (const Region& r : regions) {
    SCOPED_TRACE(r.what);
    const SurfacePtr big = readPng(dir_ + "big-" + r.shot + ".png");
    const SurfacePtr one = readPng(dir_ + "one-" + r.shot + ".png");
    ASSERT_TRUE(big && one);
    int differing = 0;
    int dark = 0;  // the icon's outline: something is drawn there, not a bare plate
    for (int row = r.row0; row < r.row1; ++row) {
      for (int x = r.x0; x < r.x1; ++x) {
        const Pixel a = pixelOf(big, x, row), b = pixelOf(one, x, row);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        if (b.r + b.g + b.b < 300) ++dark;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(dark, 10);
  }
}

// The rows of a shot between the yard's header and its footer, where an empty yard shows
// nothing but its background.
constexpr int kYardTopRow = 90;
constexpr int kYardBottomRow = 900;

// Pixels of a 640 x 1136 shot, between the header and the footer, that differ by more than 2 in
// a channel from the background's columns offset to offset + 639, counted up to `limit`; -1
// when either picture is missing.
int pixelsOffTheCrop(const SurfacePtr& shot, const SurfacePtr& background, int offset,
                     int limit = std::numeric_limits<int>::max()) {
  if (!shot || !background || shot->w != 640 || shot->h != 1136) return -1;
  int off = 0;
  for (int row = kYardTopRow; row < kYardBottomRow && off < limit; ++row) {
    for (int x = 0; x < shot->w && off < limit; ++x) {
      const Pixel a = pixelOf(shot, x, row), b = pixelOf(background, x + offset, row);
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++off;
    }
  }
  return off;
}

TEST_F(DesktopHostTest, TheYardShowsItsBackgroundExactlyAtEveryScroll) {
  // The software renderer once sampled the off-screen part of the picture wrongly and, with
  // three areas dragged to the right end, crashed.
  const SurfacePtr background = readPng(std::string(TASSELFIN_PACK_DIR) + "/ui/background.png");
  ASSERT_TRUE(background);
  for (int areas = 1; areas <= 3; ++areas) {
    SCOPED_TRACE(std::to_string(areas) + " areas");
    const std::string data = dir_ + "data" + std::to_string(areas);
    const std::string session = dir_ + "session.txt";
    std::string owned;
    for (int id = 2; id <= areas; ++id) {
      owned += "INSERT INTO area VALUES (" + std::to_string(id) + ",1);";
    }
    pastFirstRun(data, owned);

    const int end = 640 * (areas - 1);
    std::ofstream(session) << "wait 1.6\nshot " << dir_ << "start.png\n"
                           << "drag 620 500 " << 620 - end / 2 << " 500 1\nwait 0.5\n"
                           << "shot " << dir_ << "middle.png\n"
                           << "drag 620 500 20 500 1\nwait 0.5\ndrag 620 500 -60 500 1\n"
                           << "wait 0.5\nshot " << dir_ << "end.png\n";
    const HostRun run =
        host({"--headless", "--data-dir", data, "--clock", kDay, "--script", session});
    ASSERT_EQ(run.status, 0) << run.err;

    const SurfacePtr middle = readPng(dir_ + "middle.png");
    ASSERT_TRUE(middle);
    // The drag's own inertia decides where the middle lands: the crop it matches (a crop is
    // dropped at its first pixel off).
    int offset = -1;
    for (int candidate = 0; candidate <= end && offset < 0; ++candidate) {
      if (std::abs(pixelOf(middle, 320, 200).r - pixelOf(background, 320 + candidate, 200).r) <=
              2 &&
          pixelsOffTheCrop(middle, background, candidate, 1) == 0) {
        offset = candidate;
      }
    }
    EXPECT_NEAR(offset, end / 2, 40 + end / 8) << "the middle shot matches no crop near the middle";
    EXPECT_EQ(pixelsOffTheCrop(readPng(dir_ + "start.png"), background, 0), 0) << "start";
    EXPECT_EQ(pixelsOffTheCrop(readPng(dir_ + "end.png"), background, end), 0) << "end";
  }
}

TEST_F(DesktopHostTest, ForegroundOnTheYardRoutesThroughTheSplashAgain) {
  pastFirstRun(dir_ + "data");
  const HostRun run = scriptPastFirstRun(
      "wait 1.6\n"
      "background\n"
      "foreground\n"
      "wait 0.1\n"
      "scene\n"
      "wait 1.5\n"
      "scene\n",
      dir_ + "data");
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

// TZ for the host processes started while it lives; the test's own zone comes back after.
class HostTimeZone {
 public:
  explicit HostTimeZone(const char* tz) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~HostTimeZone() {
    if (before_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", before_.c_str(), 1);
    }
    tzset();
  }
  HostTimeZone(const HostTimeZone&) = delete;
  HostTimeZone& operator=(const HostTimeZone&) = delete;

 private:
  std::string before_;
};

// The "scene: ..." lines of a run's output, in order.
std::vector<std::string> sceneLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while ((at = out.find("scene: ", at)) != std::string::npos) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at + 7, end - at - 7));
    at = end;
  }
  return lines;
}

TEST_F(DesktopHostTest, TheClockSetToANewLocalDayOpensTheLoginBonusAtTheNextRouting) {
  // A first run makes the database copy; the test then stands in for a finished first run: the
  // coin rows and the stored flag.
  ASSERT_EQ(script("quit\n").status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ + "data/tasselfin.db").c_str(), &db), SQLITE_OK);
  const int seeded = sqlite3_exec(db, "INSERT INTO coin (id, number) VALUES (1, 200), (2, 0);",
                                  nullptr, nullptr, nullptr);
  ASSERT_EQ(seeded, SQLITE_OK);
  std::ofstream(dir_ + "data/settings.kv", std::ios::binary)
      << "tasselfin-kv 1\nb\tTutorialCompleteFlag\t1\nend\n";

  // 23:58:30, 23:59:30 and 00:01 of 9 and 10 May 2026 in Tokyo.
  const HostTimeZone zone("JST-9");
  const long long start = 1778338710, lateSameDay = 1778338770, nextDay = 1778338860;
  // The close button of the board stands at (320, 0.37 H).
  std::ofstream(dir_ + "session.txt")
      << "wait 1.6\nscene\nshot " << dir_ << "first.png\ntap 320 420\nwait 0.1\nscene\n"
      << "clock =" << lateSameDay << "\nbackground\nforeground\nwait 1.6\nscene\n"
      << "clock =" << nextDay << "\nbackground\nforeground\nwait 1.6\nscene\nshot " << dir_
      << "next.png\ntap 320 420\nwait 0.1\nscene\n";
  const HostRun run = host({"--headless", "--data-dir", dir_ + "data", "--clock",
                            "=" + std::to_string(start), "--script", dir_ + "session.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sceneLines(run.out),
            (std::vector<std::string>{"LoginEvent", "Main", "Main", "LoginEvent", "Main"}))
      << run.out;

  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(
                db,
                "SELECT (SELECT COUNT(*) FROM login), (SELECT MAX(login_time) FROM login), "
                "(SELECT number FROM coin WHERE id = 1), (SELECT number FROM coin WHERE id = 2);",
                -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(statement, 0), 1) << "one login row, updated";
  // The headless clock runs on with the frames: the bonus came a second or two after 00:01.
  EXPECT_GE(sqlite3_column_int64(statement, 1), nextDay);
  EXPECT_LE(sqlite3_column_int64(statement, 1), nextDay + 5);
  const long long normal = sqlite3_column_int64(statement, 2);
  const long long golden = sqlite3_column_int64(statement, 3);
  EXPECT_TRUE(normal > 200 || golden > 0) << normal << " and " << golden << " after two bonuses";
  sqlite3_finalize(statement);
  sqlite3_close(db);

  for (const char* shot : {"first.png", "next.png"}) {
    SCOPED_TRACE(shot);
    // Inside the board, between its text and its close button.
    expectNear(shotPixel(dir_ + shot, 150, 490), packPixel("loginbord.png", 110, 360));
  }
}

// The README's walk through the tutorial on the shipped pack: each step's live element, the
// timed steps waited for, the last board's tap.
const char* const kTutorialWalk =
    "wait 1.6\n"
    "tap 240 159\n"  // the shop in the footer
    "tap 320 863\n"  // the toys
    "tap 570 833\n"  // buy the box
    "tap 192 420\n"  // yes
    "tap 320 420\n"  // close
    "tap 570 833\n"  // place it
    "tap 150 316\n"  // on spot 1
    "wait 1.1\n"
    "tap 380 380\n"  // the food spot
    "tap 570 833\n"  // place the kibble
    "tap 192 420\n"  // yes
    "wait 1.1\n"
    "tap 320 738\n"  // board 6
    "tap 320 738\n"  // board 7, then the white flash
    "wait 4.1\n"
    "tap 320 738\n"  // board 8
    "wait 0.5\n"
    "scene\n";

// The rows a finished tutorial leaves in the data folder's database, for the runs below.
std::vector<std::string> seededRows(const std::string& dbPath) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) return rows;
  sqlite3_stmt* statement = nullptr;
  const char* sql =
      "SELECT 'toy ' || id || ' ' || number || ' ' || spot_id || ' ' || (chara_id > 0) || ' ' || "
      "(anime_id > 0) || ' ' || (disappearance_time > appearance_time) FROM toy "
      "UNION ALL SELECT 'chara ' || photo_id || ' ' || treasure_flag || ' ' || stay_time FROM "
      "chara "
      "UNION ALL SELECT 'favorite ' || toy_id FROM favorite "
      "UNION ALL SELECT 'food ' || food_id FROM food_spot "
      "UNION ALL SELECT 'area ' || id FROM area "
      "UNION ALL SELECT 'coin ' || id || ' ' || number FROM coin;";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

const std::vector<std::string> kSeed = {"toy 1 1 1 1 1 1", "chara 0 0 0", "favorite 1", "food 1",
                                        "area 1",          "coin 1 100",  "coin 2 0"};

TEST_F(DesktopHostTest, AScriptThatTapsThroughTheTutorialEndsInTheSeededYard) {
  const HostRun run = script(std::string(kTutorialWalk) + "shot " + dir_ + "yard.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sceneLines(run.out), (std::vector<std::string>{"Main"})) << run.out;
  EXPECT_EQ(seededRows(dir_ + "data/tasselfin.db"), kSeed);
  EXPECT_NE(temp_.read("data/settings.kv").find("b\tTutorialCompleteFlag\t1\n"), std::string::npos);
}

TEST_F(DesktopHostTest, TheSkipTutorialOptionStartsAFreshFolderInTheYardWithTheSameSeed) {
  std::ofstream(dir_ + "session.txt") << "wait 1.6\nscene\n";
  HostRun run = host({"--headless", "--data-dir", dir_ + "data", "--skip-tutorial", "--script",
                      dir_ + "session.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sceneLines(run.out), (std::vector<std::string>{"Main"})) << run.out;
  EXPECT_EQ(seededRows(dir_ + "data/tasselfin.db"), kSeed);
  EXPECT_NE(temp_.read("data/settings.kv").find("b\tTutorialCompleteFlag\t1\n"), std::string::npos);

  // Without the option, a fresh folder starts in the tutorial; the finished one goes on to the
  // day's bonus and stores nothing twice.
  run = script("wait 1.6\nscene\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sceneLines(run.out), (std::vector<std::string>{"LoginEvent"})) << run.out;
  EXPECT_EQ(seededRows(dir_ + "data/tasselfin.db").size(), kSeed.size());
  std::ofstream(dir_ + "fresh.txt") << "wait 1.6\nscene\n";
  run = host({"--headless", "--data-dir", dir_ + "fresh", "--script", dir_ + "fresh.txt"});
  EXPECT_EQ(sceneLines(run.out), (std::vector<std::string>{"Tutorial"})) << run.out;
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

TEST_F(DesktopHostTest, AFailedCommandEndsTheRunWithStatus3) {
  const std::string latest = std::to_string(desktop::HostOptions::kLatestClock);
  struct Case {
    const char* name;
    std::string line;
    const char* reason;
  };
  const std::array<Case, 4> kCases{{
      {"a shot to a folder that does not exist", "shot " + dir_ + "missing/shot.png",
       "cannot write "},
      {"a shift past the latest time", "clock =" + latest + "\nclock +1",
       "clock +1 moves the clock outside the times the game can store"},
      {"a shift before 1970", "clock =10\nclock -11",
       "clock -11 moves the clock outside the times the game can store"},
      {"a wait that runs the clock past the latest time", "clock =" + latest + "\nwait 2",
       "would run the clock past the times the game can store"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const HostRun run = script("wait 0.1\n" + c.line + "\nscene\n");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(dir_ + "session.txt:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("scene:"), std::string::npos) << "nothing runs after it";
    EXPECT_TRUE(isReminderBlock(run.out, kLaunchCancels.size()))
        << "the run still ends through the background:\n"
        << run.out;
  }
}

TEST_F(DesktopHostTest, AShotTheDiskCannotHoldLeavesNoFileAndEndsWithStatus3) {
  HostRun run;
  {
    // Room for the database copy (53 kB) but not for a shot of the splash (85 kB): the host
    // inherits the limit.
    engine::testing::FileSizeLimit full(70000);
    ASSERT_TRUE(full.active());
    run = script("wait 0.1\nshot " + dir_ + "shot.png\nscene\n");
  }
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("cannot write " + dir_ + "shot.png"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "shot.png")) << "no empty or cut picture";
  EXPECT_FALSE(std::filesystem::exists(dir_ + "shot.png.tmp"));
  EXPECT_EQ(run.out.find("scene:"), std::string::npos) << "nothing runs after it";
}

TEST_F(DesktopHostTest, TheDataFolderAndItsFilesAreTheOwnersAloneWhateverTheUmask) {
  const mode_t before = ::umask(0);
  const HostRun run = script("wait 1.6\nscene\n");
  ::umask(before);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string data = dir_ + "data";
  struct stat info {};
  ASSERT_EQ(::stat(data.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    names.push_back(name);
    SCOPED_TRACE(name);
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, entry.is_directory() ? 0700u : 0600u);
  }
  for (const char* kept : {"settings.kv", "tasselfin.db"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
  }
}

TEST_F(DesktopHostTest, AClockShiftOutsideWhatTheGameCanStoreStopsTheStart) {
  // Today plus more than the seconds left before the latest time the game can store.
  const HostRun run =
      host({"--headless", "--data-dir", dir_ + "data", "--clock", "+2000000000", "--script", "-"},
           "scene\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--clock +2000000000 leaves the times the game can store"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.out.empty()) << "the library never launched: " << run.out;
}

TEST_F(DesktopHostTest, AMissingOrIncompletePackStopsTheStartNamingTheFolder) {
  // A copy of the pack's files that the start reads, each case then breaking one thing.
  const std::string pack = std::string(TASSELFIN_PACK_DIR) + "/";
  struct Case {
    const char* name;
    const char* remove;    // a file of the copy removed, or null
    const char* truncate;  // a file of the copy emptied, or null
    const char* reason;
  };
  constexpr std::array<Case, 5> kCases{{
      {"a folder that does not exist", nullptr, nullptr, "the folder does not exist"},
      {"an empty folder", "", nullptr, "db/tasselfin.db is missing"},
      {"no splash picture", "ui/bg_splash.png", nullptr, "ui/bg_splash.png is missing"},
      {"a master missing", "csv/push.csv", nullptr, "csv/push.csv is missing"},
      {"an empty database asset", nullptr, "db/tasselfin.db",
       "db/tasselfin.db is missing or empty"},
  }};
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    const std::string assets = dir_ + "pack" + std::to_string(i) + "/";
    if (c.remove != nullptr && *c.remove == '\0') {
      std::filesystem::create_directories(assets);
    } else if (c.remove != nullptr || c.truncate != nullptr) {
      for (const char* folder : {"db", "csv", "ui"}) {
        std::filesystem::create_directories(assets + folder);
        std::filesystem::copy(pack + folder, assets + folder,
                              std::filesystem::copy_options::recursive);
      }
      if (c.remove != nullptr) std::filesystem::remove(assets + c.remove);
      if (c.truncate != nullptr) std::ofstream(assets + c.truncate, std::ios::trunc);
    }
    const HostRun run =
        host({"--headless", "--data-dir", dir_ + "data", "--assets", assets, "--script", "-"},
             "scene\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(assets), std::string::npos) << "names the folder: " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << "the library never launched: " << run.out;
  }
}

TEST_F(DesktopHostTest, AWindowOnADriverThatShowsNothingIsRefused) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    // The host inherits this process's environment; the suite's own driver is put back after.
    const char* suite = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = suite != nullptr ? suite : "";
    ::setenv("SDL_VIDEODRIVER", driver, 1);
    const HostRun run = host({"--data-dir", dir_ + "data"});
    if (suite != nullptr) {
      ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("\"") + driver + "\" video driver shows no window"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(DesktopHostTest, TheLogLevelVariableHidesTheLinesBelowIt) {
  // The load line is the library's Debug line, first of the run; the session ends at once.
  const std::string kLoadLine = "DEBUG: main: libraryInit\n";
  struct Case {
    const char* level;  // null: the variable unset
    int status;
    bool loadLineShown;
  };
  const std::array<Case, 5> kCases{{{nullptr, 0, true},
                                    {"debug", 0, true},
                                    {"info", 0, false},
                                    {"error", 0, false},
                                    {"loud", 2, false}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.level ? c.level : "unset");
    // The host inherits this process's environment, which has no such variable of its own.
    if (c.level) ::setenv("TASSELFIN_LOG_LEVEL", c.level, 1);
    const HostRun run = script("scene\n");
    ::unsetenv("TASSELFIN_LOG_LEVEL");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.find(kLoadLine) != std::string::npos, c.loadLineShown) << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("TASSELFIN_LOG_LEVEL=loud"), std::string::npos) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    } else {
      EXPECT_NE(run.out.find("scene: "), std::string::npos) << run.out;
    }
  }
}

// Every row of every table, in a fixed order, as text: what two runs are compared by.
std::string databaseText(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "";
  }
  std::vector<std::string> tables;
  std::string text;
  auto rows = [&](const std::string& query, auto&& each) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      text += "cannot read: " + query + "\n";
    }
    while (statement && sqlite3_step(statement) == SQLITE_ROW) each(statement);
    sqlite3_finalize(statement);
  };
  rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;", [&](sqlite3_stmt* s) {
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  });
  for (const std::string& table : tables) {
    text += table + ":\n";
    rows("SELECT * FROM " + table + " ORDER BY rowid;", [&](sqlite3_stmt* s) {
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char* value = sqlite3_column_text(s, i);
        text += value ? reinterpret_cast<const char*>(value) : "NULL";
        text += i + 1 < sqlite3_column_count(s) ? "|" : "\n";
      }
    });
  }
  sqlite3_close(db);
  return text;
}

TEST_F(DesktopHostTest, TheSameSeedAndClockReplayTheSameSession) {
  // The host activity keeps its notifications on the real clock (it shows them in real time), so
  // its file is no part of the game's replay; the host lines give their delays.
  // A yard after its tutorial (the box on its spot, an empty food spot, coins), then days of
  // login bonuses and a visit with its gift: the draws of the bonuses, of the visiting cat, of
  // its stay and of its gift all come from the random source.
  std::ofstream(dir_ + "session.txt")
      << "wait 1.6\ntap 320 420\nwait 0.5\ntap 380 390\nwait 0.5\ntap 553 834\nwait 0.5\n"
         "tap 192 420\nwait 0.5\nclock +40\nwait 4.5\nscene\nclock +1800\nbackground\n"
         "foreground\nwait 1.6\nscene\n"
      << "clock +86400\nbackground\nforeground\nwait 1.6\nscene\ntap 320 420\nwait 0.5\n"
         "clock +86400\nbackground\nforeground\nwait 1.6\nscene\ntap 320 420\nwait 0.5\n"
         "scene\n";
  struct Session {
    HostRun run;
    std::string database;
    std::string settings;
  };
  int number = 0;
  auto session = [&](const std::string& seed) {
    const std::string data = dir_ + "data" + std::to_string(++number) + "/";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(std::string(TASSELFIN_PACK_DIR) + "/db/tasselfin.db",
                               data + "tasselfin.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((data + "tasselfin.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO area (id, number) VALUES (1, 1);"
                           "INSERT INTO toy (id, number, spot_id) VALUES (1, 1, 1);"
                           "INSERT INTO food_spot (food_id, expiration_time) VALUES (0, 0);"
                           "INSERT INTO coin (id, number) VALUES (1, 200), (2, 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::ofstream(data + "settings.kv", std::ios::binary)
        << "tasselfin-kv 1\nb\tTutorialCompleteFlag\t1\nend\n";
    Session s;
    s.run = host({"--headless", "--data-dir", data, "--clock", "=1800000000", "--seed", seed,
                  "--script", dir_ + "session.txt"});
    s.database = databaseText(data + "tasselfin.db");
    s.settings = temp_.read("data" + std::to_string(number) + "/settings.kv");
    return s;
  };

  const Session first = session("7");
  ASSERT_EQ(first.run.status, 0) << first.run.err;
  EXPECT_EQ(sceneLines(first.run.out),
            (std::vector<std::string>{"Main", "Main", "LoginEvent", "LoginEvent", "Main"}))
      << first.run.out;
  EXPECT_NE(first.database.find("gift:\n1|"), std::string::npos) << first.database;
  const Session again = session("7");
  ASSERT_EQ(again.run.status, 0) << again.run.err;
  EXPECT_EQ(again.run.out, first.run.out);
  EXPECT_EQ(again.database, first.database);
  EXPECT_EQ(again.settings, first.settings);

  // Other seeds draw otherwise somewhere along the way.
  bool differs = false;
  for (const char* seed : {"8", "9"}) {
    const Session other = session(seed);
    ASSERT_EQ(other.run.status, 0) << other.run.err;
    differs = differs || other.database != first.database || other.run.out != first.run.out;
  }
  EXPECT_TRUE(differs) << first.database;
}

TEST_F(DesktopHostTest, TheAdHostOptionFillsTheLibrarysHouseAdSettingForThisRunOnly) {
  std::ofstream(dir_ + "session.txt") << "wait 1.5\nquit\n";
  HostRun run = host({"--headless", "--data-dir", dir_ + "data", "--script", dir_ + "session.txt",
                      "--ad-host", "127.0.0.1:8123"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(temp_.read("data/settings.kv").find("s\tHouseAdHost\t127.0.0.1:8123\n"),
            std::string::npos)
      << temp_.read("data/settings.kv");

  // A later run without the option is back on the library's own server.
  run = script("wait 1.5\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(temp_.read("data/settings.kv").find("s\tHouseAdHost\t\n"), std::string::npos)
      << temp_.read("data/settings.kv");
}

TEST_F(DesktopHostTest, BadOptionsExitWithStatus2AtOnceInOneLineAndAPointerToTheHelp) {
  const std::array<std::vector<std::string>, 11> kArgs{{
      {"--window", "wide"},
      {"--seed", "-1"},
      {"--clock", "tomorrow"},
      {"--clock", "=9223372036854775807"},
      {"--frobnicate"},
      {"--script"},
      {"--ad-host", "host/path"},
      {"--ad-host", "h:99999"},
      {"--data-dir", ""},
      // Neither is read: a folder would throw from the stream, the device would never end.
      {"--headless", "--script", dir_},
      {"--headless", "--script", "/dev/zero"},
  }};
  for (const auto& args : kArgs) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const HostRun run = host(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("tasselfin: ", 0), 0u) << run.err;
    const auto firstLineEnd = run.err.find('\n');
    EXPECT_EQ(run.err.substr(firstLineEnd + 1), "Try 'tasselfin --help'.\n") << run.err;
    EXPECT_EQ(run.out, "") << "nothing has run";
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "data"));
}

TEST_F(DesktopHostTest, VersionAndHelpPrintAndExitWithoutStarting) {
  HostRun run = host({"--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, desktop::HostOptions::versionText() + "\n");
  EXPECT_EQ(run.err, "");

  run = host({"--data-dir=" + dir_ + "data", "--help"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, desktop::HostOptions::helpText());
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "data")) << "the help starts nothing";
}

TEST_F(DesktopHostTest, TheGnuFormsOfTheOptionsRunASession) {
  std::ofstream(dir_ + "session.txt") << "wait 1.6\nscene\nquit\n";
  const HostRun run = host({"--headless", "--data-dir=" + dir_ + "data", "--clock=+5",
                            "--script=" + dir_ + "session.txt", "--skip-tut", "--"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("scene: Main"), std::string::npos) << run.out;
}

// The colour command reads the frame the shot would write: the same average of the same
// 7 x 7 square, and a point outside the picture fails the command.
TEST_F(DesktopHostTest, TheColourCommandPrintsTheShotsColourAroundAPoint) {
  const HostRun run =
      script("wait 1.6\nshot " + dir_ + "frame.png\ncolour 320 590\ncolour 3 1133\ncolour 641 5\n");
  ASSERT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("session.txt:5: colour: the point is outside the picture"),
            std::string::npos)
      << run.err;
  const engine::SurfacePtr shot = engine::testing::readPng(dir_ + "frame.png");
  ASSERT_TRUE(shot);
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{320, 590}, Case{3, 1133}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    int total[3] = {0, 0, 0};
    for (int row = 1136 - c.y - 3; row <= 1136 - c.y + 3; ++row) {
      for (int column = c.x - 3; column <= c.x + 3; ++column) {
        const engine::Color4B p = engine::testing::readPixel(shot.get(), column, row);
        total[0] += p.r;
        total[1] += p.g;
        total[2] += p.b;
      }
    }
    char expected[64] = {};
    std::snprintf(expected, sizeof expected, "colour %d %d: #%02x%02x%02x\n", c.x, c.y,
                  total[0] / 49, total[1] / 49, total[2] / 49);
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << run.out;
  }
}

// The VM is capped to a small heap, unless the user sizes it through the variables the VM
// reads: JAVA_TOOL_OPTIONS (before the host's options) and _JAVA_OPTIONS (after them).
TEST_F(DesktopHostTest, TheJavaHeapIsCappedUnlessTheUserSizesIt) {
  struct Case {
    const char* variable;
    const char* value;
    const char* heap;
  };
  const std::array<Case, 3> kCases{{
      {"JAVA_TOOL_OPTIONS", "-Xlog:gc+init", "Heap Max Capacity: 32M"},
      {"JAVA_TOOL_OPTIONS", "-Xmx48m -Xlog:gc+init", "Heap Max Capacity: 48M"},
      {"_JAVA_OPTIONS", "-Xmx40m -Xlog:gc+init", "Heap Max Capacity: 40M"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    ::setenv(c.variable, c.value, 1);
    const HostRun run = script("wait 0.1\nquit\n");
    ::unsetenv(c.variable);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE((run.out + run.err).find(c.heap), std::string::npos) << run.out << run.err;
  }
}

// A host whose jar is missing, or holds no host activity, would run with every host call
// skipped: the start stops instead.
TEST_F(DesktopHostTest, AMissingHostJarOrHostClassStopsTheStart) {
  // A copy of the host looks for its jar beside itself first.
  const std::string copy = dir_ + "bin/tasselfin";
  std::filesystem::create_directories(dir_ + "bin");
  std::filesystem::copy_file(TASSELFIN_HOST_EXECUTABLE, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  std::ofstream(dir_ + "session.txt") << "wait 0.1\nquit\n";
  const std::vector<std::string> args{"--headless", "--data-dir", dir_ + "data", "--script",
                                      dir_ + "session.txt"};
  struct Case {
    const char* what;
    void (*make)(const std::string& jar);
    const char* message;
  };
  const std::array<Case, 2> kCases{{
      {"a folder where the jar should be",
       [](const std::string& jar) { std::filesystem::create_directory(jar); },
       "tasselfin: no host jar at "},
      {"a jar without the host activity",
       [](const std::string& jar) {
         std::filesystem::remove(jar);
         // An archive of no entries: its end record alone.
         std::ofstream(jar, std::ios::binary)
             << std::string("PK\x05\x06", 4) << std::string(18, '\0');
       },
       "holds no class org/tasselfin/host/HostActivity"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.make(dir_ + "bin/tasselfin-host.jar");
    const HostRun run = hostAt(copy, args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("scene:"), std::string::npos) << run.out;
  }
}

}  // namespace

namespace {

// The yard's coin-plus, then the sack of 33 golden bonito on the purchase screen.
constexpr const char* kBuySack =
    "wait 1.6\ntap 422 1096\nwait 0.5\nscene\ntap 553 666\nwait 2\nquit\n";

// What the game stored and what the store still holds after a run.
struct Ledger {
  long long golden = -1;
  long long credited = -1;
  bool storeFileThere = false;
  std::size_t unfinished = 0;
};

Ledger ledgerOf(const std::string& data, const std::string& storeFolder) {
  Ledger ledger;
  engine::testing::SqliteDb db = engine::testing::openSqlite(data + "/tasselfin.db");
  if (db) {
    const auto golden =
        engine::testing::integerRows(db.get(), "SELECT number FROM coin WHERE id = 2;");
    if (!golden.empty()) ledger.golden = golden[0][0];
    const auto credited =
        engine::testing::integerRows(db.get(), "SELECT COUNT(*) FROM store_transaction;");
    ledger.credited = credited.empty() ? 0 : credited[0][0];
  }
  std::ifstream file(storeFolder + "/transactions");
  ledger.storeFileThere = static_cast<bool>(file);
  std::string line;
  while (std::getline(file, line)) ledger.unfinished += line.rfind("standin.", 0) == 0;
  return ledger;
}

}  // namespace

TEST_F(DesktopHostTest, ABoughtPackWaitsInTheStoresFolderUntilItsCreditIsStoredOnce) {
  const std::string data = dir_ + "data";
  pastFirstRun(data);
  const std::string beside = data + ".store";

  // Bought and credited: the store's folder beside the data folder is left with nothing.
  HostRun run = scriptPastFirstRun(kBuySack, data);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("scene: Purchase\n"), std::string::npos) << run.out;
  Ledger ledger = ledgerOf(data, beside);
  EXPECT_EQ(ledger.golden, 33);
  EXPECT_EQ(ledger.credited, 1);
  EXPECT_TRUE(ledger.storeFileThere);
  EXPECT_EQ(ledger.unfinished, 0u);

  // The database refuses every write through the whole run: the pack is not lost but waits
  // in the store's folder (here the one --store-dir names).
  const std::string elsewhere = dir_ + "elsewhere";
  {
    engine::testing::SqliteDb holder = engine::testing::openSqlite(data + "/tasselfin.db");
    ASSERT_TRUE(holder);
    ASSERT_TRUE(engine::testing::execSql(holder.get(), "BEGIN EXCLUSIVE;"));
    std::ofstream(dir_ + "session.txt") << kBuySack;
    run = host({"--headless", "--data-dir", data, "--store-dir", elsewhere, "--clock", kDay,
                "--script", dir_ + "session.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  ledger = ledgerOf(data, elsewhere);
  EXPECT_EQ(ledger.golden, 33);
  EXPECT_EQ(ledger.unfinished, 1u);
  EXPECT_EQ(ledgerOf(data, beside).unfinished, 0u) << "the default folder was not used";

  // The next launch with a working database credits it, exactly once; later ones do nothing.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    std::ofstream(dir_ + "session.txt") << "wait 1.6\nquit\n";
    run = host({"--headless", "--data-dir", data, "--store-dir", elsewhere, "--clock", kDay,
                "--script", dir_ + "session.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    ledger = ledgerOf(data, elsewhere);
    EXPECT_EQ(ledger.golden, 66);
    EXPECT_EQ(ledger.credited, 2);
    EXPECT_EQ(ledger.unfinished, 0u);
  }
}

// The desktop's platform: web pages go to the opener program as one argument of a directly
// started process, the data folder follows the desktop convention, and the settings files that
// earlier versions wrote there still read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "desktop/DesktopPlatform.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

using desktop::DesktopPlatform;

// A stand-in opener that writes its argument count and arguments to a file.
std::string writeRecordingOpener(const engine::testing::TempDir& dir) {
  const std::string script = dir.path() + "opener";
  dir.write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir.path() +
                          "args.tmp\"\nmv \"" + dir.path() + "args.tmp\" \"" + dir.path() +
                          "args\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// Bounded wait for the opener process, which runs on its own, to finish writing.
std::string waitForFile(const engine::testing::TempDir& dir, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream probe(dir.file(name));
    if (probe.good()) return dir.read(name);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// Sets or clears an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopPlatform, HandsTheUrlToTheOpenerAsOneArgumentWithoutAShell) {
  engine::testing::TempDir dir;
  DesktopPlatform platform(writeRecordingOpener(dir));
  const std::string url = "http://ads.example/a page.html?x=1;touch $HOME/pwned&y=`id`";
  ASSERT_TRUE(platform.openWebPage(url));
  EXPECT_EQ(waitForFile(dir, "args"), "1\n" + url + "\n");
}

TEST(DesktopPlatform, WithoutAnOpenerNothingStarts) {
  EXPECT_FALSE(DesktopPlatform("no-such-opener-program").openWebPage("https://store.example/"));
  EXPECT_FALSE(DesktopPlatform("").openWebPage("https://store.example/")) << "headless";
}

TEST(DesktopPlatform, TheDataFolderFollowsTheDesktopConvention) {
  struct Case {
    const char* name;
    std::optional<std::string> dataHome, home;
    std::string expected;
  };
  const std::array<Case, 4> cases{{
      {"data home set", "/srv/share", "/home/cat", "/srv/share/tasselfin/"},
      {"relative data home ignored", "share", "/home/cat", "/home/cat/.local/share/tasselfin/"},
      {"home only", std::nullopt, "/home/cat/", "/home/cat/.local/share/tasselfin/"},
      {"neither", std::nullopt, std::nullopt, "/tmp/tasselfin/"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DesktopPlatform().dataFolder(), c.expected);
  }
  EXPECT_EQ(DesktopPlatform().applicationName(), "tasselfin");
}

TEST(DesktopPlatform, SettingsWrittenByEarlierVersionsStillRead) {
  engine::testing::TempDir dir;
  ASSERT_TRUE(dir.write("settings.kv", "tasselfin-kv 1\ni\tAppLaunchCount\t4\nend\n"));
  DesktopPlatform platform;
  engine::Platform::install(&platform);
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.setFilePath(dir.file("settings.kv"));
  EXPECT_EQ(store.getInt("AppLaunchCount"), 4);
  store.setInt("AppLaunchCount", 5);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(dir.read("settings.kv"), "tasselfin-kv 1\ni\tAppLaunchCount\t5\nend\n");
  engine::Platform::install(nullptr);
}

}  // namespace

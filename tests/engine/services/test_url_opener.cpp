// The URL opener: it records every URL, starts the opener program with the URL as one
// argument (no shell in between), and refuses anything that is not a web address.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/services/UrlOpener.h"
#include "support/TempDir.h"

namespace {

using engine::UrlOpener;

// A stand-in opener that writes its argument count and arguments to a file.
std::string writeRecordingOpener(const engine::testing::TempDir& dir) {
  const std::string script = dir.path() + "opener";
  dir.write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir.path() +
                          "args.tmp\"\nmv \"" + dir.path() + "args.tmp\" \"" + dir.path() +
                          "args\"\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// Bounded wait for the opener process to finish writing.
std::string waitForFile(const engine::testing::TempDir& dir, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream probe(dir.file(name));
    if (probe.good()) return dir.read(name);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(UrlOpener, HandsTheUrlOverAsOneArgumentWithoutAShell) {
  UrlOpener::clearRecord();
  engine::testing::TempDir dir;
  UrlOpener::setProgram(writeRecordingOpener(dir));
  const std::string url = "http://ads.example/a page.html?x=1;touch $HOME/pwned&y=`id`";
  ASSERT_TRUE(UrlOpener::openURL(url));
  EXPECT_EQ(waitForFile(dir, "args"), "1\n" + url + "\n");
  EXPECT_EQ(UrlOpener::openedURLs(), std::vector<std::string>{url});
}

TEST(UrlOpener, RecordsButDoesNotOpenWhatIsNotAWebAddress) {
  UrlOpener::clearRecord();
  engine::testing::TempDir dir;
  UrlOpener::setProgram(writeRecordingOpener(dir));
  const std::array<const char*, 4> kRefused{"file:///etc/passwd", "--help", "/usr/bin/id",
                                            "javascript:alert(1)"};
  for (const char* url : kRefused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(UrlOpener::openURL(url));
  }
  EXPECT_EQ(UrlOpener::openedURLs().size(), kRefused.size());
  EXPECT_FALSE(std::ifstream(dir.path() + "args").good()) << "the opener never started";
}

TEST(UrlOpener, WithoutLaunchingOrWithoutAnOpenerItOnlyRecords) {
  UrlOpener::clearRecord();
  UrlOpener::setLaunchEnabled(false);
  EXPECT_FALSE(UrlOpener::openURL("https://store.example/app"));
  UrlOpener::setLaunchEnabled(true);
  UrlOpener::setProgram("no-such-opener-program");
  EXPECT_FALSE(UrlOpener::openURL("https://store.example/other"));
  EXPECT_EQ(UrlOpener::openedURLs(),
            (std::vector<std::string>{"https://store.example/app", "https://store.example/other"}));
  UrlOpener::clearRecord();
  EXPECT_TRUE(UrlOpener::openedURLs().empty());
}

}  // namespace

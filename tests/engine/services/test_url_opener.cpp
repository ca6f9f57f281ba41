// The URL opener: it records every URL, hands web addresses (and nothing else) to the host's
// platform, and says whether the platform could open them.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/services/CallRecord.h"
#include "engine/services/UrlOpener.h"

namespace {

using engine::UrlOpener;

// A platform that keeps what it was asked to open and answers as told.
class RecordingPlatform final : public engine::Platform {
 public:
  std::string applicationName() const override { return "probe"; }
  std::string dataFolder() const override { return {}; }
  // Notes the URL before answering, so asked also holds those the platform then says it could not
  // open.
  bool openWebPage(const std::string& url) override {
    asked.push_back(url);
    return opens;
  }
  std::vector<std::string> asked;
  bool opens = true;
};

// The opener keeps its record and its launch switch in static state, so both are reset before and
// after each test.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::install(&platform);
    UrlOpener::setLaunchEnabled(true);
    UrlOpener::clearRecord();
  }
  void TearDown() override {
    // The opener's platform is only a pointer to a member of this fixture, so it is taken out
    // before that member is destroyed.
    engine::Platform::install(nullptr);
    UrlOpener::setLaunchEnabled(true);
    UrlOpener::clearRecord();
  }
  RecordingPlatform platform;
};

TEST_F(UrlOpenerTest, AWebAddressGoesToThePlatformAsItStands) {
  // Spaces, a semicolon, a variable and backticks would be split or expanded by a shell. The
  // comparisons below demand the same characters in the platform's list and in the record.
  const std::string url = "http://ads.example/a page.html?x=1;touch $HOME/pwned&y=`id`";
  EXPECT_TRUE(UrlOpener::openURL(url));
  EXPECT_EQ(platform.asked, std::vector<std::string>{url});
  EXPECT_EQ(UrlOpener::openedURLs(), std::vector<std::string>{url});
  platform.opens = false;
  EXPECT_FALSE(UrlOpener::openURL("https://store.example/app")) << "the platform's answer";
}

TEST_F(UrlOpenerTest, RecordsButDoesNotHandOverWhatIsNotAWebAddress) {
  const std::array<const char*, 4> kRefused{"file:///etc/passwd", "--help", "/usr/bin/id",
                                            "javascript:alert(1)"};
  for (const char* url : kRefused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(UrlOpener::openURL(url));
  }
  // Refusing a URL does not keep it out of the record; all four are there.
  EXPECT_EQ(UrlOpener::openedURLs().size(), kRefused.size());
  EXPECT_TRUE(platform.asked.empty());
}

TEST_F(UrlOpenerTest, WithLaunchingOffOrWithoutAPlatformItOnlyRecords) {
  UrlOpener::setLaunchEnabled(false);
  EXPECT_FALSE(UrlOpener::openURL("https://store.example/app"));
  EXPECT_TRUE(platform.asked.empty());
  UrlOpener::setLaunchEnabled(true);
  // Launching is on again here, so only the missing platform can make the next call fail.
  engine::Platform::install(nullptr);
  EXPECT_FALSE(UrlOpener::openURL("https://store.example/other"));
  EXPECT_TRUE(platform.asked.empty());
  EXPECT_EQ(UrlOpener::openedURLs(),
            (std::vector<std::string>{"https://store.example/app", "https://store.example/other"}));
  UrlOpener::clearRecord();
  EXPECT_TRUE(UrlOpener::openedURLs().empty());
}

TEST_F(UrlOpenerTest, KeepsOnlyTheLatestUrlsOfALongSession) {
  UrlOpener::setLaunchEnabled(false);
  // More than twice the limit, and not a multiple of it. With a limit of 10 there would be 23
  // calls, numbered 0 to 22, of which 13 to 22 remain: the first is 23 - 10, the last 23 - 1.
  constexpr std::size_t kCalls = 2 * engine::CallRecord::kLimit + 3;
  for (std::size_t i = 0; i < kCalls; ++i) {
    UrlOpener::openURL("https://ads.example/" + std::to_string(i));
  }
  UrlOpener::setLaunchEnabled(true);
  const std::vector<std::string> opened = UrlOpener::openedURLs();
  ASSERT_EQ(opened.size(), engine::CallRecord::kLimit);
  EXPECT_EQ(opened.front(),
            "https://ads.example/" + std::to_string(kCalls - engine::CallRecord::kLimit));
  EXPECT_EQ(opened.back(), "https://ads.example/" + std::to_string(kCalls - 1));
}

}  // namespace

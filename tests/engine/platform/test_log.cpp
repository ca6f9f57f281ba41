/*
 * Checks what becomes of a call to engine::log or engine::platformLog: the printf-style text is
 * formatted into one message and goes to the installed sink, or to SDL's log when there is none.
 * One fixture listens at the sink and sees whole records; the other replaces SDL's output function
 * and sees the priority and the final line. Sink, output function and threshold are shared by the
 * whole process, so the tests put them back when they are done.
 */
#include <SDL_log.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

using engine::LogLevel;
using engine::LogRecord;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    engine::setLogSink([this](const LogRecord& r) { records.push_back(r); });
  }
  void TearDown() override { engine::setLogSink(nullptr); }
  std::vector<LogRecord> records;
};

TEST_F(LogTest, SinkReceivesBothLogsWithLevelAndTag) {
  engine::log("engine %d %s", 7, "line");
  engine::platformLog(LogLevel::Debug, "main", "loaded");
  engine::platformLog(LogLevel::Error, "LazySprite", "%s:%d", "httpRequestCallback", 42);
  ASSERT_EQ(records.size(), 3u);
  // The platform flag tells the two functions apart: false for engine::log, true for platformLog.
  EXPECT_FALSE(records[0].platform);
  EXPECT_EQ(records[0].message, "engine 7 line");
  EXPECT_TRUE(records[1].platform);
  EXPECT_EQ(records[1].level, LogLevel::Debug);
  EXPECT_EQ(records[1].tag, "main");
  EXPECT_EQ(records[1].message, "loaded");
  EXPECT_EQ(records[2].level, LogLevel::Error);
  EXPECT_EQ(records[2].tag, "LazySprite");
  EXPECT_EQ(records[2].message, "httpRequestCallback:42");
}

TEST_F(LogTest, LongMessagesAreKeptWhole) {
  // Long enough to overflow a modest fixed buffer; the "|end" after it would be the first part to
  // go missing.
  const std::string long_text(5000, 'x');
  engine::log("%s|end", long_text.c_str());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, long_text + "|end");
}

TEST_F(LogTest, ASinkMayLogAndRemovingItRestoresSdlsLog) {
  // Replaces the sink from SetUp. The record is stored before the nested call, so the second call
  // finds two records and stops. A non-recursive lock held while the sink runs would hang here.
  engine::setLogSink([this](const LogRecord& r) {
    records.push_back(r);
    if (records.size() == 1) engine::log("from the sink");
  });
  engine::log("first");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].message, "from the sink");

  // With no sink left, both lines must fall through to SDL, and the two records already collected
  // must stay the only ones.
  engine::setLogSink(nullptr);
  testing::internal::CaptureStderr();
  engine::log("to stderr %d", 1);
  engine::platformLog(LogLevel::Warn, "tag", "warned");
  const std::string err = testing::internal::GetCapturedStderr();
  // SDL's own stderr output on the desktop: its priority's name, then the line.
  EXPECT_EQ(err, "INFO: to stderr 1\nWARN: tag: warned\n");
  EXPECT_EQ(records.size(), 2u);
}

// What SDL's log receives, through its output hook (logcat on a phone, stderr here).
struct SdlLine {
  int category;
  SDL_LogPriority priority;
  std::string message;
};

class SdlLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous function and its data pointer are saved as a pair, because one is of no use
    // without the other.
    SDL_LogGetOutputFunction(&savedOutput_, &savedData_);
    // SDL takes a plain function pointer, so the lambda captures nothing and receives the fixture
    // through the data pointer. TearDown must restore the old pair before that pointer goes stale.
    SDL_LogSetOutputFunction(
        [](void* self, int category, SDL_LogPriority priority, const char* message) {
          // The text is copied into a std::string, so it does not depend on SDL's buffer after the
          // call.
          static_cast<SdlLogTest*>(self)->lines.push_back({category, priority, message});
        },
        this);
  }
  void TearDown() override { SDL_LogSetOutputFunction(savedOutput_, savedData_); }

  std::vector<SdlLine> lines;

 private:
  SDL_LogOutputFunction savedOutput_ = nullptr;
  void* savedData_ = nullptr;
};

TEST_F(SdlLogTest, EachLineReachesSdlAtItsLevelEvenAfterSdlResetItsPriorities) {
  struct Case {
    LogLevel level;
    SDL_LogPriority priority;
  };
  const std::array<Case, 5> kCases{{{LogLevel::Verbose, SDL_LOG_PRIORITY_VERBOSE},
                                    {LogLevel::Debug, SDL_LOG_PRIORITY_DEBUG},
                                    {LogLevel::Info, SDL_LOG_PRIORITY_INFO},
                                    {LogLevel::Warn, SDL_LOG_PRIORITY_WARN},
                                    {LogLevel::Error, SDL_LOG_PRIORITY_ERROR}}};
  // SDL_Quit puts SDL's thresholds back, which would hide Debug and Verbose lines.
  SDL_LogResetPriorities();
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Starting from an empty list, a size of one proves that each call produces exactly one line.
    lines.clear();
    engine::platformLog(c.level, "main", "line %d", 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, SDL_LOG_CATEGORY_APPLICATION);
    EXPECT_EQ(lines[0].priority, c.priority);
    // SDL's line has no field for the tag, so it is put in front of the message; a sink gets the
    // two separately.
    EXPECT_EQ(lines[0].message, "main: line 3");
  }
  lines.clear();
  engine::log("engine line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].priority, SDL_LOG_PRIORITY_INFO);
  EXPECT_EQ(lines[0].message, "engine line");
}

TEST_F(SdlLogTest, TheThresholdHidesLowerLinesFromSdlAndFromASink) {
  engine::setLogThreshold(LogLevel::Info);
  engine::platformLog(LogLevel::Debug, "main", "libraryInit");
  engine::platformLog(LogLevel::Verbose, "main", "noise");
  engine::platformLog(LogLevel::Info, "main", "kept");
  engine::log("engine lines are Info");
  // Debug and Verbose lie below Info and are dropped; a line exactly at the threshold passes.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "main: kept");
  EXPECT_EQ(lines[1].message, "engine lines are Info");

  std::vector<LogRecord> sunk;
  engine::setLogSink([&](const LogRecord& r) { sunk.push_back(r); });
  engine::setLogThreshold(LogLevel::Error);
  engine::platformLog(LogLevel::Warn, "main", "hidden");
  engine::platformLog(LogLevel::Error, "main", "shown");
  // The sink refers to the local vector, so it is removed before the assertion below can leave the
  // function.
  engine::setLogSink(nullptr);
  ASSERT_EQ(sunk.size(), 1u);
  EXPECT_EQ(sunk[0].message, "shown");

  // Verbose is the lowest level, so this lifts the threshold again for the rest of the process.
  engine::setLogThreshold(LogLevel::Verbose);
  lines.clear();
  engine::platformLog(LogLevel::Debug, "main", "back");
  EXPECT_EQ(lines.size(), 1u) << "Verbose keeps every line again";
}

TEST(LogLevelNames, HostsNameTheFiveLevelsAndNothingElse) {
  // Names must match exactly, including case: "Info" and "warning" give no level, and neither does
  // an empty name.
  const std::array<std::pair<const char*, std::optional<LogLevel>>, 8> kCases{{
      {"verbose", LogLevel::Verbose},
      {"debug", LogLevel::Debug},
      {"info", LogLevel::Info},
      {"warn", LogLevel::Warn},
      {"error", LogLevel::Error},
      {"", std::nullopt},
      {"Info", std::nullopt},
      {"warning", std::nullopt},
  }};
  for (const auto& [name, level] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::logLevelNamed(name), level);
  }
}

}  // namespace

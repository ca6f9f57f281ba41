/*
 * Checks that the two logging functions format their message and hand it to an installed sink, or
 * write it to stderr when there is none. The fixture's sink copies the records into a vector that
 * the tests inspect.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

using engine::LogLevel;
using engine::LogRecord;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const LogRecord& r) { records.push_back(r); });
  }
  // The sink holds `this`, so it must go before the fixture does, or a later log call would use a
  // dead object.
  void TearDown() override { engine::setLogSink(nullptr); }
  std::vector<LogRecord> records;
};

TEST_F(LogTest, SinkReceivesBothLogsWithLevelAndTag) {
  engine::log("engine %d %s", 7, "line");
  engine::platformLog(LogLevel::Debug, "main", "loaded");
  engine::platformLog(LogLevel::Error, "LazySprite", "%s:%d", "httpRequestCallback", 42);
  ASSERT_EQ(records.size(), 3u);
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
  // Long enough to overrun a typical fixed buffer; the "|end" mark shows that the tail survives.
  const std::string long_text(5000, 'x');
  engine::log("%s|end", long_text.c_str());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, long_text + "|end");
}

TEST_F(LogTest, ASinkMayLogAndRemovingItRestoresStderr) {
  engine::setLogSink([this](const LogRecord& r) {
    records.push_back(r);
    // The record is stored before the size is checked, so the nested call sees 2 and stops the
    // recursion.
    if (records.size() == 1) engine::log("from the sink");
  });
  engine::log("first");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].message, "from the sink");

  engine::setLogSink(nullptr);
  testing::internal::CaptureStderr();
  engine::log("to stderr %d", 1);
  engine::platformLog(LogLevel::Warn, "tag", "warned");
  const std::string err = testing::internal::GetCapturedStderr();
  // Engine lines are printed bare, platform lines with a level letter and tag.
  EXPECT_EQ(err, "to stderr 1\nW/tag: warned\n");
  EXPECT_EQ(records.size(), 2u);
}

}  // namespace

/*
 * Pins how Common::stoi and Common::stof read a number at the start of a text: leading white space
 * and whatever follows the number are ignored, and text that does not start with a number gives 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "Common.h"

namespace {

TEST(CommonNumbers, StoiReadsTheLeadingInteger) {
  struct Case {
    const char* text;
    int expected;
  };
  // Values outside the int range stop at INT_MAX or INT_MIN. The "12\r" case matters because
  // getCSV leaves a carriage return in the last field.
  const std::array<Case, 14> cases{{
      {"12", 12},
      {" 12", 12},
      {"\t\n12", 12},
      {"12abc", 12},
      {"12\r", 12},
      {"12.9", 12},
      {"-3", -3},
      {"+4", 4},
      {"abc", 0},
      {"", 0},
      {" ", 0},
      {"- 3", 0},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Common::stoi(c.text), c.expected);
  }
}

TEST(CommonNumbers, StofReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    float expected;
  };
  const std::array<Case, 7> cases{{
      {"1.5", 1.5f},
      {" 0.25x", 0.25f},
      {"-2", -2.0f},
      {"3\r", 3.0f},
      {"1e2", 100.0f},
      {"x1.5", 0.0f},
      {"", 0.0f},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(Common::stof(c.text), c.expected);
  }
}

}  // namespace

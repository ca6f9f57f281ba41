/*
 * Checks decodeUtf8At, which reads one code point at a byte offset and returns how many bytes it
 * took, or 0 when no well-formed sequence starts there. One test runs through valid and malformed
 * sequences at offset 0, the other through offsets and the end of the string.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, DecodesShortestFormsAndRejectsEverythingElse) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t length;  // 0: not well-formed at byte 0
    char32_t codePoint;
  };
  // "\xC3" and "a" are separate literals because a hex escape takes in every hex digit after it,
  // and "a" is one. The overlong row spells "/" in two bytes where one is enough.
  const std::array<Case, 12> cases{{
      {"ascii", "a", 1, U'a'},
      {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
      {"three bytes", "\xE7\x8C\xAB", 3, U'\u732B'},
      {"four bytes", "\xF0\x9F\x90\xB1", 4, U'\U0001F431'},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
      {"truncated", "\xE7\x8C", 0, 0},
      {"a continuation byte missing",
       "\xC3"
       "a",
       0, 0},
      {"a stray continuation byte", "\x80", 0, 0},
      {"overlong", "\xC0\xAF", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"never a lead byte", "\xF8\x88\x80\x80\x80", 0, 0},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char32_t cp = 0;
    const std::size_t length = decodeUtf8At(c.bytes, 0, &cp);
    EXPECT_EQ(length, c.length);
    // Only the length is checked for a refusal; what `cp` holds then is left open.
    if (c.length != 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(cp), static_cast<std::uint32_t>(c.codePoint));
    }
  }
}

TEST(Utf8, ReadsFromTheGivenByteAndNeverPastTheEnd) {
  const std::string text = "x\xC3\xA9";
  char32_t cp = 0;
  EXPECT_EQ(decodeUtf8At(text, 1, &cp), 2u);
  EXPECT_EQ(static_cast<std::uint32_t>(cp), 0xE9u);
  // The text is three bytes long, so offset 3 is its end and yields 0.
  EXPECT_EQ(decodeUtf8At(text, 3, &cp), 0u);
  // A lead byte in the last place must not read the byte after the string.
  EXPECT_EQ(decodeUtf8At(text.substr(0, 2), 1, &cp), 0u);
}

}  // namespace
}  // namespace engine

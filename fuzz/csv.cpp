// The master reader on any text: the rows, every field through both number readers, and the
// splitter with a separator taken from the input. The splitter must give back what it split:
// without backslashes the pieces joined by the separator are the text, or the text without
// the separator it ends with.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Common.h"
#include "fuzz/Check.h"

namespace {

std::string joined(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? separator : "") + pieces[i];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const std::vector<std::string>& row : Common::parseCSV(input)) {
    for (const std::string& field : row) {
      const int number = Common::stoi(field);
      FUZZ_CHECK(Common::stoi(std::to_string(number)) == number);
      static_cast<void>(Common::stof(field));
    }
  }
  if (size == 0) return 0;
  // The first byte: how long the separator is (0 to 3); it follows, then the text.
  const std::size_t length = std::min<std::size_t>(data[0] % 4, size - 1);
  const std::string separator = input.substr(1, length);
  const std::string text = input.substr(1 + length);
  const std::vector<std::string> pieces = Common::split(text, separator);
  std::size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  FUZZ_CHECK(total <= text.size());
  if (separator.empty()) {
    FUZZ_CHECK(pieces.size() == (text.empty() ? 0u : 1u));
    return 0;
  }
  if (text.find('\\') == std::string::npos && separator.find('\\') == std::string::npos) {
    const std::string back = joined(pieces, separator);
    FUZZ_CHECK(back == text || back + separator == text);
  }
  return 0;
}

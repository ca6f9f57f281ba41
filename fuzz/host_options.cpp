// The desktop host's command line on any arguments (the input split at its zero bytes): what
// it takes is inside the ranges the host can run; what it refuses has a message.

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/HostOptions.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using desktop::HostOptions;
  std::vector<std::string> words{"tasselfin"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] != 0) {
      word += static_cast<char>(data[i]);
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  HostOptions options;
  std::string error;
  if (!HostOptions::parse(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(options.windowWidth >= 64 && options.windowWidth <= 16384);
  FUZZ_CHECK(options.windowHeight >= 64 && options.windowHeight <= 16384);
  if (options.clock == HostOptions::Clock::Set) {
    FUZZ_CHECK(HostOptions::clockInRange(options.clockValue));
  }
  if (options.clock == HostOptions::Clock::Shift) {
    FUZZ_CHECK(HostOptions::shiftInRange(options.clockValue));
  }
  return 0;
}

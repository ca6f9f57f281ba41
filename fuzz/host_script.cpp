// The desktop host's script reader on any text: a script it takes has the numbers each
// command runs on; one it refuses says where.

#include <cstdint>
#include <string>

#include "desktop/HostOptions.h"
#include "desktop/Script.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using desktop::Script;
  Script script;
  std::string error;
  if (!Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &script,
                     &error)) {
    // A match of rfind limited to position 0 is a prefix test. The prefix is the name given to
    // parse above, so an empty message or one that starts otherwise aborts.
    FUZZ_CHECK(error.rfind("fuzz:", 0) == 0);
    return 0;
  }
  for (const Script::Command& command : script.commands()) {
    FUZZ_CHECK(command.line >= 1);
    switch (command.kind) {
      case Script::Kind::Wait:
        // The count is checked first, since the index below would read past the end of a shorter
        // list.
        FUZZ_CHECK(command.numbers.size() == 1);
        FUZZ_CHECK(command.numbers[0] >= 0 &&
                   command.numbers[0] <= desktop::HostOptions::kLongestRun);
        break;
      case Script::Kind::Tap:
      case Script::Kind::Colour:
        FUZZ_CHECK(command.numbers.size() == 2);
        break;
      case Script::Kind::Drag:
        FUZZ_CHECK(command.numbers.size() == 5);
        // The fifth number of a drag has the same bounds as a wait's only one.
        FUZZ_CHECK(command.numbers[4] >= 0 &&
                   command.numbers[4] <= desktop::HostOptions::kLongestRun);
        break;
      case Script::Kind::Clock:
        // setClock decides which of the two ranges the one clockValue must lie in.
        FUZZ_CHECK(command.setClock ? desktop::HostOptions::clockInRange(command.clockValue)
                                    : desktop::HostOptions::shiftInRange(command.clockValue));
        break;
      case Script::Kind::Shot:
        FUZZ_CHECK(!command.file.empty());
        break;
      default:
        // Kinds without a case above must carry no numbers; a new kind that takes some aborts here
        // until it gets its own case.
        FUZZ_CHECK(command.numbers.empty());
    }
  }
  return 0;
}

/*
 * Turns the command line into a HostOptions value and words the messages and help that go with it.
 * parse() walks the arguments with getopt_long and passes each value to a small checker, most of
 * them built on parseWhole; the first bad argument ends the parse with one message. The result is
 * collected in a local object and copied out only at the end, so a refused command line leaves the
 * caller's options alone. getopt's state is global to the process, so two parses must not run at
 * once.
 */
#include "desktop/HostOptions.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "desktop/Version.h"

namespace desktop {

namespace {

// Reads the whole text as a decimal number. strtoll reports overflow only through errno, which is
// why it is zeroed first, and any trailing character leaves end short of the terminator: "12a"
// fails. Leading spaces and a sign do pass, so callers that mind must check for them.
bool parseWhole(const std::string& text, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  *value = parsed;
  return true;
}

// Splits at the first "x": "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// no whole number. The range is checked before the casts to int, and both outputs are written only
// on success.
bool parseWindow(const std::string& text, int* width, int* height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!parseWhole(text.substr(0, x), &w) || !parseWhole(text.substr(x + 1), &h)) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// Long options without a short form take these codes, above every character.
enum Code : int {
  kDataDir = 256,
  kAssets,
  kHeadless,
  kWindow,
  kClockOption,
  kSeed,
  kScript,
  kAdHost,
  kSkipTutorial,
  kVersion,
  kStoreDir,
};

// A null flag field makes getopt_long return the code in the last column, so --help shares the
// case of -h. The row of nulls ends the table for getopt_long and for the loop in
// refusedLongOption.
constexpr option kLongOptions[] = {
    {"data-dir", required_argument, nullptr, kDataDir},
    {"assets", required_argument, nullptr, kAssets},
    {"store-dir", required_argument, nullptr, kStoreDir},
    {"headless", no_argument, nullptr, kHeadless},
    {"window", required_argument, nullptr, kWindow},
    {"clock", required_argument, nullptr, kClockOption},
    {"seed", required_argument, nullptr, kSeed},
    {"script", required_argument, nullptr, kScript},
    {"ad-host", required_argument, nullptr, kAdHost},
    {"skip-tutorial", no_argument, nullptr, kSkipTutorial},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Why getopt refused a long option: no option, several that the abbreviation fits, or a value
// given to an option that takes none.
std::string refusedLongOption(const std::string& arg) {
  // With no "=", find gives npos and the oversized count simply takes the rest of the argument.
  // "--headless=1" yields "headless".
  const std::string name = arg.substr(2, arg.find('=') - 2);
  const option* found = nullptr;
  int matches = 0;
  for (const option* o = kLongOptions; o->name != nullptr; ++o) {
    const std::string candidate = o->name;
    // An exact name wins over longer names that begin with it; otherwise prefixes are counted.
    // "--he" fits headless and help, so it is ambiguous, while "--head" fits headless alone.
    if (candidate == name) {
      found = o;
      matches = 1;
      break;
    }
    if (!name.empty() && candidate.compare(0, name.size(), name) == 0) {
      found = o;
      ++matches;
    }
  }
  if (matches == 0) return "unrecognized option '" + arg + "'";
  if (matches > 1) return "option '" + arg + "' is ambiguous";
  if (found->has_arg == no_argument && arg.find('=') != std::string::npos) {
    return "option '--" + std::string(found->name) + "' takes no value";
  }
  return "unrecognized option '" + arg + "'";
}

// The value of --script: "-" or a file that can be read through (a folder or a device cannot).
bool scriptReadable(const std::string& path, std::string* error) {
  if (path == "-") return true;
  std::error_code failure;
  const auto status = std::filesystem::status(path, failure);
  if (failure || !std::filesystem::exists(status)) {
    *error = "--script: cannot read \"" + path + "\": no such file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *error = "--script: \"" + path + "\" is not a regular file";
    return false;
  }
  return true;
}

// Five digits at most keep strtol far from overflow; the range check then refuses 0 and, say,
// 70000. Signs and spaces fail the digit test.
bool parsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long port = std::strtol(text.c_str(), nullptr, 10);
  return port >= 1 && port <= 65535;
}

// The cast matters because isalnum is undefined for negative char values, which bytes above 127
// can be. Characters such as "/", "@" and ":" are refused, so no path, user part or second port
// gets through.
bool isHostName(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') return false;
  }
  return true;
}

}  // namespace

// The first character picks the kind and the rest must be a number that is not negative, so "+-5"
// fails. "=1000" gives Set with 1000, and "-3600" gives Shift with -3600. A failure leaves both
// outputs unchanged; the range is the caller's to check.
bool HostOptions::parseClock(const std::string& text, Clock* clock, std::time_t* value) {
  if (text.size() < 2) return false;
  long long number = 0;
  if (text[0] == '=') {
    if (!parseWhole(text.substr(1), &number) || number < 0) return false;
    *clock = Clock::Set;
  } else if (text[0] == '+' || text[0] == '-') {
    if (!parseWhole(text.substr(1), &number) || number < 0) return false;
    if (text[0] == '-') number = -number;
    *clock = Clock::Shift;
  } else {
    return false;
  }
  *value = static_cast<std::time_t>(number);
  return true;
}

bool HostOptions::parseSeed(const std::string& text, std::uint32_t* seed) {
  long long number = 0;
  // strtoll takes a sign and leading spaces; a seed is digits only.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Too many digits for a long long fail inside parseWhole, so the comparison with the largest
  // 32-bit value sees a true number.
  if (!parseWhole(text, &number) || number > 4294967295LL) return false;
  *seed = static_cast<std::uint32_t>(number);
  return true;
}

bool HostOptions::clockInRange(long long t) {
  return t >= kEarliestClock && t <= kLatestClock;
}

// The span is 2147483647 - 604800 = 2146878847 seconds in either direction. Passing is necessary
// but not enough: the shifted clock can still fall outside the range, depending on the time it is
// added to.
bool HostOptions::shiftInRange(long long seconds) {
  const long long span = kLatestClock - kEarliestClock;
  return seconds >= -span && seconds <= span;
}

std::string HostOptions::clockRangeText() {
  // The day is taken in UTC, so the text does not vary with the local time zone. Ten characters
  // and the terminator fit the buffer.
  auto day = [](std::time_t t) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return std::string(text);
  };
  return day(kEarliestClock) + " to " + day(kLatestClock);
}

bool HostOptions::isHostAndPort(const std::string& text) {
  // Brackets enclose an address whose own colons are not port separators: "[::1]:8080" splits into
  // "::1" and ":8080". "[]" fails, as does any text after the bracket that is not a colon and a
  // port. The address is checked by its characters only, not by its form.
  if (!text.empty() && text[0] == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos || close == 1) return false;
    const std::string address = text.substr(1, close - 1);
    if (address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
    const std::string rest = text.substr(close + 1);
    return rest.empty() || (rest[0] == ':' && parsePort(rest.substr(1)));
  }
  const auto colon = text.find(':');
  // Splitting at the first colon refuses a bare "::1", whose host part is empty, and "a:b:80",
  // whose port part is "b:80". A trailing colon fails too, since the port is then empty.
  if (colon == std::string::npos) return isHostName(text);
  // One colon only: an IPv6 address goes in brackets, so that its port can be told apart.
  return isHostName(text.substr(0, colon)) && parsePort(text.substr(colon + 1));
}

bool HostOptions::parse(int argc, const char* const* argv, HostOptions* out, std::string* error) {
  HostOptions options;
  // getopt reorders the pointers it is given (options before operands): it gets a copy.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  // argv conventionally ends in a null pointer, so the copy gets one as well.
  args.push_back(nullptr);
  // Zero restarts getopt's scan from the first argument, for every parse of a process.
  optind = 0;
  // getopt prints nothing itself; the messages go out through error instead.
  opterr = 0;
  std::string text;
  for (;;) {
    // The leading colon in ":h" has getopt return ':' for a missing value, apart from the '?' of
    // an unknown option, so the two get different messages.
    const int code = getopt_long(argc, args.data(), ":h", kLongOptions, nullptr);
    if (code == -1) break;
    // optind has moved past a long option by now, so the one before it is the argument to name in
    // a message. After an option with a separate value it is that value.
    const std::string arg =
        optind > 0 && optind <= argc ? args[static_cast<std::size_t>(optind - 1)] : "";
    const std::string value = optarg != nullptr ? optarg : "";
    switch (code) {
      case 'h':
        // Parsing goes on after --help and --version, so a bad argument later in the line is still
        // refused.
        options.help = true;
        break;
      case kVersion:
        options.version = true;
        break;
      case kHeadless:
        options.headless = true;
        break;
      case kSkipTutorial:
        options.skipTutorial = true;
        break;
      case kDataDir:
      case kAssets:
      case kStoreDir: {
        const char* name =
            code == kDataDir ? "--data-dir" : (code == kAssets ? "--assets" : "--store-dir");
        // An empty path would quietly stand for the default folder.
        if (value.empty()) {
          *error = std::string(name) + " wants a folder, not an empty path";
          return false;
        }
        (code == kDataDir ? options.dataDir
                          : (code == kAssets ? options.assets : options.storeDir)) = value;
        break;
      }
      case kScript:
        // scriptReadable has already written the message when it fails.
        if (!scriptReadable(value, error)) return false;
        options.script = value;
        break;
      case kAdHost:
        // The value becomes part of every house-ad address: a path or a user part would change
        // what is fetched.
        if (!isHostAndPort(value)) {
          *error =
              "--ad-host wants HOST or HOST:PORT (a port from 1 to 65535), not \"" + value + "\"";
          return false;
        }
        options.adHost = value;
        break;
      case kWindow:
        if (!parseWindow(value, &options.windowWidth, &options.windowHeight)) {
          *error = "--window wants WIDTHxHEIGHT in pixels, not \"" + value + "\"";
          return false;
        }
        break;
      case kClockOption: {
        if (!parseClock(value, &options.clock, &options.clockValue)) {
          *error = "--clock wants =UNIX or +SECONDS, not \"" + value + "\"";
          return false;
        }
        // Set is checked as a moment and Shift as a distance: "=-5" never gets here, while "-5"
        // passes as a shift. A repeated --clock replaces the earlier one, kind and value together.
        const bool set = options.clock == Clock::Set;
        if (set ? !clockInRange(options.clockValue) : !shiftInRange(options.clockValue)) {
          *error = "--clock " + value + (set ? " is" : " moves the clock") +
                   " outside the times the game can store (" + clockRangeText() + ")";
          return false;
        }
        break;
      }
      case kSeed:
        if (!parseSeed(value, &options.seed)) {
          *error = "--seed wants a whole number from 0 to 4294967295, not \"" + value + "\"";
          return false;
        }
        // The flag tells a given seed of 0 from no seed at all.
        options.seeded = true;
        break;
      case ':':
        *error = "option '" + arg + "' needs a value";
        return false;
      default:
        // A refused long option leaves optopt at its code (or 0); a short one at its letter.
        if (arg.compare(0, 2, "--") == 0) {
          *error = refusedLongOption(arg);
        } else {
          *error = std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
        }
        return false;
    }
  }
  // getopt has moved operands behind the options, so whatever remains at optind is an argument
  // that belongs to no option, including one after "--".
  if (optind < argc) {
    *error = std::string("unexpected argument '") + args[static_cast<std::size_t>(optind)] +
             "': tasselfin takes options only";
    return false;
  }
  *out = options;
  return true;
}

// The limits and defaults here are typed out again, apart from the clock's range, which comes from
// clockRangeText(). A change to parseWindow, the option table or the defaults in HostOptions needs
// the same change in this text.
std::string HostOptions::helpText() {
  return "Usage: tasselfin [OPTION]...\n"
         "Runs the game library as a phone would: a Java VM with the host activity, a window\n"
         "(or a headless framebuffer) and the frame loop. Long options may be abbreviated and\n"
         "take their value as \"--opt VALUE\" or \"--opt=VALUE\"; \"--\" ends the options.\n"
         "\n"
         "  --data-dir=DIR        the writable folder (default: $XDG_DATA_HOME/tasselfin, else\n"
         "                        ~/.local/share/tasselfin); must not be empty\n"
         "  --store-dir=DIR       the stand-in store's folder of unfinished purchases (default:\n"
         "                        the data folder's path with \".store\" after it)\n"
         "  --assets=DIR          the asset pack (default: the one this build made)\n"
         "  --headless            no window and no sound; frames of 1/60 s run as fast as they\n"
         "                        can and the clock runs with them (default: a window)\n"
         "  --window=WxH          the window's size in pixels, 64 to 16384 (default: 450x800)\n"
         "  --clock=WHEN          the wall clock the game reads: =UNIX sets it, +SECONDS or\n"
         "                        -SECONDS shifts it; it must stay within\n"
         "                        " +
         clockRangeText() +
         " (default: the real clock)\n"
         "  --seed=N              the game's random numbers from seed N, 0 to 4294967295\n"
         "                        (default: the real random source)\n"
         "  --script=FILE|-       commands to run, from a regular file or standard input\n"
         "                        (default: none; a window is then played by hand)\n"
         "  --ad-host=HOST[:PORT] the house-ad server, PORT from 1 to 65535 (default: the\n"
         "                        library's own)\n"
         "  --skip-tutorial       a folder whose tutorial is not complete starts in the yard,\n"
         "                        seeded as the tutorial leaves it (default: the tutorial)\n"
         "  -h, --help            print this help and exit\n"
         "      --version         print the version and exit\n"
         "\n"
         "Script commands, one a line (# starts a comment; design units, origin bottom-left):\n"
         "  wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | clock +SECONDS | clock =UNIX\n"
         "  background | foreground | shot FILE | colour X Y | scene | quit\n"
         "\n"
         "Exit status:\n"
         "  0  the session ended normally\n"
         "  1  the start failed (no display, no asset pack, no host jar or host class, ...)\n"
         "  2  a bad option or script line; nothing has run\n"
         "  3  a script command failed; the session ended there, through the background\n";
}

std::string HostOptions::versionText() {
  return std::string("tasselfin ") + TASSELFIN_VERSION;
}

// Returns a string literal, which lives as long as the process and is not the caller's to free.
const char* HostOptions::tryHelp() {
  return "Try 'tasselfin --help'.";
}

}  // namespace desktop

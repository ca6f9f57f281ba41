#include "desktop/HostOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace desktop {

namespace {

bool parseWhole(const std::string& text, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  *value = parsed;
  return true;
}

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

}  // namespace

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
  if (!parseWhole(text, &number) || number > 4294967295LL) return false;
  *seed = static_cast<std::uint32_t>(number);
  return true;
}

bool HostOptions::clockInRange(long long t) {
  return t >= kEarliestClock && t <= kLatestClock;
}

bool HostOptions::shiftInRange(long long seconds) {
  const long long span = kLatestClock - kEarliestClock;
  return seconds >= -span && seconds <= span;
}

std::string HostOptions::clockRangeText() {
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
  if (text.empty()) return false;
  for (const char c : text) {
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' ||
                         c == ':' || c == '[' || c == ']';
    if (!allowed) return false;
  }
  return true;
}

bool HostOptions::parse(int argc, const char* const* argv, HostOptions* out, std::string* error) {
  HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* target) {
      if (i + 1 >= argc) {
        *error = arg + " needs a value";
        return false;
      }
      *target = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--skip-tutorial") {
      options.skipTutorial = true;
    } else if (arg == "--data-dir") {
      if (!value(&options.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(&options.assets)) return false;
    } else if (arg == "--store-dir") {
      if (!value(&options.storeDir)) return false;
    } else if (arg == "--script") {
      if (!value(&options.script)) return false;
    } else if (arg == "--ad-host") {
      if (!value(&options.adHost)) return false;
      // The value becomes part of every house-ad address: a path or a user part would change
      // what is fetched.
      if (!isHostAndPort(options.adHost)) {
        *error = "--ad-host wants HOST or HOST:PORT, not \"" + options.adHost + "\"";
        return false;
      }
    } else if (arg == "--window") {
      if (!value(&text)) return false;
      if (!parseWindow(text, &options.windowWidth, &options.windowHeight)) {
        *error = "--window wants WIDTHxHEIGHT in pixels, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--clock") {
      if (!value(&text)) return false;
      if (!parseClock(text, &options.clock, &options.clockValue)) {
        *error = "--clock wants =UNIX or +SECONDS, not \"" + text + "\"";
        return false;
      }
      const bool set = options.clock == Clock::Set;
      if (set ? !clockInRange(options.clockValue) : !shiftInRange(options.clockValue)) {
        *error = "--clock " + text + (set ? " is" : " moves the clock") +
                 " outside the times the game can store (" + clockRangeText() + ")";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(&text)) return false;
      if (!parseSeed(text, &options.seed)) {
        *error = "--seed wants a whole number from 0 to 4294967295, not \"" + text + "\"";
        return false;
      }
      options.seeded = true;
    } else {
      *error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  *out = options;
  return true;
}

const char* HostOptions::usage() {
  return "usage: tasselfin [--data-dir DIR] [--store-dir DIR] [--assets DIR] [--headless]\n"
         "                 [--window WxH] [--clock =UNIX|+SECONDS] [--seed N] [--script FILE|-]\n"
         "                 [--ad-host HOST[:PORT]] [--skip-tutorial]\n"
         "script commands, one a line (# starts a comment):\n"
         "  wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | clock +SECONDS | clock =UNIX\n"
         "  background | foreground | shot FILE | scene | quit\n";
}

}  // namespace desktop

#pragma once
// The desktop host's command line, parsed. A plain value owned by main().

#include <ctime>
#include <string>

namespace desktop {

struct HostOptions {
  enum class Clock { Real, Set, Shift };

  std::string dataDir;  // empty: the per-user data folder
  std::string assets;   // empty: the build's asset pack
  bool headless = false;
  int windowWidth = 450;
  int windowHeight = 800;
  Clock clock = Clock::Real;
  std::time_t clockValue = 0;  // the time for Set, the seconds for Shift
  std::string script;          // empty: none; "-": standard input
  std::string adHost;          // empty: the library's own house-ad server; else HOST[:PORT]
  bool help = false;

  // Reads argv; false with a message naming the bad argument in *error.
  static bool parse(int argc, const char* const* argv, HostOptions* out, std::string* error);
  // Reads "=UNIX" or "+SECONDS" (also "-SECONDS"); false when malformed.
  static bool parseClock(const std::string& text, Clock* clock, std::time_t* value);
  // A host name or address with an optional port: letters, digits, ".", "-", ":", "[" and "]".
  static bool isHostAndPort(const std::string& text);
  static const char* usage();
};

}  // namespace desktop

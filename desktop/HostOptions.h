#pragma once
// The desktop host's command line, parsed. A plain value owned by main().

#include <cstdint>
#include <ctime>
#include <string>

namespace desktop {

struct HostOptions {
  enum class Clock { Real, Set, Shift };

  // The wall clock the host lets the game read. The game keeps its times in 32-bit columns and
  // stores times a few days ahead of the clock at most (a day of food, the away invader's next
  // evening), so the latest moment is a week before the 32-bit end: 2038-01-12.
  static constexpr std::time_t kEarliestClock = 0;
  static constexpr std::time_t kClockMargin = 7 * 86400;
  static constexpr std::time_t kLatestClock = 2147483647 - kClockMargin;
  // The longest stretch of frames a script may ask for (wait, drag): a day.
  static constexpr double kLongestRun = 86400;

  std::string dataDir;  // empty: the per-user data folder
  std::string assets;   // empty: the build's asset pack
  // The stand-in store's folder of unfinished transactions; empty: the data folder's path with
  // ".store" after it. Never inside the data folder, which a full or damaged disk may lose.
  std::string storeDir;
  bool headless = false;
  int windowWidth = 450;
  int windowHeight = 800;
  Clock clock = Clock::Real;
  std::time_t clockValue = 0;  // the time for Set, the seconds for Shift
  std::string script;          // empty: none; "-": standard input
  std::string adHost;          // empty: the library's own house-ad server; else HOST[:PORT]
  bool skipTutorial = false;   // a fresh data folder starts in the yard, seeded as by the tutorial
  // The game's random numbers come from this seed's fixed sequence, so that a scripted run with a
  // set clock replays exactly; unseeded, they are the real ones.
  bool seeded = false;
  std::uint32_t seed = 0;
  bool help = false;     // --help: print the help and run nothing
  bool version = false;  // --version: print the version and run nothing

  // Reads argv the GNU way (long options, "--opt=value", abbreviations, "--" ending the
  // options) and checks every value, the script's file included; false with one line naming the
  // bad argument in *error. argv itself is left as it was.
  static bool parse(int argc, const char* const* argv, HostOptions* out, std::string* error);
  // Reads "=UNIX" or "+SECONDS" (also "-SECONDS"); false when malformed.
  static bool parseClock(const std::string& text, Clock* clock, std::time_t* value);
  // Reads a seed: a whole decimal number from 0 to 4294967295; false otherwise.
  static bool parseSeed(const std::string& text, std::uint32_t* seed);
  // Whether the clock may show t: inside kEarliestClock to kLatestClock.
  static bool clockInRange(long long t);
  // Whether a shift can ever keep the clock inside that range (no wider than the range itself).
  static bool shiftInRange(long long seconds);
  // "1970-01-01 to 2038-01-12", for messages about a refused clock.
  static std::string clockRangeText();
  // A host name or address with an optional port from 1 to 65535: HOST, HOST:PORT, [IPV6] or
  // [IPV6]:PORT, the name of letters, digits, "." and "-".
  static bool isHostAndPort(const std::string& text);
  // The whole help: every option with what it does and its default, the script's commands and
  // the exit statuses.
  static std::string helpText();
  // "tasselfin X.Y.Z", the build's version.
  static std::string versionText();
  // The line after a refused command line, pointing at the help.
  static const char* tryHelp();
};

}  // namespace desktop

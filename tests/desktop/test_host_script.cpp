// The desktop host's command line and script reader: what a valid line turns into, and the
// values around the edges of what is accepted.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/HostOptions.h"
#include "desktop/Script.h"
#include "support/TempDir.h"

namespace {

using desktop::HostOptions;
using desktop::Script;

// Parses the words after the program's name.
bool parseWords(const std::vector<std::string>& words, HostOptions* options, std::string* error) {
  // The program's name goes first because parse takes a whole argv and the words under test begin
  // at index 1. The array holds borrowed c_str() pointers, so the words must stay alive and
  // unchanged until the parse is over.
  std::vector<const char*> argv{"tasselfin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  // A copy of the pointers, not of the text: the later comparison is by address, so it notices any
  // reordering of the array by the parser, even between two equal words.
  const std::vector<const char*> before = argv;
  const bool ok = HostOptions::parse(static_cast<int>(argv.size()), argv.data(), options, error);
  // This check must be a non-fatal one, since a fatal gtest assertion only compiles in a function
  // that returns void and this one returns the parse result.
  EXPECT_EQ(argv, before) << "the caller's argv keeps its order";
  return ok;
}

// Each value here is a word of its own after its option. The clock value starts with "=", which
// selects Set over Shift, and the seed is the largest 32-bit number, so a parse through a signed
// int would show.
TEST(HostOptions, ReadsEveryOption) {
  const std::vector<const char*> argv{
      "tasselfin", "--data-dir", "/tmp/d",    "--assets",       "pack",        "--headless",
      "--window",  "360x640",    "--clock",   "=1700000000",    "--script",    "-",
      "--seed",    "4294967295", "--ad-host", "127.0.0.1:8123", "--store-dir", "/tmp/s"};
  HostOptions options;
  std::string error;
  // Fatal on refusal, because the checks below would otherwise only report untouched defaults and
  // hide the parser's message.
  ASSERT_TRUE(HostOptions::parse(static_cast<int>(argv.size()), argv.data(), &options, &error))
      << error;
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.assets, "pack");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.windowWidth, 360);
  EXPECT_EQ(options.windowHeight, 640);
  EXPECT_EQ(options.clock, HostOptions::Clock::Set);
  EXPECT_EQ(options.clockValue, 1700000000);
  EXPECT_EQ(options.script, "-");
  EXPECT_TRUE(options.seeded);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.adHost, "127.0.0.1:8123");
  EXPECT_EQ(options.storeDir, "/tmp/s");
}

// The GNU forms of a command line: "--opt=value", unique abbreviations, "--" ending the options,
// and a refusal that names the one bad argument; the same parser runs again in one process.
TEST(HostOptions, ReadsTheGnuFormsAndNamesWhatItRefuses) {
  engine::testing::TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  ASSERT_TRUE(temp.write("play.txt", "wait 1\n"));
  const std::string file = temp.file("play.txt");
  // One accepted command line with the complete state expected of the fields listed, including
  // those the line never mentions; these must keep their defaults.
  struct Accepted {
    std::vector<std::string> words;
    std::string dataDir, script;
    HostOptions::Clock clock;
    long long clockValue;
    bool headless, help, version;
  };
  // The short forms work only while they are unique: "--head" can be nothing but --headless since
  // --help parts from it at the fourth letter, and "--scr" is already distinct from --seed. A new
  // option sharing such a prefix would make these rows ambiguous. A value may follow "=" or come
  // as the next word, so "--clock=+5" is a shift by 5 while "--clock", "=0" sets the clock to 0.
  const std::vector<Accepted> kAccepted{
      {{"--data-dir=/d", "--clock=+5", "--script=" + file},
       "/d",
       file,
       HostOptions::Clock::Shift,
       5,
       false,
       false,
       false},
      {{"--data-dir", "/d", "--clock", "=0", "--script", "-"},
       "/d",
       "-",
       HostOptions::Clock::Set,
       0,
       false,
       false,
       false},
      {{"--head", "--data=/d", "--scr", file},
       "/d",
       file,
       HostOptions::Clock::Real,
       0,
       true,
       false,
       false},
      {{"--clock=-60", "--headless", "--"},
       "",
       "",
       HostOptions::Clock::Shift,
       -60,
       true,
       false,
       false},
      {{"--help"}, "", "", HostOptions::Clock::Real, 0, false, true, false},
      {{"-h"}, "", "", HostOptions::Clock::Real, 0, false, true, false},
      {{"--version"}, "", "", HostOptions::Clock::Real, 0, false, false, true},
      {{"--vers"}, "", "", HostOptions::Clock::Real, 0, false, false, true},
  };
  auto trace = [](const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += w + " ";
    return text;
  };
  // Options and error are new for each row, so nothing set by an earlier row can satisfy a later
  // one; what carries over between rows can only be state inside the parser itself.
  for (const Accepted& c : kAccepted) {
    SCOPED_TRACE(trace(c.words));
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseWords(c.words, &options, &error)) << error;
    EXPECT_EQ(options.dataDir, c.dataDir);
    EXPECT_EQ(options.script, c.script);
    EXPECT_EQ(options.clock, c.clock);
    EXPECT_EQ(options.clockValue, c.clockValue);
    EXPECT_EQ(options.headless, c.headless);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
  }

  struct Refused {
    std::vector<std::string> words;
    const char* error;
  };
  // The error is a fragment the message must contain, not the whole of it. "--s" is ambiguous
  // because --seed, --script and others share it. After "--" even "--headless" is a plain
  // argument, and plain arguments are refused. A script path must exist and be a regular file,
  // which rules out the folder and the device; an empty script path counts as a missing file.
  const std::vector<Refused> kRefused{
      {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
      {{"--frob=1"}, "unrecognized option '--frob=1'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"--s", "1"}, "option '--s' is ambiguous"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--data-dir"}, "option '--data-dir' needs a value"},
      {{"--data-dir", "/d", "extra"}, "unexpected argument 'extra'"},
      {{"--", "--headless"}, "unexpected argument '--headless'"},
      {{"--data-dir", ""}, "--data-dir wants a folder, not an empty path"},
      {{"--data-dir="}, "--data-dir wants a folder, not an empty path"},
      {{"--assets="}, "--assets wants a folder, not an empty path"},
      {{"--script", temp.path()}, "is not a regular file"},
      {{"--script", "/dev/zero"}, "\"/dev/zero\" is not a regular file"},
      {{"--script", temp.file("none.txt")}, "no such file"},
      {{"--script="}, "no such file"},
  };
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(trace(c.words));
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseWords(c.words, &options, &error));
    // The message is added to the failure output, so a wording change shows the actual text next
    // to the words that led to it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(HostOptions, TheHelpNamesEveryOptionItsDefaultAndTheExitStatuses) {
  const std::string help = HostOptions::helpText();
  for (const char* option :
       {"--data-dir", "--assets", "--headless", "--window", "--clock", "--seed", "--script",
        "--ad-host", "--skip-tutorial", "--help", "--version"}) {
    SCOPED_TRACE(option);
    // The option as a word of its own, not the start of a longer one.
    auto at = help.find(std::string(" ") + option);
    // The index skips the leading space and the option, so it is the character right after the
    // name. If that is not a space, "=" or a line end, the match was the beginning of a longer
    // option and the search resumes one place further on. At the very end of the text the index
    // yields a null character, which is not in the set either, so the loop still ends with npos.
    while (at != std::string::npos &&
           std::string(" =\n").find(help[at + 1 + std::strlen(option)]) == std::string::npos) {
      at = help.find(std::string(" ") + option, at + 1);
    }
    // Fatal, because the position is used below to cut out the option's entry.
    ASSERT_NE(at, std::string::npos) << help;
    // These two print something and have no value to fall back on, so no default is asked of them.
    if (std::string(option) == "--help" || std::string(option) == "--version") continue;
    // An entry runs up to the next line that starts with two spaces and a dash. For the last entry
    // there is no such line: next is npos, the length becomes huge, and substr cuts it at the end
    // of the text.
    const auto next = help.find("\n  -", at + 1);
    EXPECT_NE(help.substr(at, next - at).find("default"), std::string::npos)
        << "no default given for " << option;
  }
  // The blanks on both sides make the digit stand alone, so a 0 within a number such as 360 does
  // not count as an exit status.
  for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  "}) {
    EXPECT_NE(help.find(status), std::string::npos) << status;
  }
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The prefix is ten characters long with its space, hence the substr(10) that leaves the
  // number.
  EXPECT_EQ(HostOptions::versionText().rfind("tasselfin ", 0), 0u);
  const std::string number = HostOptions::versionText().substr(10);
  // Two dots and otherwise digits, as in 1.2.3; a suffix such as "-beta" or a trailing line end
  // would be refused by the next check.
  EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << number;
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
}

TEST(HostOptions, SeedForms) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t seed;
  };
  // The range ends at 4294967295, and 4294967296 would turn into 0 if it were simply cut to 32
  // bits. The sign and leading-space rows matter because the strtoul family accepts both and wraps
  // "-1" to a large number, so a parser built on it has to refuse them itself.
  constexpr std::array<Case, 9> kCases{{
      {"0", true, 0},
      {"7", true, 7},
      {"4294967295", true, 4294967295u},
      {"4294967296", false, 0},
      {"-1", false, 0},
      {"+7", false, 0},
      {" 7", false, 0},
      {"7x", false, 0},
      {"", false, 0},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The text follows as a separate word, so "-1" and the empty string reach the seed's own check
    // as values.
    const std::vector<const char*> argv{"tasselfin", "--seed", c.text};
    HostOptions options;
    std::string error;
    // Fatal on a mismatch, since the checks that follow are chosen by the expected result.
    ASSERT_EQ(HostOptions::parse(3, argv.data(), &options, &error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--seed wants a whole number from 0 to 4294967295"), std::string::npos)
          << error;
      continue;
    }
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, c.seed);
  }
  HostOptions unseeded;
  std::string error;
  const std::vector<const char*> bare{"tasselfin"};
  ASSERT_TRUE(HostOptions::parse(1, bare.data(), &unseeded, &error));
  EXPECT_FALSE(unseeded.seeded) << "without the option the real random numbers stay";
}

TEST(HostOptions, AnAdHostIsANameOrAddressWithAnOptionalPortOnly) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Ports run from 1 to 65535, without a sign, and a colon must have a port after it and a host
  // before it. A numeric IPv6 address needs its brackets: in a bare "::1" the last colon could
  // just as well introduce port 1. A scheme, path, user name or trailing text is refused.
  constexpr std::array<Case, 19> kCases{{
      {"127.0.0.1:8123", true},
      {"ads.example", true},
      {"[::1]:8080", true},
      {"[::1]", true},
      {"h:1", true},
      {"h:65535", true},
      {"", false},
      {"host/path", false},
      {"user@host", false},
      {"host:80 x", false},
      {"http://host", false},
      {"h:99999", false},
      {"h:65536", false},
      {"h:0", false},
      {"h:", false},
      {":80", false},
      {"h:+80", false},
      {"::1", false},
      {"[::1]:0", false},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::vector<const char*> argv{"tasselfin", "--ad-host", c.text};
    HostOptions options;
    std::string error;
    EXPECT_EQ(HostOptions::parse(3, argv.data(), &options, &error), c.ok) << error;
    if (c.ok) {
      // The accepted text is kept exactly as typed, with brackets and port still in place.
      EXPECT_EQ(options.adHost, c.text);
    } else {
      EXPECT_NE(error.find("--ad-host"), std::string::npos) << error;
    }
  }
}

TEST(HostOptions, ClockForms) {
  struct Case {
    const char* text;
    bool ok;
    HostOptions::Clock clock;
    long long value;
  };
  // The first character decides: "=" sets an absolute time, "+" or "-" shifts the clock by that
  // many seconds. A bare number is refused because it could mean either, and an absolute time
  // takes no sign of its own.
  constexpr std::array<Case, 8> kCases{{
      {"=1700000000", true, HostOptions::Clock::Set, 1700000000},
      {"+3600", true, HostOptions::Clock::Shift, 3600},
      {"-60", true, HostOptions::Clock::Shift, -60},
      {"+0", true, HostOptions::Clock::Shift, 0},
      {"3600", false, HostOptions::Clock::Real, 0},
      {"=", false, HostOptions::Clock::Real, 0},
      {"+1h", false, HostOptions::Clock::Real, 0},
      {"=-5", false, HostOptions::Clock::Real, 0},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    HostOptions::Clock clock = HostOptions::Clock::Real;
    std::time_t value = 0;
    EXPECT_EQ(HostOptions::parseClock(c.text, &clock, &value), c.ok);
    // What a refused text leaves in clock and value is not checked, so the last two columns of
    // those rows are only fillers.
    if (!c.ok) continue;
    EXPECT_EQ(clock, c.clock);
    EXPECT_EQ(value, c.value);
  }
}

TEST(HostOptions, ClockValuesOutsideWhatTheGameCanStoreAreRefused) {
  // The limits are built from the parser's own constants, so the rows stay on the edge if those
  // move.
  const std::string latest = std::to_string(HostOptions::kLatestClock);
  // The full width of the allowed times is the largest shift accepted, in either direction.
  const std::string span = std::to_string(HostOptions::kLatestClock - HostOptions::kEarliestClock);
  struct Case {
    std::string text;
    bool ok;
  };
  // Both ends are inclusive and one second past the latest is refused. 2147483647, the largest
  // signed 32-bit time, already lies beyond that limit. The 19-digit values are the largest a
  // signed 64-bit number holds: added to a present-day time they would overflow, so a shift has to
  // be checked before it is applied.
  const std::array<Case, 9> kCases{{
      {"=0", true},
      {"=" + latest, true},
      {"=" + std::to_string(HostOptions::kLatestClock + 1), false},
      {"=2147483647", false},
      {"=9223372036854775807", false},
      {"+" + span, true},
      {"-" + span, true},
      {"+9223372036854775807", false},
      {"-9223372036854775807", false},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::vector<const char*> argv{"tasselfin", "--clock", c.text.c_str()};
    HostOptions options;
    std::string error;
    EXPECT_EQ(HostOptions::parse(3, argv.data(), &options, &error), c.ok) << error;
    if (c.ok) continue;
    // The refused value must appear as it was typed, sign or "=" included.
    EXPECT_NE(error.find(c.text), std::string::npos) << error;
    EXPECT_NE(error.find("outside the times the game can store (1970-01-01 to 2038-01-12)"),
              std::string::npos)
        << error;
  }
}

TEST(HostOptions, WindowSizesOutOfRangeAreRefused) {
  // A zero side, a missing height, a missing width, a third number and a width that is too large:
  // one row for each way a size can go wrong.
  const std::array<const char*, 5> kBad{"0x640", "360x", "x640", "360x640x2", "99999x640"};
  for (const char* size : kBad) {
    SCOPED_TRACE(size);
    const std::vector<const char*> argv{"tasselfin", "--window", size};
    HostOptions options;
    std::string error;
    EXPECT_FALSE(HostOptions::parse(3, argv.data(), &options, &error));
    EXPECT_NE(error.find(size), std::string::npos) << error;
  }
}

// Fourteen lines give twelve commands, because the comment line and the blank one produce none.
// Parsing does not stop at "quit": the colour line after it still becomes the last command.
TEST(Script, ValidLinesBecomeCommands) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      Script::parse("# a session\n"
                    "\n"
                    "  wait 1.5   # trailing comment\n"
                    "tap 320 568\n"
                    "drag 10 20 30 40\n"
                    "drag 10 20 30 40 0.5\n"
                    "clock +60\n"
                    "clock =1700000000\n"
                    "background\r\n"
                    "foreground\n"
                    "shot out/a.png\n"
                    "scene\n"
                    "quit\n"
                    "colour 320 590.5\n",
                    "s.txt", &script, &error))
      << error;
  const auto& c = script.commands();
  // Fatal, because the indexes below would reach past the end of a shorter list.
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[11].kind, Script::Kind::Colour);
  EXPECT_EQ(c[11].numbers, (std::vector<double>{320, 590.5}));
  EXPECT_EQ(c[0].kind, Script::Kind::Wait);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].numbers, std::vector<double>{1.5});
  EXPECT_EQ(c[1].numbers, (std::vector<double>{320, 568}));
  EXPECT_EQ(c[2].numbers, (std::vector<double>{10, 20, 30, 40, 0.1})) << "a default time";
  EXPECT_EQ(c[3].numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));
  // False means the value is a shift from the current clock, true that it is an absolute time; the
  // number alone would not tell them apart.
  EXPECT_FALSE(c[4].setClock);
  EXPECT_EQ(c[4].clockValue, 60);
  EXPECT_TRUE(c[5].setClock);
  EXPECT_EQ(c[5].clockValue, 1700000000);
  EXPECT_EQ(c[6].kind, Script::Kind::Background) << "a CR line end is white space";
  EXPECT_EQ(c[7].kind, Script::Kind::Foreground);
  EXPECT_EQ(c[8].file, "out/a.png");
  EXPECT_EQ(c[9].kind, Script::Kind::Scene);
  EXPECT_EQ(c[10].kind, Script::Kind::Quit);
}

TEST(Script, TimesThatCannotBeRunOrStoredAreRefused) {
  struct Case {
    std::string line;
    const char* reason;  // empty: accepted
  };
  // 86400 is still accepted and anything above it is not, for a drag's time as much as for a wait.
  // The words nan and inf need rows of their own because strtod reads both as numbers, and a NaN
  // fails every ordered comparison, so range checks written as "too small" or "too large" would
  // let it through.
  const std::array<Case, 11> kCases{{
      {"wait 86400", ""},
      {"wait 1e300", "wait takes at most 86400 seconds"},
      {"wait 86400.5", "wait takes at most 86400 seconds"},
      {"wait -0.5", "wait needs a time of 0 or more"},
      {"wait nan", "\"nan\" is not a number"},
      {"wait inf", "\"inf\" is not a number"},
      {"drag 1 2 3 4 1e300", "drag takes at most 86400 seconds"},
      {"clock =" + std::to_string(HostOptions::kLatestClock), ""},
      {"clock =9223372036854775807", "outside the times the game can store"},
      {"clock +9223372036854775807", "outside the times the game can store"},
      {"clock -9223372036854775807", "outside the times the game can store"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Script script;
    std::string error;
    const bool ok = Script::parse(c.line + "\n", "s.txt", &script, &error);
    // A row expects success exactly when its reason is the empty string.
    EXPECT_EQ(ok, *c.reason == '\0') << error;
    if (!ok) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST(Script, TheErrorNamesTheFirstBadLine) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::parse("tap 1 2\nwait nan\ntap\n", "play.txt", &script, &error));
  EXPECT_EQ(error, "play.txt:2: \"nan\" is not a number: wait nan");
}

}  // namespace

/*
 * Turns the text of a session into a list of checked commands. Script::parse goes through it line
 * by line, cuts the comment, splits the rest at white space and hands the words to readArguments,
 * which picks the kind by name and fills in the numbers, clock value or file. Commands gather in a
 * local Script that is moved to the caller only after the last line passed, so a failed parse
 * leaves *out untouched. The helpers give the bare reason; parse adds the name, line number and
 * text.
 */
#include "desktop/Script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "desktop/HostOptions.h"

namespace desktop {

namespace {

constexpr double kDefaultDragSeconds = 0.1;

// A stretch of frames that can be run: 0 up to the host's longest run; the reason in *why.
bool runnable(const std::string& name, double seconds, std::string* why) {
  // Both ends are allowed: 0 and kLongestRun itself pass. NaN would slip through both comparisons,
  // so the value must come through toNumber first.
  if (seconds < 0) {
    *why = name + " needs a time of 0 or more";
    return false;
  }
  if (seconds > HostOptions::kLongestRun) {
    char longest[32] = {};
    std::snprintf(longest, sizeof longest, "%.0f", HostOptions::kLongestRun);
    *why = name + " takes at most " + longest + " seconds";
    return false;
  }
  return true;
}

bool toNumber(const std::string& word, double* value) {
  char* end = nullptr;
  const double parsed = std::strtod(word.c_str(), &end);
  // The whole word has to be the number: "1.5s" stops at the s and fails. "nan", "inf" and an
  // overflow such as "1e999" fail as not finite.
  if (word.empty() || end == nullptr || *end != '\0' || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// Fills the command from the words after its name; the reason in *why when they do not fit.
bool readArguments(const std::string& name, const std::vector<std::string>& args,
                   Script::Command* c, std::string* why) {
  // c->numbers[0] and c->numbers[4] exist only once this has returned true, so callers test the
  // result before they index.
  auto numbers = [&](std::size_t least, std::size_t most) {
    if (args.size() < least || args.size() > most) {
      *why = name + " takes " +
             (least == most ? std::to_string(least)
                            : std::to_string(least) + " or " + std::to_string(most)) +
             " numbers";
      return false;
    }
    for (const std::string& a : args) {
      double v = 0;
      if (!toNumber(a, &v)) {
        *why = "\"" + a + "\" is not a number";
        return false;
      }
      c->numbers.push_back(v);
    }
    return true;
  };
  if (name == "wait") {
    c->kind = Script::Kind::Wait;
    return numbers(1, 1) && runnable(name, c->numbers[0], why);
  }
  if (name == "tap") {
    c->kind = Script::Kind::Tap;
    return numbers(2, 2);
  }
  if (name == "colour") {
    c->kind = Script::Kind::Colour;
    return numbers(2, 2);
  }
  if (name == "drag") {
    c->kind = Script::Kind::Drag;
    if (!numbers(4, 5)) return false;
    // From here on a drag has five numbers: "drag 0 0 10 10" becomes 0 0 10 10 0.1.
    if (c->numbers.size() == 4) c->numbers.push_back(kDefaultDragSeconds);
    return runnable(name, c->numbers[4], why);
  }
  if (name == "clock") {
    c->kind = Script::Kind::Clock;
    HostOptions::Clock clock = HostOptions::Clock::Real;
    if (args.size() != 1 || !HostOptions::parseClock(args[0], &clock, &c->clockValue)) {
      *why = "clock takes +SECONDS or =UNIX";
      return false;
    }
    c->setClock = clock == HostOptions::Clock::Set;
    // The value is a moment in the = form and a shift in the + form, so each has its own range
    // test.
    if (c->setClock ? !HostOptions::clockInRange(c->clockValue)
                    : !HostOptions::shiftInRange(c->clockValue)) {
      *why = "clock " + args[0] + (c->setClock ? " is" : " moves the clock") +
             " outside the times the game can store (" + HostOptions::clockRangeText() + ")";
      return false;
    }
    return true;
  }
  if (name == "shot") {
    c->kind = Script::Kind::Shot;
    if (args.size() != 1) {
      *why = "shot takes one file name (without spaces)";
      return false;
    }
    c->file = args[0];
    return true;
  }
  struct Bare {
    const char* name;
    Script::Kind kind;
  };
  static constexpr Bare kBare[] = {{"background", Script::Kind::Background},
                                   {"foreground", Script::Kind::Foreground},
                                   {"scene", Script::Kind::Scene},
                                   {"quit", Script::Kind::Quit}};
  for (const Bare& bare : kBare) {
    // Names match exactly, case included; one that matches no entry ends at the unknown-command
    // reason.
    if (name != bare.name) continue;
    c->kind = bare.kind;
    if (args.empty()) return true;
    *why = name + " takes no argument";
    return false;
  }
  *why = "unknown command \"" + name + "\"";
  return false;
}

}  // namespace

bool Script::parse(const std::string& text, const std::string& name, Script* out,
                   std::string* error) {
  Script script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Without a '#', find gives npos and the whole line stays. A '#' cuts inside a word too: "shot
    // a#b.png" names the file a.
    std::string content = line.substr(0, line.find('#'));
    std::istringstream words(content);
    std::vector<std::string> parts;
    std::string word;
    while (words >> word) parts.push_back(word);
    if (parts.empty()) continue;
    Command command;
    command.line = number;
    std::string why;
    // parts holds at least the name here, so begin() + 1 is valid and a lone name gives an empty
    // list.
    if (!readArguments(parts[0], {parts.begin() + 1, parts.end()}, &command, &why)) {
      // getline keeps the '\r' of a CRLF ending; the word split skips it as white space, but the
      // quoted line would carry it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      *error = name + ":" + std::to_string(number) + ": " + why + ": " + line;
      return false;
    }
    script.commands_.push_back(command);
  }
  *out = std::move(script);
  return true;
}

}  // namespace desktop

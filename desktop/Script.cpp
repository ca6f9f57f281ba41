#include "desktop/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "desktop/HostOptions.h"

namespace desktop {

namespace {

constexpr double kDefaultDragSeconds = 0.1;

bool toNumber(const std::string& word, double* value) {
  char* end = nullptr;
  const double parsed = std::strtod(word.c_str(), &end);
  if (word.empty() || end == nullptr || *end != '\0' || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// Fills the command from the words after its name; the reason in *why when they do not fit.
bool readArguments(const std::string& name, const std::vector<std::string>& args,
                   Script::Command* c, std::string* why) {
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
    if (!numbers(1, 1)) return false;
    if (c->numbers[0] < 0) {
      *why = "wait needs a time of 0 or more";
      return false;
    }
    return true;
  }
  if (name == "tap") {
    c->kind = Script::Kind::Tap;
    return numbers(2, 2);
  }
  if (name == "drag") {
    c->kind = Script::Kind::Drag;
    if (!numbers(4, 5)) return false;
    if (c->numbers.size() == 4) c->numbers.push_back(kDefaultDragSeconds);
    if (c->numbers[4] < 0) {
      *why = "drag needs a time of 0 or more";
      return false;
    }
    return true;
  }
  if (name == "clock") {
    c->kind = Script::Kind::Clock;
    HostOptions::Clock clock = HostOptions::Clock::Real;
    if (args.size() != 1 || !HostOptions::parseClock(args[0], &clock, &c->clockValue)) {
      *why = "clock takes +SECONDS or =UNIX";
      return false;
    }
    c->setClock = clock == HostOptions::Clock::Set;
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
    std::string content = line.substr(0, line.find('#'));
    std::istringstream words(content);
    std::vector<std::string> parts;
    std::string word;
    while (words >> word) parts.push_back(word);
    if (parts.empty()) continue;
    Command command;
    command.line = number;
    std::string why;
    if (!readArguments(parts[0], {parts.begin() + 1, parts.end()}, &command, &why)) {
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

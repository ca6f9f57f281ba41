// The engine's modules depend one way only, in the order engine/CMakeLists.txt writes down
// (TASSELFIN_ENGINE_MODULES, bottom first): a source includes engine headers of its own module
// or of one listed before it, and nothing from outside the engine. The scan is tried on a made-up
// tree first, so that a scan which finds nothing cannot pass for a clean engine. The engine also
// names neither the product nor the desktop's ways: the hosts' platforms hold those.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string. For CMakeLists.txt that gives an empty
  // module order, which the test then reports.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string sourceDir() {
  // getenv returns null for an unset variable, which must not reach std::string. The tests that
  // use the folder fail on the empty result, so a missing variable cannot hide them.
  const char* dir = std::getenv("TASSELFIN_SOURCE_DIR");
  return dir ? dir : "";
}

// The words of set(TASSELFIN_ENGINE_MODULES ...); empty when the list is missing.
std::vector<std::string> moduleOrder(const std::string& cmakeText) {
  // [^)]* also matches line ends, so the list may spread over several lines up to the first
  // closing bracket.
  std::smatch match;
  if (!std::regex_search(cmakeText, match,
                         std::regex(R"(set\(TASSELFIN_ENGINE_MODULES([^)]*)\))"))) {
    return {};
  }
  std::istringstream words(match[1].str());
  std::vector<std::string> order;
  for (std::string word; words >> word;) order.push_back(word);
  return order;
}

// One line per include that breaks the order, per folder the order does not name, and per
// quoted include from outside the engine.
std::vector<std::string> violations(const fs::path& engineDir,
                                    const std::vector<std::string>& order) {
  std::vector<std::string> found;
  // The position in the list, or order.size() for a name that is not in it, which ranks above all
  // listed modules.
  const auto rank = [&](const std::string& module) {
    return std::find(order.begin(), order.end(), module) - order.begin();
  };
  // Spaces around the # are allowed. Includes in angle brackets do not match, so standard and
  // library headers are not judged.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(engineDir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting makes the report the same on every run, and the
  // test below compares it line by line.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, engineDir);
    // The first part of the path is the module. A source lying directly in engine/ has its own
    // file name here and is reported as an unknown folder.
    const std::string module = relative.begin()->string();
    const std::string name = "engine/" + relative.generic_string();
    if (rank(module) == static_cast<std::ptrdiff_t>(order.size())) {
      found.push_back(name + ": folder \"" + module + "\" is not in the module order");
      // An unlisted folder has the highest rank, so none of its includes could point up; the one
      // line about the folder stands for the whole file.
      continue;
    }
    std::istringstream lines(readFile(file));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1].str();
      const std::string where = name + ":" + std::to_string(number) + ": \"" + target + "\"";
      if (target.rfind("engine/", 0) != 0) {
        found.push_back(where + " is not an engine header");
        continue;
      }
      // 7 is the length of "engine/", so "engine/high/Top.h" gives "high". Equal ranks pass, which
      // allows includes within a module, and an unlisted module counts as up from any listed one.
      const std::string used = fs::path(target.substr(7)).begin()->string();
      if (rank(used) > rank(module)) found.push_back(where + " points up the module order");
    }
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ModuleOrder, TheScanFindsEveryKindOfBreak) {
  engine::testing::TempDir dir;
  const std::string root = dir.path() + "engine/";
  // The <vector> here, the includes within a module and the one from high to low must stay
  // unreported; Reach.cpp, Game.cpp and Lost.h each break one rule.
  dir.write("engine/low/Base.h", "#pragma once\n#include <vector>\n");
  dir.write("engine/low/Base.cpp", "#include \"engine/low/Base.h\"\n");
  dir.write("engine/high/Top.cpp",
            "#include \"engine/high/Top.h\"\n#include \"engine/low/Base.h\"\n");
  dir.write("engine/high/Top.h", "#pragma once\n");
  dir.write("engine/low/Reach.cpp", "#include <map>\n  #  include \"engine/high/Top.h\"\n");
  dir.write("engine/low/Game.cpp", "#include \"Classes/Common.h\"\n");
  dir.write("engine/stray/Lost.h", "#pragma once\n");

  const std::vector<std::string> expected{
      "engine/low/Game.cpp:1: \"Classes/Common.h\" is not an engine header",
      "engine/low/Reach.cpp:2: \"engine/high/Top.h\" points up the module order",
      "engine/stray/Lost.h: folder \"stray\" is not in the module order",
  };
  EXPECT_EQ(violations(root, {"low", "high"}), expected);
  EXPECT_EQ(moduleOrder("# comment\nset(TASSELFIN_ENGINE_MODULES low\n  high)\n"),
            (std::vector<std::string>{"low", "high"}));
}

TEST(ModuleOrder, EveryEngineIncludePointsDownTheWrittenOrder) {
  ASSERT_FALSE(sourceDir().empty());
  const fs::path engineDir = fs::path(sourceDir()) / "engine";
  const std::vector<std::string> order = moduleOrder(readFile(engineDir / "CMakeLists.txt"));
  // With an empty order the scan would report every source file, so the missing list is named here
  // first.
  ASSERT_FALSE(order.empty()) << "engine/CMakeLists.txt writes down no module order";
  EXPECT_EQ(order.front(), "core");
  EXPECT_EQ(order.back(), "app") << "the director is on top";
  const std::vector<std::string> found = violations(engineDir, order);
  EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(ModuleOrder, TheEngineNamesNoProductAndNoDesktopConvention) {
  ASSERT_FALSE(sourceDir().empty());
  // Write new words in lower case: the text is lowered before the search, so a capital letter here
  // would never match.
  const std::array<const char*, 6> kWords{"tasselfin",    "xdg",     "posix_spawn",
                                          ".local/share", "android", "linux"};
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceDir()) / "engine")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::string text = readFile(entry.path());
    // tolower is undefined for negative values, and a plain char above 0x7F may be negative, hence
    // the step through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : kWords) {
      // The whole text is searched, comments and longer words included. A word is reported once
      // for a file, however often it occurs there.
      if (text.find(word) != std::string::npos) {
        found.push_back(entry.path().filename().string() + " names \"" + word + "\"");
      }
    }
  }
  std::sort(found.begin(), found.end());
  EXPECT_TRUE(found.empty()) << joined(found);
}

}  // namespace

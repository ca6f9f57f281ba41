// The game's classes include one another without a cycle: a header and its source count as one
// unit, and no unit reaches itself through the includes of others. Screens reach each other
// through the navigator, so that a new screen touches only the navigator's registration. The
// scan is tried on a made-up folder first, so that a scan which finds nothing cannot pass for a
// clean one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Unit (file name without extension) to the other units of the folder it includes.
Graph includeGraph(const fs::path& folder) {
  Graph graph;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  for (const fs::path& file : files) graph[file.stem().string()];
  const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)\.h")re");
  for (const fs::path& file : files) {
    const std::string unit = file.stem().string();
    std::istringstream lines(readFile(file));
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1].str();
      if (target != unit && graph.count(target) != 0) graph[unit].insert(target);
    }
  }
  return graph;
}

// Every group of two or more units that reach one another, its units in order, one per line.
std::vector<std::string> cycles(const Graph& graph) {
  const auto reaches = [&graph](const std::string& from, const std::string& to) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
      const std::string unit = todo.back();
      todo.pop_back();
      for (const std::string& next : graph.at(unit)) {
        if (next == to) return true;
        if (seen.insert(next).second) todo.push_back(next);
      }
    }
    return false;
  };
  std::vector<std::string> found;
  std::set<std::string> placed;
  for (const auto& [unit, edges] : graph) {
    if (placed.count(unit) != 0) continue;
    std::string group = unit;
    for (const auto& [other, unused] : graph) {
      if (other != unit && reaches(unit, other) && reaches(other, unit)) {
        group += " " + other;
        placed.insert(other);
      }
    }
    if (group != unit) found.push_back(group);
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ClassIncludes, TheScanFindsACycleThroughAHeaderAndItsSource) {
  engine::testing::TempDir dir;
  // A's header is clean; its source includes B, whose source includes A back.
  dir.write("game/A.h", "#pragma once\n#include <vector>\n");
  dir.write("game/A.cpp", "#include \"A.h\"\n#include \"B.h\"\n");
  dir.write("game/B.h", "#pragma once\n#include \"engine/core/Ref.h\"\n");
  dir.write("game/B.cpp", "#include \"B.h\"\n  #  include \"A.h\"\n");
  // C uses both and is used by none: no cycle.
  dir.write("game/C.cpp", "#include \"A.h\"\n#include \"B.h\"\n#include \"Missing.h\"\n");
  // D, E and F form a longer ring.
  dir.write("game/D.h", "#pragma once\n#include \"E.h\"\n");
  dir.write("game/E.cpp", "#include \"F.h\"\n");
  dir.write("game/F.h", "#pragma once\n#include \"D.h\"\n");

  const fs::path folder = fs::path(dir.path()) / "game";
  EXPECT_EQ(cycles(includeGraph(folder)), (std::vector<std::string>{"A B", "D E F"}));
}

TEST(ClassIncludes, NoGameClassReachesItselfThroughItsIncludes) {
  const char* source = std::getenv("TASSELFIN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const Graph graph = includeGraph(fs::path(source) / "Classes");
  ASSERT_GT(graph.size(), 20u) << "the scan found no game classes";
  ASSERT_FALSE(graph.at("Main").empty()) << "the scan read no includes";
  const std::vector<std::string> found = cycles(graph);
  EXPECT_TRUE(found.empty()) << "units that include one another:\n" << joined(found);
}

}  // namespace

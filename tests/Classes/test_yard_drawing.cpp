// The yard's screen and its camera draw and ask: they read and write no row themselves, so every
// rule of the yard stays in a rule class whose own tests reach it without a scene. The scan is
// tried on made-up sources first, so that a scan which finds nothing cannot pass for a clean one.

#include <gtest/gtest.h>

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

// The lines of the file that call the database gateway's reads or writes, as "line: text".
std::vector<std::string> statementCalls(const fs::path& file) {
  static const std::regex call(
      R"re(\b(selectData|selectWhole|insertData|insertAll|updateData|deleteData|createTable|runTransaction|getMaxID|findMaxID)\s*\()re");
  std::ifstream in(file);
  std::vector<std::string> found;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string code = line.substr(0, line.find("//"));
    if (std::regex_search(code, call)) found.push_back(std::to_string(number) + ": " + line);
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(YardDrawing, TheScanFindsACallAndPassesOverComments) {
  engine::testing::TempDir dir;
  dir.write("Yard.cpp",
            "// selectData(\"toy\") only in a comment\n"
            "void f() {\n"
            "  db->updateData(\"toy\", \"spot_id = 0\", \"id = 1\");\n"
            "  const auto rows = db ->  selectData (\"gift\", \"chara_id > 0\");  // and a note\n"
            "  YardRows::visits();\n"
            "}\n");
  const std::vector<std::string> found = statementCalls(fs::path(dir.path()) / "Yard.cpp");
  ASSERT_EQ(found.size(), 2u) << joined(found);
  EXPECT_EQ(found[0].substr(0, 2), "3:");
  EXPECT_EQ(found[1].substr(0, 2), "4:");
}

TEST(YardDrawing, TheYardAndItsCameraLeaveTheRowsToTheRuleClasses) {
  const char* source = std::getenv("TASSELFIN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const char* name : {"Main.cpp", "YardCamera.cpp"}) {
    SCOPED_TRACE(name);
    const fs::path file = fs::path(source) / "Classes" / name;
    ASSERT_TRUE(fs::is_regular_file(file));
    const std::vector<std::string> found = statementCalls(file);
    EXPECT_TRUE(found.empty()) << "statements in the drawing:\n" << joined(found);
  }
}

}  // namespace

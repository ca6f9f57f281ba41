/*
 * Drives the static helpers of Common that turn master CSV text into rows, fields and numbers. The
 * fixture tests write a master with writeMaster and read it back through Common::getCSV, so the
 * file search, the header skip and the escape rule are checked together on a real file. The plain
 * tests need no files and call split, csvField, csvCell, stoi and acceptsFood on values in memory.
 */
#include <gtest/gtest.h>

#include <array>

#include "DataFixture.h"

namespace {

using gamedata::DataFixture;

class CommonCsvTest : public DataFixture {};

TEST_F(CommonCsvTest, MasterFilesSplitIntoRowsAndFields) {
  struct Case {
    const char* name;
    std::string text;
    CsvTable expected;
  };
  // The header line yields no row. A backslash before a comma puts the comma into the field, and
  // one before a line break carries the line on with the break kept. In "1,,3," the inner empty
  // field stays but the one after the last comma goes, so there are 3 fields, not 4.
  const std::array<Case, 13> cases{{
      {"escaped comma in a later field", "h\n1,a\\,b\n2,c\n", {{"1", "a,b"}, {"2", "c"}}},
      {"escaped comma in the first field", "h\nx\\,y,z\n", {{"x,y", "z"}}},
      {"two escaped commas in one field", "h\n1,a\\,b\\,c,d\n", {{"1", "a,b,c", "d"}}},
      {"escaped comma then a plain one", "h\n1,a\\,,d\n", {{"1", "a,", "d"}}},
      {"escaped comma in the last field", "h\n1,a\\,b", {{"1", "a,b"}}},
      {"line continued by a backslash",
       "h\n1,first\\\nsecond,3\n2,x\n",
       {{"1", "first\nsecond", "3"}, {"2", "x"}}},
      {"empty field kept, empty last field dropped", "h\n1,,3,\n", {{"1", "", "3"}}},
      {"carriage return stays", "h\r\n1,a\r\n", {{"1", "a\r"}}},
      {"empty line is a row without fields", "h\n1,a\n\n3,c\n", {{"1", "a"}, {}, {"3", "c"}}},
      {"separator at the start", "h\n,b\n", {{"", "b"}}},
      {"no final line break", "h\n1,a", {{"1", "a"}}},
      {"header only", "id,name\n", {}},
      {"empty file", "", {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases overwrite one master name, so a table kept from an earlier call would fail the
    // second case.
    writeMaster("case", c.text);
    EXPECT_EQ(Common::getCSV("case"), c.expected);
  }
}

TEST_F(CommonCsvTest, MissingMasterIsEmptyAndEveryCallReadsTheFileAgain) {
  EXPECT_TRUE(Common::getCSV("no_such_master").empty());
  writeMaster("toy", "id,name\n1,ball\n");
  ASSERT_EQ(Common::getCSV("toy").size(), 1u);
  writeMaster("toy", "id,name\n1,ball\n2,box\n");
  const CsvTable table = Common::getCSV("toy");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1], (std::vector<std::string>{"2", "box"}));
}

TEST_F(CommonCsvTest, MastersAreFoundBesideTheSearchPaths) {
  // The game searches "ui" only; "csv/" lies beside it under the asset root.
  ASSERT_EQ(engine::FileUtils::instance().searchPaths(), (std::vector<std::string>{"ui"}));
  // Row indexes leave out the header, so table[1] is the second cat. Column 7 is the rate that the
  // gift tests use for cat 2.
  const CsvTable table = Common::getCSV("chara");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1][1], "Kuro");
  EXPECT_EQ(Common::stoi(table[1][7]), 7);
}

TEST(CommonSplit, PiecesForOtherSeparatorsAndTheCallersTextUnchanged) {
  struct Case {
    std::string text;
    std::string separator;
    std::vector<std::string> expected;
  };
  // An empty piece before a separator is kept and an empty rest after the last one is dropped: ","
  // gives one empty piece, while "" gives none.
  const std::array<Case, 6> cases{{
      {"a,b", ",", {"a", "b"}},
      {",", ",", {""}},
      {"a,,", ",", {"a", ""}},
      {"\\,", ",", {","}},
      {"a;;b", ";;", {"a", "b"}},
      {"", ",", {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string before = c.text;
    EXPECT_EQ(Common::split(c.text, c.separator), c.expected);
    EXPECT_EQ(c.text, before);
  }
}

TEST(CommonCsvField, RowsAndColumnsOutsideTheMasterReadAsEmpty) {
  const CsvTable table{{"1", "ball", "10"}, {"2"}};
  struct Case {
    long long row;
    std::size_t column;
    std::string expected;
  };
  // The row is a long long so that big values reach the bounds check whole. Cut to 32 bits, 2^40
  // would become 0 and read "1" from the first row.
  const std::array<Case, 7> cases{{
      {0, 0, "1"},
      {0, 2, "10"},
      {1, 0, "2"},
      {1, 1, ""},  // a short row
      {2, 0, ""},  // past the last row
      {-1, 0, ""},
      {(1LL << 40), 0, ""},  // past the range of a 32-bit index
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(Common::csvField(table, c.row, c.column), c.expected);
  }
  EXPECT_EQ(Common::csvField({}, 0, 0), "");
  EXPECT_EQ(Common::csvCell(table[0], 1), "ball");
  EXPECT_EQ(Common::csvCell(table[0], 3), "");
  EXPECT_EQ(Common::stoi(Common::csvField(table, 5, 2)), 0);
}

TEST(CommonAcceptsFood, AnyFoodForZeroElseTheIdAnywhereInTheText) {
  struct Case {
    const char* filter;
    int foodId;
    bool accepted;
  };
  // The filter is searched as text for the digits of the id, so "12" accepts 1 and 2. "0" as the
  // whole text accepts any food, but "00" does not.
  const std::array<Case, 6> cases{{
      {"0", 7, true},
      {"12", 1, true},
      {"12", 2, true},
      {"2", 1, false},
      {"", 1, false},
      {"00", 3, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " / " + std::to_string(c.foodId));
    EXPECT_EQ(Common::acceptsFood(c.filter, c.foodId), c.accepted);
  }
}

}  // namespace

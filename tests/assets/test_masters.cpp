// The shipped masters keep every rule the game's code relies on, and the
// check itself catches each kind of break (so a broken master fails here,
// not in the player's game).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "MasterRules.h"
#include "Masters.h"
#include "PackPaths.h"
#include "desktop/HostOptions.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace assetcheck {
namespace {

// The file utilities are one shared instance, so the root stays set after a test ends. A test that
// reads masters through Common::getCSV or MasterRules has to set its own root first, or it reads
// whatever the test before it left.
void pointAt(const std::string& root) {
  engine::FileUtils::instance().setAssetRoot(root);
  engine::FileUtils::instance().setSearchPaths({"ui"});
}

TEST(ShippedMasters, KeepEveryRuleTheCodeReliesOn) {
  pointAt(packRoot());
  // MasterRules reads the masters in its constructor, so it must be made after pointAt().
  const std::vector<std::string> failures = MasterRules().check();
  EXPECT_TRUE(failures.empty()) << "broken rules:" << joined(failures);
}

// Catches a stale pack: the source was edited but the pack was not built again. Both sides are
// read by full path, so this test needs no pointAt().
TEST(ShippedMasters, PackCopiesMatchTheSources) {
  const std::array<const char*, 12> masters = {"push",     "chara",    "souvenir",  "toy",
                                               "toy_spot", "food",     "food_spot", "anime",
                                               "area",     "exchange", "login",     "purchase"};
  const auto& files = engine::FileUtils::instance();
  for (const char* m : masters) {
    SCOPED_TRACE(m);
    const std::string source = files.readAll(sourceAssets() + "csv/" + m + ".csv");
    // Without this an empty source and an empty pack copy would compare equal and pass.
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(files.readAll(packRoot() + "csv/" + m + ".csv"), source);
  }
}

// The game reads every cell by the column its master description names: a file whose header
// strays from that description (a column added, dropped or moved) is read in the wrong place.
template <typename Master>
void expectHeader() {
  SCOPED_TRACE(Master::kFile);
  const std::string text =
      engine::FileUtils::instance().readAll(sourceAssets() + "csv/" + Master::kFile + ".csv");
  std::string want;
  // The comma goes in front of every name but the first: "id", then "id,text".
  for (const char* name : Master::kHeader) want += (want.empty() ? "" : ",") + std::string(name);
  // Compares the raw first line exactly, so a carriage return before the line feed or a space
  // after a comma fails too. A file with no line feed is compared whole.
  EXPECT_EQ(text.substr(0, text.find('\n')), want);
}

TEST(ShippedMasters, HeadersAreTheColumnsTheGameReadsBy) {
  using namespace masters;
  expectHeader<Push>();
  expectHeader<Chara>();
  expectHeader<Souvenir>();
  expectHeader<Toy>();
  expectHeader<ToySpot>();
  expectHeader<Food>();
  expectHeader<FoodSpot>();
  expectHeader<Anime>();
  expectHeader<Area>();
  expectHeader<Exchange>();
  expectHeader<Login>();
  expectHeader<Purchase>();
}

// The largest number in one column of a shipped master.
int largest(const std::string& master, std::size_t column) {
  // Stays 0 when the master has no rows or they are too short for the column, which is why the
  // caller asserts that its results are above 0.
  int most = 0;
  for (const auto& row : Common::getCSV(master)) {
    if (column < row.size()) most = std::max(most, Common::stoi(row[column]));
  }
  return most;
}

TEST(ShippedMasters, TheLongestTimeAheadFitsTheHostsClockMargin) {
  // The host refuses clocks closer to the 32-bit end than its margin: every time the game stores
  // must fit in it. The masters give the food's length, and a visit's latest arrival plus its
  // longest stay; the away invader comes at most a day and a half ahead.
  pointAt(packRoot());
  // Everything is brought to seconds: food and stay lengths are in minutes, arrival is in seconds
  // already. With the minimal masters below, food gives 60 * 60 = 3600 and a visit 30 + 10 * 60 =
  // 630, so the food's 3600 would count.
  const int food = largest("food", masters::Food::kDurationMinutes) * 60;
  // The two maxima may come from a toy and a pattern that never meet; the sum is then only an
  // upper bound, which is enough here.
  const int visit = largest("toy", masters::Toy::kArrivalMaxSeconds) +
                    largest("anime", masters::Anime::kStayMaxMinutes) * 60;
  ASSERT_GT(food, 0);
  ASSERT_GT(visit, 0);
  // A day and a half is 129600 seconds. The wide type also makes the sum below 64-bit.
  const long long awayInvader = 36 * 3600;
  EXPECT_LE(std::max(food, visit) + awayInvader, desktop::HostOptions::kClockMargin);
}

// The smallest masters the game runs on; each case below breaks one of them.
struct Master {
  const char* name;
  const char* text;
};
// The rows lean on each other: the one pattern joins toy 1 and cat 1, its filter 0 accepts food 1,
// the toy's type 1 has a spot, and the cat's souvenir 1 exists. Changing one master can therefore
// break a rule reported under another. Purchase may be left with its header alone.
constexpr std::array<Master, 12> kMinimal = {{
    {"push", "id,text\n1,a\n2,b\n3,c\n4,d\n5,e\n6,f\n"},
    {"chara", "id,name,profile,a1,a2,stay,souvenir,rate\n1,Solo,A cat.,Calm,Shy,10,1,12\n"},
    {"souvenir", "id,name,description\n1,Pebble,A pebble.\n"},
    {"toy", "id,name,description,pn,pg,min,max,type\n1,Box,A box.,100,0,10,30,1\n"},
    {"toy_spot", "id,area,x,y,type\n1,1,150,840,1\n"},
    {"food", "id,name,description,pn,pg,units,minutes\n1,Kibble,Crunchy.,0,0,1,60\n"},
    {"food_spot", "x,y\n380,780\n"},
    {"anime", "id,toy,chara,filter,weight,min,max\n1,1,1,0,1,5,10\n"},
    {"area", "id,name,description,pn,pg\n1,Garden,A lawn.,0,0\n"},
    {"exchange", "id,name,description,pn,pg,an,ag\n1,G,g,0,1,100,0\n2,N,n,300,0,0,1\n"},
    {"login", "id,an,ag,weight\n1,50,0,1\n"},
    {"purchase", "key,name,description,price,amount\n"},
}};

class BrokenMaster : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Master& m : kMinimal)
      ASSERT_TRUE(dir_.write(std::string("csv/") + m.name + ".csv", m.text));
    pointAt(dir_.path());
  }
  // Overwrites one master and leaves the other eleven valid. Call it before making MasterRules,
  // which does not read again later.
  void replace(const std::string& name, const std::string& text) {
    ASSERT_TRUE(dir_.write("csv/" + name + ".csv", text));
  }
  engine::testing::TempDir dir_;
};

// The baseline for the cases below: if the minimal pack already failed, a case could match a
// failure that its own break did not cause.
TEST_F(BrokenMaster, TheMinimalPackPasses) {
  const std::vector<std::string> failures = MasterRules().check();
  EXPECT_TRUE(failures.empty()) << joined(failures);
}

TEST_F(BrokenMaster, EachBreakIsNamedByFileRowAndField) {
  struct Case {
    const char* master;
    const char* text;
    const char* expected;  // a part of one failure line
  };
  // Data rows count from 1 and fields from 0. One text may break several rules, so the anime row
  // with filter 2 appears twice, once for the bad filter and once for the tutorial's missing
  // visit. The comma inside "A pebble, smooth." makes four fields, while an empty last field is
  // not counted and leaves two.
  const std::array<Case, 25> cases = {{
      {"push", "id,text\n1,a\n2,b\n3,c\n4,d\n5,e\n", "push.csv: 5 data rows, wants 6"},
      {"push", "id,text\r\n1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n",
       "push.csv: line 0: carriage return"},
      {"chara", "h\n1,Solo,A cat.,Calm,Shy,10,1,0\n",
       "chara.csv, data row 1, field 7 (gift_coin_rate)"},
      {"chara", "h\n1,Solo,A cat.,Calm,Shy,10,2,12\n",
       "chara.csv, data row 1, field 6 (souvenir_id)"},
      {"chara", "h\n1,Solo,A cat.,Calm,Shy,10,1,12\n2,Duo,B cat.,Calm,Shy,10,1,12\n",
       "chara.csv, data row 2: no visit pattern on a toy for sale"},
      {"souvenir", "h\n1,Pebble,A pebble, smooth.\n",
       "souvenir.csv, data row 1: 4 fields, wants 3"},
      {"souvenir", "h\n1,Pebble,\n", "souvenir.csv, data row 1: 2 fields, wants 3"},
      {"toy", "h\n1,Box,A box.,100,0,10,30,4\n", "toy.csv, data row 1, field 7 (spot_type)"},
      {"toy", "h\n1,Box,A box.,100,0,40,30,1\n",
       "toy.csv, data row 1, field 5 (arrival_min_seconds)"},
      {"toy", "h\n1,Box,A box.,0,5,10,30,1\n",
       "toy.csv, data row 1, field 3 (price_normal): the tutorial"},
      {"toy", "h\n1,Box,A box.,1 00,0,10,30,1\n",
       "toy.csv, data row 1, field 3 (price_normal): \"1 00\" must be digits only"},
      {"toy_spot", "h\n1,1,150,840,1\n3,1,300,840,1\n", "toy_spot.csv, data row 2, field 0 (id)"},
      {"toy_spot", "h\n1,1,700,840,1\n", "toy_spot.csv, data row 1, field 2 (x)"},
      {"toy_spot", "h\n1,1,150,840,2\n",
       "toy.csv, data row 1, field 7 (spot_type): no spot of this type"},
      {"food", "h\n1,Kibble,Crunchy.,0,0,1,60\n\n", "food.csv, data row 2: blank line"},
      {"food", "h\n1,Kibble,Crunchy.,0,0,1,60\n2,Tuna,Fishy.,40,0,0,30\n",
       "food.csv, data row 2, field 5 (units_per_purchase)"},
      {"food_spot", "x,y\n700,780\n", "food_spot.csv, data row 1, field 0 (x)"},
      {"anime", "h\n1,1,1,0,0,5,10\n2,1,1,1,0,5,10\n",
       "anime.csv: toy 1 with food 1: 2 candidates"},
      {"anime", "h\n1,1,1,2,1,5,10\n", "anime.csv, data row 1, field 3 (food_filter)"},
      {"anime", "h\n1,1,1,2,1,5,10\n",
       "anime.csv: no pattern of toy 1 accepts food 1 (the tutorial's first visit)"},
      {"anime", "h\n1,1,1,0,1,20,10\n", "anime.csv, data row 1, field 5 (stay_min_minutes)"},
      {"exchange", "h\n1,G,g,5,1,100,0\n2,N,n,300,0,0,1\n",
       "exchange.csv, data row 1, field 3 (price_normal): must be 0"},
      {"exchange", "h\n1,G,g,0,1,100,0\n", "exchange.csv: 1 data rows, wants 2"},
      {"login", "h\n1,0,0,1\n", "login.csv, data row 1: gives nothing"},
      {"purchase", "h\n1,A,a,120,10\n1,B,b,360,33\n", "purchase.csv, data row 2, field 0 (key)"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Writes all twelve minimal masters again, so the break of the previous case does not carry
    // over into this one.
    SetUp();
    replace(c.master, c.text);
    const std::vector<std::string> failures = MasterRules().check();
    bool found = false;
    // Looks for the expected part in any line, as a break may bring other failures with it.
    for (const std::string& f : failures) found = found || f.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "reported:" << joined(failures);
  }
}

TEST_F(BrokenMaster, TenFoodsAreTooManyForDigitFilters) {
  std::string text = "h\n1,Kibble,Crunchy.,0,0,1,60\n";
  // Adds ids 2 to 10 to the first food, ten rows in all. Each row is well formed, so the count is
  // what breaks the rule: a filter names foods by single digits, and id 10 has two.
  for (int i = 2; i <= 10; ++i) text += std::to_string(i) + ",F,f.,10,0,1,60\n";
  replace("food", text);
  const std::vector<std::string> failures = MasterRules().check();
  ASSERT_FALSE(failures.empty());
  EXPECT_NE(joined(failures).find("food.csv: 10 data rows, at most 9"), std::string::npos);
}

TEST_F(BrokenMaster, AMissingMasterIsReported) {
  // The file is removed after SetUp() wrote it and before MasterRules reads, so the constructor
  // has to get through a missing master and leave the report to check().
  ASSERT_TRUE(engine::FileUtils::instance().removeFile(dir_.file("csv/login.csv")));
  EXPECT_NE(joined(MasterRules().check()).find("login.csv: missing or empty"), std::string::npos);
}

}  // namespace
}  // namespace assetcheck

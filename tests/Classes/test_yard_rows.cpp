// What the yard reads to draw, on a real database file: an empty food spot is a row but not a
// food out, a toy put away is a row but not placed, an area row with no number is not owned, and
// only the gifts left by a cat are waiting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VisitRowsFixture.h"
#include "YardRows.h"

namespace {

class YardRowsTest : public gamedata::VisitRowsFixture {};

TEST_F(YardRowsTest, TheFoodSpotReadsAsARowAndAsAFoodOut) {
  struct Case {
    const char* name;
    const char* rows;
    bool row;
    bool out;
    long long expiry;
  };
  const std::vector<Case> cases{
      {"no row", "", false, false, 0},
      {"an empty spot", "INSERT INTO food_spot (food_id, expiration_time) VALUES (0, 0);", true,
       false, 0},
      {"a food out", "INSERT INTO food_spot (food_id, expiration_time) VALUES (3, 900);", true,
       true, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(std::string("DELETE FROM food_spot;") + c.rows);
    const std::optional<YardRows::Food> row = YardRows::food();
    const std::optional<YardRows::Food> out = YardRows::foodOut();
    EXPECT_EQ(row.has_value(), c.row);
    EXPECT_EQ(out.has_value(), c.out);
    if (row) {
      EXPECT_EQ(row->expiry, c.expiry);
    }
    if (out) {
      EXPECT_EQ(out->foodId, 3);
    }
  }
}

TEST_F(YardRowsTest, ToysReadWithTheirSpotsAndVisits) {
  placeToy(1, 1, 2, 4, 7, 100, 200);  // placed, with a visit
  placeToy(2, 1, 0, 0, 0, 0, 0);      // bought, put away
  placeToy(3, 1, 5, 0, 0, 0, 0);      // placed, no visit

  EXPECT_FALSE(YardRows::toy(9).has_value());
  ASSERT_TRUE(YardRows::toy(2).has_value());
  EXPECT_FALSE(YardRows::toy(2)->placed());
  const std::optional<YardRows::Toy> visited = YardRows::toy(1);
  ASSERT_TRUE(visited.has_value());
  EXPECT_TRUE(visited->placed());
  EXPECT_EQ(visited->spotId, 2);
  EXPECT_EQ(visited->visit.charaId, 4);
  EXPECT_EQ(visited->visit.animeId, 7);
  EXPECT_EQ(visited->visit.arrival, 100);
  EXPECT_EQ(visited->visit.leave, 200);

  std::vector<int> placed;
  for (const YardRows::Toy& toy : YardRows::placedToys()) placed.push_back(toy.toyId);
  EXPECT_EQ(placed, (std::vector<int>{1, 3}));
  const std::vector<YardRows::Toy> visits = YardRows::visits();
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].toyId, 1);
}

TEST_F(YardRowsTest, AreasAndGiftsCountOnlyWhatThePlayerHas) {
  exec(
      "INSERT OR REPLACE INTO area (id, number) VALUES (1, 1); "
      "INSERT OR REPLACE INTO area (id, number) VALUES (2, 0);");
  EXPECT_TRUE(YardRows::ownsArea(1));
  EXPECT_FALSE(YardRows::ownsArea(2));
  EXPECT_FALSE(YardRows::ownsArea(3));

  EXPECT_EQ(YardRows::giftsWaiting(), 0u);
  exec(
      "INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 10); "
      "INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (2, 3, 1, 5); "
      "INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (0, 0, 1, 5);");
  EXPECT_EQ(YardRows::giftsWaiting(), 2u);
}

}  // namespace

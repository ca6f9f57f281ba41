/*
 * Checks what the end of a cat's visit writes: stay time in chara, a coin gift in gift and the toy
 * in favorite. updateStayTime and insertGift are first tried one by one, with the random draw
 * queued in advance where the coin type matters, and then creditVisit is tried as the single call
 * that does all of it. Triggers that refuse one write at a time show that creditVisit leaves
 * nothing behind when a part fails.
 */
#include <gtest/gtest.h>

#include <array>

#include "DataFixture.h"

namespace {

using gamedata::DataFixture;
using Rows = std::vector<std::vector<long long>>;

class CommonGiftsTest : public DataFixture {};

TEST_F(CommonGiftsTest, StayTimeAddsOnlyForACatAlreadyMet) {
  exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 0, 0, 100);");
  Common* c = common();
  // Cat 1 ends at 100 + 2400 + 0 = 2500, while cat 2 has no row and the update must not create
  // one.
  c->updateStayTime(1, 2400);
  c->updateStayTime(1, 0);
  c->updateStayTime(2, 600);
  EXPECT_EQ(query("SELECT id, stay_time FROM chara;"), (Rows{{1, 2500}}));
}

TEST_F(CommonGiftsTest, GiftCoinsFollowTheRateAndTheDraw) {
  struct Case {
    const char* name;
    int chara;
    int seconds;
    std::uint32_t random;  // r = random % 100 + 1
    int coinType;
    int coins;
  };
  // The normal amounts fit seconds * rate / 2400 rounded up: 2401 s at rate 5 gives 5.002, so 6,
  // and 99999 s at rate 7 gives 291.7, so 292. A draw r of 10 or less gives golden coins, which
  // depend on the rate alone: 5 / 2 rounds up to 3 and 7 / 2 to 4. The largest draw, 4294967295,
  // gives r = 96.
  const std::array<Case, 9> cases{{
      {"40 minutes at rate 5", 1, 2400, 50, kCoinNormal, 5},
      {"one second more rounds up", 1, 2401, 50, kCoinNormal, 6},
      {"no stay gives a row of 0 coins", 1, 0, 50, kCoinNormal, 0},
      {"r = 11 is still normal", 1, 2400, 10, kCoinNormal, 5},
      {"r = 10 is golden: half the rate rounded up", 1, 2400, 9, kCoinGolden, 3},
      {"r = 1 is golden whatever the stay", 1, 0, 100, kCoinGolden, 3},
      {"a long stay at rate 7", 2, 99999, 4294967295u, kCoinNormal, 292},
      {"golden at rate 7", 2, 600, 0, kCoinGolden, 4},
      {"rate 1, 20 minutes", 3, 1200, 99, kCoinNormal, 1},
  }};
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    exec("DELETE FROM gift;");
    engine::Random::useDeterministic(1);
    engine::Random::queue(k.random);
    c->insertGift(k.chara, 1, k.seconds);
    // A single draw decides the gift; a second one would shift the sequence for whatever draws
    // next.
    EXPECT_EQ(engine::Random::drawn(), 1u);
    EXPECT_EQ(query("SELECT chara_id, anime_id, coin_type, number FROM gift;"),
              (Rows{{k.chara, 1, k.coinType, k.coins}}));
  }
}

TEST_F(CommonGiftsTest, FirstGiftOfAnUnmetCatCreatesItsRowWithoutThatStay) {
  Common* c = common();
  // The callers' order when a visit ends: stay first, then the gift.
  c->updateStayTime(2, 1800);
  engine::Random::queue(50);
  c->insertGift(2, 3, 1800);
  // The stay update ran before the row existed and matched nothing, so the 1800 s are lost and the
  // gift creates the row with 0. From the second visit on, the row is there and the stay counts.
  EXPECT_EQ(query("SELECT id, photo_id, treasure_flag, stay_time FROM chara;"),
            (Rows{{2, 0, 0, 0}}));
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite;"), (Rows{{2, 1}}));

  c->updateStayTime(2, 1800);
  engine::Random::queue(50);
  c->insertGift(2, 3, 1800);
  EXPECT_EQ(query("SELECT stay_time FROM chara WHERE id = 2;"), (Rows{{1800}}));
  EXPECT_EQ(count("gift"), 2);
}

TEST_F(CommonGiftsTest, EachToyBecomesAFavouriteOnce) {
  exec("INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 4, 1, 700);");
  Common* c = common();
  c->insertGift(1, 1, 600);  // toy 1
  c->insertGift(1, 1, 600);
  c->insertGift(1, 2, 600);  // toy 2
  c->insertGift(3, 4, 600);  // another cat, toy 3
  // The pair of cat and toy is what counts: the repeated visit to toy 1 adds a gift but no second
  // favourite.
  EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite ORDER BY rowid;"),
            (Rows{{1, 1}, {1, 2}, {3, 3}}));
  EXPECT_EQ(query("SELECT id, photo_id, treasure_flag, stay_time FROM chara ORDER BY id;"),
            (Rows{{1, 4, 1, 700}, {3, 0, 0, 0}}))
      << "a cat already met keeps its row";
  EXPECT_EQ(count("gift"), 4);
}

TEST_F(CommonGiftsTest, ACreditedVisitIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* name;
    int chara;  // cat 1 is met with 100 s of stay, cat 2 is not
    const char* refusal;
    Rows charas;  // id, stay_time once credited
  };
  const std::array<Case, 4> cases{{
      {"the stay refused", 1, "BEFORE UPDATE ON chara", {{1, 700}}},
      {"the gift refused", 1, "BEFORE INSERT ON gift", {{1, 700}}},
      {"the unmet cat's row refused", 2, "BEFORE INSERT ON chara", {{1, 100}, {2, 0}}},
      {"the favourite refused", 1, "BEFORE INSERT ON favorite", {{1, 700}}},
  }};
  const char* kCharas = "SELECT id, stay_time FROM chara ORDER BY id;";
  Common* c = common();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    exec(
        "DELETE FROM chara; DELETE FROM gift; DELETE FROM favorite;"
        "INSERT INTO chara (id, photo_id, treasure_flag, stay_time) VALUES (1, 0, 0, 100);");
    // RAISE(ABORT) fails just the one refused statement, so the writes that creditVisit made
    // before it have to be undone by creditVisit itself.
    exec(std::string("CREATE TRIGGER refuse ") + k.refusal +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(c->creditVisit(k.chara, 1, 600));
    EXPECT_EQ(query(kCharas), (Rows{{1, 100}}));
    EXPECT_EQ(count("gift"), 0);
    EXPECT_EQ(count("favorite"), 0);

    // Dropping the trigger lets the same call go through, 100 + 600 = 700 for cat 1, and frees the
    // name for the next case.
    exec("DROP TRIGGER refuse;");
    EXPECT_TRUE(c->creditVisit(k.chara, 1, 600));
    EXPECT_EQ(query(kCharas), k.charas);
    EXPECT_EQ(query("SELECT chara_id, anime_id FROM gift;"), (Rows{{k.chara, 1}}));
    EXPECT_EQ(query("SELECT chara_id, toy_id FROM favorite;"), (Rows{{k.chara, 1}}));
  }
}

}  // namespace

/*
 * Exercises the two coin balances that Common holds, next to the rows of the coin table that back
 * them. Tests seed the table with exec, take the object from common(), change a balance through
 * updateCoin, and then compare the fields with what query reads from the file. Rows have to be in
 * place before common() is called, because the balances are expected to show them right after that
 * call. The later tests lock the file from a second connection or wrap the changes in
 * runTransaction, to show that field and row move together or not at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "DataFixture.h"

namespace {

using gamedata::DataFixture;
using gamedata::openRaw;

class CommonCoinsTest : public DataFixture {};

TEST_F(CommonCoinsTest, BeforeTheTutorialTheBalancesAreTheStartingOnesAndNoRowIsWritten) {
  Common* c = common();
  EXPECT_EQ(c->normalCoins, 200);
  EXPECT_EQ(c->goldenCoins, 0);
  EXPECT_EQ(c->placingSpotType, 0);
  EXPECT_EQ(c->yardReferer, 0);
  EXPECT_EQ(c->purchaseReferer, 0);
  EXPECT_EQ(c->shopCategory, 0);
  EXPECT_EQ(c->placingToyId, 0);
  EXPECT_TRUE(c->treasureQueue.empty());
  EXPECT_TRUE(c->currentInvasion.empty());

  // Neither id has a row, so the update matches nothing and inserts nothing, yet the fields still
  // move: 200 - 50 = 150 and 0 + 5 = 5.
  c->updateCoin(kCoinNormal, 50, false);
  c->updateCoin(kCoinGolden, 5, true);
  EXPECT_EQ(c->normalCoins, 150) << "an update that matches no row still succeeds";
  EXPECT_EQ(c->goldenCoins, 5);
  EXPECT_EQ(count("coin"), 0);
}

TEST_F(CommonCoinsTest, BalancesLoadFromTheTable) {
  struct Case {
    const char* rows;
    int normal;
    int golden;
  };
  // The second case has a golden row but no normal one, and the normal balance reads 0, not the
  // 200 shown when the table is empty.
  const std::array<Case, 3> cases{{
      {"(1, 1234), (2, 56)", 1234, 56},
      {"(2, 56)", 0, 56},
      {"(1, 0)", 0, 0},
  }};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rows);
    exec(std::string("DELETE FROM coin; INSERT INTO coin (id, number) VALUES ") + k.rows + ";");
    Common* c = common();
    EXPECT_EQ(c->normalCoins, k.normal);
    EXPECT_EQ(c->goldenCoins, k.golden);
  }
}

TEST_F(CommonCoinsTest, UpdatesClampAtZeroAndWriteThrough) {
  exec("INSERT INTO coin (id, number) VALUES (1, 100), (2, 10);");
  Common* c = common();
  struct Step {
    int kind;
    int amount;
    bool add;
    int normal;
    int golden;
  };
  // The steps run in sequence, each starting from the balances the one before left. Normal goes
  // 100 + 30 = 130, then 130 - 130 = 0, then stays 0 when 1 more is taken; golden 10 - 11 also
  // stops at 0. Kinds 3 and 0 change neither balance.
  const std::array<Step, 8> steps{{
      {kCoinNormal, 30, true, 130, 10},
      {kCoinNormal, 130, false, 0, 10},
      {kCoinNormal, 1, false, 0, 10},
      {kCoinGolden, 11, false, 0, 0},
      {kCoinGolden, 7, true, 0, 7},
      {3, 50, true, 0, 7},
      {0, 50, true, 0, 7},
      {kCoinNormal, INT_MAX, true, INT_MAX, 7},
  }};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "kind " << s.kind << " amount " << s.amount);
    c->updateCoin(s.kind, s.amount, s.add);
    EXPECT_EQ(c->normalCoins, s.normal);
    EXPECT_EQ(c->goldenCoins, s.golden);
    EXPECT_EQ(query("SELECT id, number FROM coin ORDER BY id;"),
              (std::vector<std::vector<long long>>{{1, s.normal}, {2, s.golden}}));
  }
  // The balance is already INT_MAX, so a plain 32-bit addition of 5 would overflow; the result
  // must stay at the limit.
  c->updateCoin(kCoinNormal, 5, true);
  EXPECT_EQ(c->normalCoins, INT_MAX) << "the balance stays within 32 bits";
}

TEST_F(CommonCoinsTest, AFailedWriteLeavesTheBalanceAsSaved) {
  exec("INSERT INTO coin (id, number) VALUES (1, 100), (2, 10);");
  Common* c = common();
  // Another writer holds the database: the update cannot land.
  gamedata::SqliteDb holder = openRaw(copyPath());
  ASSERT_EQ(sqlite3_exec(holder.get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  // Both directions are tried against the lock. A false return has to leave the fields at 100 and
  // 10, or the screen would show coins that the table never stored.
  EXPECT_FALSE(c->updateCoin(kCoinNormal, 40, false));
  EXPECT_FALSE(c->updateCoin(kCoinGolden, 5, true));
  EXPECT_EQ(c->normalCoins, 100);
  EXPECT_EQ(c->goldenCoins, 10);
  ASSERT_EQ(sqlite3_exec(holder.get(), "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  holder.reset();

  EXPECT_TRUE(c->updateCoin(kCoinNormal, 40, false));
  EXPECT_FALSE(c->updateCoin(3, 40, false)) << "no such currency";
  EXPECT_EQ(c->normalCoins, 60);
  EXPECT_EQ(query("SELECT number FROM coin WHERE id = 1;"),
            (std::vector<std::vector<long long>>{{60}}));
}

TEST_F(CommonCoinsTest, BalancesThatCouldNotBeReadAreNoBaseForAChange) {
  exec("INSERT INTO coin (id, number) VALUES (1, 100), (2, 7);");
  // Another writer holds the database while the balances load: they show the start values...
  gamedata::SqliteDb holder = openRaw(copyPath());
  ASSERT_EQ(sqlite3_exec(holder.get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  Common* c = common();
  EXPECT_EQ(c->goldenCoins, 0);
  // ...which no change may be written from, even one the table would take.
  EXPECT_FALSE(c->updateCoin(kCoinGolden, 33, true));
  ASSERT_EQ(sqlite3_exec(holder.get(), "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  holder.reset();
  EXPECT_EQ(query("SELECT number FROM coin ORDER BY id;"),
            (std::vector<std::vector<long long>>{{100}, {7}}));

  // Once the table reads, the change starts from what is stored.
  EXPECT_TRUE(c->updateCoin(kCoinGolden, 33, true));
  // Changing only golden also brings normal from its start value to the stored 100. Golden is 7 +
  // 33 = 40; 33 would mean that the change was built on the 0 shown while the file was locked.
  EXPECT_EQ(c->normalCoins, 100);
  EXPECT_EQ(c->goldenCoins, 40);
  EXPECT_EQ(query("SELECT number FROM coin ORDER BY id;"),
            (std::vector<std::vector<long long>>{{100}, {40}}));
}

TEST_F(CommonCoinsTest, InsideADealTheBalancesChangeOnlyWithTheCommit) {
  exec("INSERT INTO coin (id, number) VALUES (1, 100), (2, 10);");
  Common* c = common();
  DataControlSQL* db = database();
  // The rolled back round comes first and must restore 100 and 10, so that the committed round
  // starts from the same balances.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    const bool stored = db->runTransaction([&] {
      // An exchange, and a second change of one balance that starts from the first.
      EXPECT_TRUE(c->updateCoin(kCoinNormal, 60, false));
      EXPECT_TRUE(c->updateCoin(kCoinGolden, 3, true));
      // The field still reads 100 here, so this change must build on the pending 40 to reach 30;
      // built on the field it would commit 90.
      EXPECT_TRUE(c->updateCoin(kCoinNormal, 10, false));
      EXPECT_EQ(c->normalCoins, 100) << "nothing shows before the commit";
      return commit;
    });
    EXPECT_EQ(stored, commit);
    EXPECT_EQ(c->normalCoins, commit ? 30 : 100);
    EXPECT_EQ(c->goldenCoins, commit ? 13 : 10);
    EXPECT_EQ(query("SELECT number FROM coin WHERE id > 0;"),
              (std::vector<std::vector<long long>>{{c->normalCoins}, {c->goldenCoins}}));
  }
}

}  // namespace

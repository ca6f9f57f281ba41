/*
 * Tests DataControlSQL, the layer between the game and its SQLite file, from installing the file
 * to grouped writes. At a start the database asset is copied into the writable folder, and later
 * starts keep that copy unless it turns out to be damaged. The first tests cover this copying, the
 * middle ones the single reads and writes and the all-or-nothing calls insertAll and
 * runTransaction, and the last ones damaged copies, locked copies and bad assets. Most go through
 * database(), while tests that prepare a copy of their own use startGameAfresh and getInstance,
 * because the copy is examined when the instance is first made.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataFixture.h"

namespace {

using gamedata::DataFixture;

// googletest builds a new fixture object for each test, so a test cannot rely on rows that another
// one stored.
class DataControlSQLTest : public DataFixture {};

TEST_F(DataControlSQLTest, FirstStartCopiesTheAssetByteForByteAndNeverAgain) {
  ASSERT_FALSE(std::filesystem::exists(copyPath()));
  DataControlSQL* db = database();
  EXPECT_EQ(db->getDBPath(), copyPath());
  const std::string asset = engine::FileUtils::instance().readAll(assetPath());
  // Two empty reads would compare equal below, so the asset must first be shown to have content.
  ASSERT_FALSE(asset.empty());
  EXPECT_EQ(engine::FileUtils::instance().readAll(copyPath()), asset);
  EXPECT_FALSE(std::filesystem::exists(copyPath() + ".tmp"));

  // Progress in the copy, then a changed asset: a later start keeps the copy as it is.
  ASSERT_TRUE(db->insertData("coin", "id, number", "1, 500"));
  // Read after the insert, so that the comparison below covers the new row too. The asset is then
  // replaced by plain text that is no database; had createDB installed it, the select would find
  // nothing.
  const std::string progressed = engine::FileUtils::instance().readAll(copyPath());
  ASSERT_TRUE(dir.write("assets/db/tasselfin.db", "a different asset"));
  db->createDB();
  EXPECT_EQ(engine::FileUtils::instance().readAll(copyPath()), progressed);
  const SqlRows rows = db->selectData("coin", "id > 0");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(DataControlSQL::valueOf(rows[0], "number"), 500);
}

TEST_F(DataControlSQLTest, AnUnreadableAssetLeavesNoCopyAndTheNextStartCopiesIt) {
  // The asset has to go before database() is called, since that call makes the copy.
  ASSERT_TRUE(std::filesystem::remove(assetPath()));
  DataControlSQL* db = database();
  EXPECT_FALSE(std::filesystem::exists(copyPath()));
  // Without a copy, each call reports failure through its normal result: false, no rows or 0. None
  // of them may create the file, because an empty database in its place would pass for an
  // installed copy.
  EXPECT_FALSE(db->insertData("coin", "id, number", "1, 10"));
  EXPECT_TRUE(db->selectData("coin", "id > 0").empty());
  EXPECT_EQ(db->getMaxID("photo"), 0);
  EXPECT_FALSE(db->connectDB());
  EXPECT_FALSE(std::filesystem::exists(copyPath())) << "opening never creates the copy";

  ASSERT_TRUE(dir.write("assets/db/tasselfin.db", ""));
  db->createDB();
  EXPECT_FALSE(std::filesystem::exists(copyPath())) << "an empty asset is no database";

  writeDatabaseAsset();
  db->createDB();
  ASSERT_TRUE(std::filesystem::exists(copyPath()));
  EXPECT_TRUE(db->insertData("coin", "id, number", "1, 10"));
}

TEST_F(DataControlSQLTest, ALeftoverPartialCopyFromAKillIsReplaced) {
  // A kill during an earlier copy leaves only the temporary file, never a short copy.
  ASSERT_TRUE(dir.write("writable/tasselfin.db.tmp", "SQLite format 3"));
  DataControlSQL* db = database();
  // Equality with the whole asset shows that the leftover bytes were neither kept as the copy nor
  // written on from.
  EXPECT_EQ(engine::FileUtils::instance().readAll(copyPath()),
            engine::FileUtils::instance().readAll(assetPath()));
  EXPECT_FALSE(std::filesystem::exists(copyPath() + ".tmp"));
  EXPECT_TRUE(db->insertData("coin", "id, number", "2, 3"));
}

TEST_F(DataControlSQLTest, EmptyTablesAndBadStatementsGiveNoRows) {
  DataControlSQL* db = database();
  struct Case {
    const char* table;
    const char* condition;
  };
  // The first three conditions are valid and find nothing; the others name a missing column or
  // table or do not form a usable statement. Callers of selectData get the same empty result for
  // both kinds.
  const std::array<Case, 7> selects{{
      {"coin", "id > 0"},
      {"food_spot", "food_id >= 0"},
      {"invasion", "type = 1"},
      {"coin", "no_such_column = 1"},
      {"no_such_table", "id > 0"},
      {"coin", "id >"},
      {"coin", ""},
  }};
  // The row makes sure that the 0 for login further down comes from the missing id column and not
  // from an empty table.
  exec("INSERT INTO login (login_time) VALUES (5);");
  for (const Case& c : selects) {
    SCOPED_TRACE(std::string(c.table) + " WHERE " + c.condition);
    EXPECT_TRUE(db->selectData(c.table, c.condition).empty());
  }
  EXPECT_EQ(db->getMaxID("photo"), 0);
  EXPECT_EQ(db->getMaxID("no_such_table"), 0);
  EXPECT_EQ(db->getMaxID("login"), 0) << "a table without an id column";
  // Only the checked form tells the failures from the empty table.
  EXPECT_EQ(db->findMaxID("photo"), std::optional<int>(0));
  EXPECT_EQ(db->findMaxID("no_such_table"), std::nullopt);
  EXPECT_EQ(db->findMaxID("login"), std::nullopt);
}

// The refused writes cover a repeated key, unknown columns and unknown tables. The closing query
// shows that the row stored first is still the only one and still holds 100.
TEST_F(DataControlSQLTest, BadWritesReturnFalseAndChangeNothing) {
  DataControlSQL* db = database();
  ASSERT_TRUE(db->insertData("coin", "id, number", "1, 100"));
  EXPECT_FALSE(db->insertData("coin", "id, number", "1, 999")) << "program-given id twice";
  EXPECT_FALSE(db->insertData("coin", "id, no_such_column", "2, 1"));
  EXPECT_FALSE(db->insertData("no_such_table", "id", "1"));
  EXPECT_FALSE(db->updateData("coin", "no_such_column = 1", "id = 1"));
  EXPECT_FALSE(db->updateData("coin", "number = 5", "no_such_column = 1"));
  EXPECT_FALSE(db->deleteData("coin", "no_such_column = 1"));
  EXPECT_FALSE(db->deleteData("no_such_table", "id > 0"));
  EXPECT_EQ(query("SELECT id, number FROM coin;"), (std::vector<std::vector<long long>>{{1, 100}}));
}

TEST_F(DataControlSQLTest, WritesAndSelectsRoundTripInTheDatabaseOrder) {
  DataControlSQL* db = database();
  ASSERT_TRUE(db->insertData("toy",
                             "id, number, spot_id, chara_id, anime_id, appearance_time, "
                             "disappearance_time",
                             "3, 1, 7, 2, 5, 1700000000, 1700003600"));
  ASSERT_TRUE(db->insertData("toy",
                             "id, number, spot_id, chara_id, anime_id, appearance_time, "
                             "disappearance_time",
                             "1, 1, 0, 0, 0, 0, 0"));
  // Id 3 was inserted before id 1, so finding id 1 in rows[0] shows that the order comes from the
  // table and not from the inserts.
  SqlRows rows = db->selectData("toy", "id > 0");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(DataControlSQL::valueOf(rows[0], "id"), 1) << "ascending rowid";
  EXPECT_EQ(rows[1].size(), 7u);
  EXPECT_EQ(rows[1].at("spot_id"), 7);
  EXPECT_EQ(rows[1].at("disappearance_time"), 1700003600);

  EXPECT_TRUE(db->updateData("toy", "spot_id = 0", "id = 3"));
  EXPECT_TRUE(db->updateData("toy", "spot_id = 0", "id = 99")) << "no match still succeeds";
  EXPECT_EQ(db->selectData("toy", "spot_id > 0").size(), 0u);
  EXPECT_TRUE(db->deleteData("toy", "id = 1"));
  // The row is already gone; a delete that matches nothing succeeds, as the update of id 99 does.
  EXPECT_TRUE(db->deleteData("toy", "id = 1"));
  rows = db->selectData("toy", "id > 0");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("id"), 3);
  EXPECT_EQ(db->getMaxID("toy"), 3);
}

TEST_F(DataControlSQLTest, TheFreedTopPhotoIdIsGivenAgain) {
  DataControlSQL* db = database();
  for (int chara = 1; chara <= 3; ++chara) {
    ASSERT_TRUE(db->insertData("photo", "chara_id", std::to_string(chara)));
  }
  EXPECT_EQ(db->getMaxID("photo"), 3);
  EXPECT_EQ(db->findMaxID("photo"), std::optional<int>(3));
  ASSERT_TRUE(db->deleteData("photo", "id = 3"));
  EXPECT_EQ(db->getMaxID("photo"), 2);
  // After photo 3 is deleted the highest id is 2, so the next one is 3 again. Callers may predict
  // an id as the maximum plus one only while the table hands freed top ids out again; a table that
  // never reuses ids would give 4.
  const int next = db->getMaxID("photo") + 1;
  ASSERT_TRUE(db->insertData("photo", "chara_id", "9"));
  const SqlRows rows = db->selectData("photo", "chara_id = 9");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("id"), next);
}

TEST_F(DataControlSQLTest, OnlyIntegerValuesReachARow) {
  DataControlSQL* db = database();
  exec(
      "CREATE TABLE mixed (id INTEGER, a INTEGER, b, c, d);"
      "INSERT INTO mixed VALUES (1, NULL, 'text', 2.5, x'00ff');"
      "INSERT INTO mixed VALUES (2, 7, NULL, 3, NULL);");
  const SqlRows rows = db->selectData("mixed", "id > 0");
  ASSERT_EQ(rows.size(), 2u);
  // NULL, text, real and blob values leave their column out of the row altogether. Column c shows
  // that the stored value decides and not the column: 2.5 is dropped in the first row, 3 is kept
  // in the second.
  EXPECT_EQ(rows[0], (SqlRow{{"id", 1}}));
  EXPECT_EQ(rows[1], (SqlRow{{"id", 2}, {"a", 7}, {"c", 3}}));
  // A column that was left out reads as the caller's fallback, which is how NULL can be told from
  // a stored 0.
  EXPECT_EQ(DataControlSQL::valueOf(rows[0], "a", -1), -1);
}

}  // namespace

TEST_F(DataControlSQLTest, InsertAllStoresEveryRowOrNone) {
  DataControlSQL* db = database();
  // The coin row comes last, so a clash on its key happens after the area and favorite rows were
  // already written and must take them back.
  const std::vector<DataControlSQL::Insert> rows = {
      {"area", "id, number", "1, 1"},
      {"favorite", "chara_id, toy_id", "2, 1"},
      {"coin", "id, number", "1, 50"},
  };
  struct Case {
    const char* name;
    const char* arrange;  // run on the copy first
    bool stored;
  };
  const std::array<Case, 4> cases{{
      {"every insert succeeds", "", true},
      {"the last insert breaks a key", "INSERT INTO coin VALUES (1, 7);", false},
      {"a trigger aborts the middle one",
       "CREATE TRIGGER refuse BEFORE INSERT ON favorite BEGIN SELECT RAISE(ABORT, 'no'); END;",
       false},
      {"a statement that cannot run", "DROP TABLE area;", false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting the copy and installing it again removes the trigger or the dropped table of the
    // case before.
    std::remove(copyPath().c_str());
    db->createDB();
    if (*c.arrange != '\0') exec(c.arrange);
    // Counted after the arrangement, because the case with the broken key starts with one coin row
    // already there.
    const long long coins = count("coin");
    EXPECT_EQ(db->insertAll(rows), c.stored);
    EXPECT_EQ(count("favorite"), c.stored ? 1 : 0);
    EXPECT_EQ(count("coin"), coins + (c.stored ? 1 : 0));
    // That case dropped the area table, so there is nothing left to count in it.
    if (std::string(c.name) != "a statement that cannot run") {
      EXPECT_EQ(count("area"), c.stored ? 1 : 0);
    }
  }
}

TEST_F(DataControlSQLTest, InsertAllOnABusyFileStoresNothingAndLeavesItUsable) {
  DataControlSQL* db = database();
  // Another connection holds the write lock for the length of the call.
  gamedata::SqliteDb other = gamedata::openRaw(copyPath());
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the call
  // below meets a busy file from its start.
  ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(db->insertAll({{"area", "id, number", "1, 1"}}));
  ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  other.reset();
  EXPECT_EQ(count("area"), 0);
  // The same call now succeeds, so the failed attempt left no open transaction behind.
  EXPECT_TRUE(db->insertAll({{"area", "id, number", "1, 1"}}));
  EXPECT_EQ(count("area"), 1);
}

namespace {

TEST_F(DataControlSQLTest, ADealStoresAllOfItsWritesOrNone) {
  DataControlSQL* db = database();
  exec("INSERT INTO coin (id, number) VALUES (1, 100), (2, 10);");
  exec("INSERT INTO gift (chara_id, anime_id, coin_type, number) VALUES (1, 1, 1, 30);");
  struct Case {
    const char* name;
    bool lastWrite;  // what the deal's own check says after both writes
    const char* arrange;
    bool stored;
  };
  const std::array<Case, 3> cases{{
      {"a trigger refuses the credit after the delete", true,
       "CREATE TRIGGER refuse BEFORE UPDATE ON coin BEGIN SELECT RAISE(ABORT, 'no'); END;", false},
      {"the caller gives up after both writes", false, "", false},
      {"both writes land", true, "DROP TRIGGER IF EXISTS refuse;", true},
  }};
  // The cases share one database, so the one that stores comes last: it removes the gift and
  // raises coin 1 from 100 to 130, and no later round could repeat that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.arrange != '\0') exec(c.arrange);
    std::vector<bool> settled;
    const bool stored = db->runTransaction([&] {
      EXPECT_TRUE(db->inTransaction());
      // Each outcome is appended to a list, so the comparison below also catches a callback that
      // runs twice or not at all.
      db->whenSettled([&](bool committed) { settled.push_back(committed); });
      if (!db->deleteData("gift", "id = 1")) return false;
      // The deal reads what it wrote before the commit.
      EXPECT_TRUE(db->selectData("gift", "id > 0").empty());
      return db->updateData("coin", "number = number + 30", "id = 1") && c.lastWrite;
    });
    EXPECT_EQ(stored, c.stored);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(settled, std::vector<bool>{c.stored});
    EXPECT_EQ(count("gift"), c.stored ? 0 : 1);
    EXPECT_EQ(query("SELECT number FROM coin WHERE id = 1;"),
              (std::vector<std::vector<long long>>{{c.stored ? 130 : 100}}));
  }
}

// The inner deals act as savepoints. The first one writes area 2 and then fails on the repeated
// key 1, which undoes area 2 but leaves the outer area 1 in place. The second one writes area 3,
// which becomes final with the outer commit, so areas 1 and 3 remain.
TEST_F(DataControlSQLTest, ADealInsideADealRollsBackAloneAndCommitsWithTheOuterOne) {
  DataControlSQL* db = database();
  std::vector<std::string> settled;
  const bool stored = db->runTransaction([&] {
    if (!db->insertData("area", "id, number", "1, 1")) return false;
    const bool inner = db->runTransaction([&] {
      db->whenSettled([&](bool committed) { settled.push_back(committed ? "+inner" : "-inner"); });
      return db->insertData("area", "id, number", "2, 1") &&
             db->insertData("area", "id, number", "1, 1");  // a key twice: refused
    });
    EXPECT_FALSE(inner);
    EXPECT_EQ(settled, std::vector<std::string>{"-inner"}) << "a rolled back savepoint settles";
    const bool kept = db->runTransaction([&] {
      db->whenSettled([&](bool committed) { settled.push_back(committed ? "+kept" : "-kept"); });
      return db->insertData("area", "id, number", "3, 1");
    });
    EXPECT_TRUE(kept);
    EXPECT_EQ(settled.size(), 1u) << "a released savepoint waits for the outer commit";
    // The outer deal ignores the inner failure and returns true; whether a failed inner deal ends
    // the outer one is up to the caller.
    return true;
  });
  EXPECT_TRUE(stored);
  // The order matters: the rollback was reported while the outer deal was still running, the kept
  // one only after its commit.
  EXPECT_EQ(settled, (std::vector<std::string>{"-inner", "+kept"}));
  EXPECT_EQ(query("SELECT id FROM area WHERE id > 0;"),
            (std::vector<std::vector<long long>>{{1}, {3}}));
}

TEST_F(DataControlSQLTest, ADealOnABusyFileStoresNothingAndOutsideADealSettlesAtOnce) {
  DataControlSQL* db = database();
  gamedata::SqliteDb other = gamedata::openRaw(copyPath());
  ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  bool ran = false;
  EXPECT_FALSE(db->runTransaction([&] {
    ran = true;
    return true;
  }));
  EXPECT_FALSE(ran) << "the lock is taken before any write";
  ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  other.reset();

  // An optional tells a callback that never ran from one that ran with false. It is compared
  // straight after whenSettled returns, so outside a deal the callback must run inside that call,
  // with true.
  std::optional<bool> settled;
  db->whenSettled([&](bool committed) { settled = committed; });
  EXPECT_EQ(settled, std::optional<bool>(true));
}

using gamedata::execOn;
using gamedata::schemaText;
using gamedata::startGameAfresh;

// The names in the writable folder that start with "tasselfin.db", sorted.
std::vector<std::string> databaseFiles(const engine::testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("writable"))) {
    const std::string name = entry.path().filename().string();
    // This is a test for the prefix, so temporary files, journals and set-aside copies are listed
    // too. Comparing the whole list therefore also shows that none of them was left over.
    if (name.rfind("tasselfin.db", 0) == 0) names.push_back(name);
  }
  // The directory iterator gives no fixed order, and the callers compare with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

// The name is built from the clock at the moment of the call, so it matches a set-aside file only
// while the clock still shows the second in which the start ran.
std::string damagedName() {
  return "tasselfin.db.damaged-" + std::to_string(engine::WallClock::now());
}

TEST_F(DataControlSQLTest, ADamagedCopyIsSetAsideAndAFreshOneInstalledAtTheStart) {
  database();
  exec("INSERT INTO coin (id, number) VALUES (1, 500), (2, 30);");
  const std::string played = dir.read("writable/tasselfin.db");
  const std::string asset = dir.read("assets/db/tasselfin.db");
  // Half of a file this large still holds at least 2048 bytes and so the whole 100-byte SQLite
  // header: the cut copy begins like a real database and is damaged further in.
  ASSERT_GT(played.size(), 4096u);
  // A copy made by an older build whose chara table lacked a column.
  const std::string older = dir.file("older.db");
  // The result is a sound SQLite file whose only difference is its schema, so a check of the
  // file's integrity alone would accept it. It lies outside the writable folder and does not show
  // up in databaseFiles.
  execOn(older, schemaText() + "ALTER TABLE chara DROP COLUMN stay_time;");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::array<Case, 4> cases{{
      {"zero bytes", ""},
      {"cut at half", played.substr(0, played.size() / 2)},
      {"garbage", std::string(8192, '\x5a')},
      {"a column of the asset missing", dir.read("older.db")},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startGameAfresh();
    // Clears the copy and the set-aside file of the round before, which would otherwise appear in
    // the list of names.
    std::filesystem::remove_all(dir.file("writable"));
    ASSERT_TRUE(dir.write("writable/tasselfin.db", c.bytes));
    engine::WallClock::advance(1);
    DataControlSQL* db = DataControlSQL::getInstance();
    EXPECT_EQ(databaseFiles(dir), (std::vector<std::string>{"tasselfin.db", damagedName()}));
    EXPECT_EQ(dir.read("writable/" + damagedName()), c.bytes) << "kept as it was";
    EXPECT_EQ(dir.read("writable/tasselfin.db"), asset);
    // Coin 1 existed in the played database; that its key is free again shows that the fresh copy
    // starts without the old progress.
    EXPECT_TRUE(db->insertData("coin", "id, number", "1, 5"));
    EXPECT_EQ(count("coin"), 1);
  }
}

TEST_F(DataControlSQLTest, ADamagedCopyTakesAFreeName) {
  ASSERT_TRUE(dir.write("writable/tasselfin.db", "garbage"));
  // A set-aside file of the same second, from an earlier start.
  ASSERT_TRUE(dir.write("writable/" + damagedName(), "earlier"));
  DataControlSQL* db = DataControlSQL::getInstance();
  const std::string aside = damagedName() + "-1";
  // The plain name sorts before the one with the suffix, as a shorter string does before a longer
  // one it begins.
  EXPECT_EQ(databaseFiles(dir), (std::vector<std::string>{"tasselfin.db", damagedName(), aside}));
  EXPECT_EQ(dir.read("writable/" + damagedName()), "earlier");
  EXPECT_EQ(dir.read("writable/" + aside), "garbage");
  EXPECT_TRUE(db->insertData("coin", "id, number", "1, 5"));
}

TEST_F(DataControlSQLTest, ASoundCopyIsKeptWithTablesAddedLaterAndAfterAnUnfinishedDeal) {
  database();
  exec(
      "INSERT INTO coin (id, number) VALUES (1, 500);"
      "CREATE TABLE IF NOT EXISTS credited (id TEXT PRIMARY KEY);"
      "INSERT INTO credited (id) VALUES ('t1');");
  // A process killed inside a deal leaves its journal behind: the next start rolls it back, as
  // SQLite does at any use, and finds the copy sound.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens a connection of its own, because an SQLite connection must not be used across
  // a fork.
  if (child == 0) {
    sqlite3* raw = nullptr;
    sqlite3_open(copyPath().c_str(), &raw);
    // With a cache of one page, the 2000 inserted rows force SQLite to write changed pages into
    // the database file before any commit. The file is then really altered, and only the journal
    // can bring the old content back.
    sqlite3_exec(raw,
                 "PRAGMA cache_size = 1; BEGIN; UPDATE coin SET number = 0;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO gift (chara_id) SELECT i FROM n;",
                 nullptr, nullptr, nullptr);
    // _exit ends the child with the transaction open and skips the exit handlers and destructors
    // it inherited from the test process.
    _exit(0);
  }
  int status = 0;
  // Waiting for the child makes sure that its file locks are gone before the next start opens the
  // copy.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(std::filesystem::exists(copyPath() + "-journal")) << "the kill left its journal";

  startGameAfresh();
  DataControlSQL* db = DataControlSQL::getInstance();
  // The journal's name has the same prefix, so a list with one entry also shows that the rollback
  // has used it up.
  EXPECT_EQ(databaseFiles(dir), std::vector<std::string>{"tasselfin.db"}) << "rolled back, kept";
  EXPECT_EQ(query("SELECT number FROM coin WHERE id = 1;"),
            (std::vector<std::vector<long long>>{{500}}));
  // The credited table was added after the copy was installed; a table beyond those of the asset
  // must not count as damage, or its records would be lost.
  EXPECT_EQ(query("SELECT COUNT(*) FROM credited;"), (std::vector<std::vector<long long>>{{1}}));
  EXPECT_TRUE(db->insertData("coin", "id, number", "2, 5"));
}

TEST_F(DataControlSQLTest, ALockedCopyIsNotDamaged) {
  database();
  exec("INSERT INTO coin (id, number) VALUES (1, 500);");
  gamedata::SqliteDb other = gamedata::openRaw(copyPath());
  // An exclusive lock keeps out readers as well, so the start cannot look into the copy at all.
  // Being unable to read it for now must not be taken for damage, which would cost the player the
  // progress.
  ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  startGameAfresh();
  DataControlSQL* db = DataControlSQL::getInstance();
  EXPECT_EQ(databaseFiles(dir), std::vector<std::string>{"tasselfin.db"}) << "nothing set aside";
  EXPECT_FALSE(db->insertData("coin", "id, number", "2, 5")) << "still locked";
  ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  other.reset();
  // The instance made during the lock works once the lock is gone, without another start.
  EXPECT_TRUE(db->insertData("coin", "id, number", "2, 5"));
  EXPECT_EQ(count("coin"), 2);
}

TEST_F(DataControlSQLTest, ABadAssetIsNeverInstalledAndTheNextStartTriesAgain) {
  const std::string asset = dir.read("assets/db/tasselfin.db");
  struct Case {
    const char* name;
    std::string bytes;
    bool damagedCopy;  // a damaged working copy there before
  };
  const std::array<Case, 4> cases{{
      {"a garbage asset", std::string(8192, '\x5a'), false},
      {"an asset cut at half", asset.substr(0, asset.size() / 2), false},
      {"an asset of no tables", std::string(), false},
      {"a garbage asset and a damaged copy", std::string(8192, '\x5a'), true},
  }};
  // A database file without a table: what an emptied schema builds.
  execOn(dir.file("empty.db"), "PRAGMA user_version = 1;");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startGameAfresh();
    std::filesystem::remove_all(dir.file("writable"));
    // The folder was just removed; writing any file creates it again, so that databaseFiles has a
    // folder to list.
    ASSERT_TRUE(dir.write("writable/.keep", ""));
    if (c.damagedCopy) {
      ASSERT_TRUE(dir.write("writable/tasselfin.db", "garbage"));
    }
    // An empty bytes field stands for the database without tables, which is read from empty.db.
    // That file is valid SQLite, so it has to be refused for its missing tables and not for its
    // format.
    ASSERT_TRUE(
        dir.write("assets/db/tasselfin.db", c.bytes.empty() ? dir.read("empty.db") : c.bytes));
    DataControlSQL* db = DataControlSQL::getInstance();
    db->createDB();
    // Neither a copy nor a temporary file may remain. A damaged copy keeps its name, since it is
    // moved aside only when a sound asset can take its place.
    EXPECT_EQ(databaseFiles(dir), c.damagedCopy ? std::vector<std::string>{"tasselfin.db"}
                                                : std::vector<std::string>{});
    if (c.damagedCopy) {
      EXPECT_EQ(dir.read("writable/tasselfin.db"), "garbage") << "left alone";
    }
    EXPECT_FALSE(db->insertData("coin", "id, number", "1, 5"));

    // The pack mended: the next start installs it.
    ASSERT_TRUE(dir.write("assets/db/tasselfin.db", asset));
    // The instance is made anew, so that the mended asset is picked up by the start itself, as
    // after a restart of the game.
    startGameAfresh();
    db = DataControlSQL::getInstance();
    EXPECT_EQ(dir.read("writable/tasselfin.db"), asset);
    EXPECT_TRUE(db->insertData("coin", "id, number", "1, 5"));
  }
}

}  // namespace

// The shipped database asset: the eleven tables with their integer columns
// and no rows, built from the schema in the repo as a plain rollback-journal
// file, with the keys that the game's writers rely on. Writes go to a copy.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

#include "PackPaths.h"
#include "engine/platform/FileUtils.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

namespace assetcheck {
namespace {

using engine::testing::execSql;
using engine::testing::openSqlite;
using engine::testing::textRows;
using Db = engine::testing::SqliteDb;

std::string readFile(const std::string& path) {
  return engine::FileUtils::instance().readAll(path);
}

std::string assetPath() {
  return packRoot() + "db/tasselfin.db";
}

// A writable copy of the asset in a temporary folder, as the game makes on first start.
class AssetCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bytes = readFile(assetPath());
    ASSERT_FALSE(bytes.empty()) << "no database asset at " << assetPath();
    ASSERT_TRUE(dir_.write("tasselfin.db", bytes));
    db_ = openSqlite(dir_.file("tasselfin.db"), SQLITE_OPEN_READWRITE);
    ASSERT_NE(db_, nullptr);
  }
  engine::testing::TempDir dir_;
  Db db_;
};

struct Table {
  const char* name;
  std::vector<const char*> columns;
};

const std::array<Table, 11>& tables() {
  static const std::array<Table, 11> kTables = {{
      {"coin", {"id", "number"}},
      {"food", {"id", "number"}},
      {"food_spot", {"food_id", "expiration_time"}},
      {"toy",
       {"id", "number", "spot_id", "chara_id", "anime_id", "appearance_time",
        "disappearance_time"}},
      {"area", {"id", "number"}},
      {"chara", {"id", "photo_id", "treasure_flag", "stay_time"}},
      {"favorite", {"chara_id", "toy_id"}},
      {"gift", {"id", "chara_id", "anime_id", "coin_type", "number"}},
      {"invasion",
       {"id", "type", "appearance_time", "disappearance_time", "number", "kill_count", "volume"}},
      {"login", {"login_time"}},
      {"photo", {"id", "chara_id"}},
  }};
  return kTables;
}

TEST(DatabaseAsset, HoldsTheElevenTablesWithIntegerColumnsAndNoRows) {
  Db db = openSqlite(assetPath(), SQLITE_OPEN_READONLY);
  ASSERT_NE(db, nullptr) << assetPath();
  for (const Table& t : tables()) {
    SCOPED_TRACE(t.name);
    const auto info = textRows(db.get(), std::string("PRAGMA table_info(") + t.name + ");");
    ASSERT_EQ(info.size(), t.columns.size());
    for (std::size_t c = 0; c < info.size(); ++c) {
      EXPECT_EQ(info[c][1], t.columns[c]) << "column " << c;
      EXPECT_EQ(info[c][2], "INTEGER") << t.columns[c];
    }
    EXPECT_EQ(textRows(db.get(), std::string("SELECT COUNT(*) FROM ") + t.name + ";")[0][0], "0");
  }
  // Nothing else: in particular no sqlite_sequence, which AUTOINCREMENT would bring.
  const auto names = textRows(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table';");
  EXPECT_EQ(names.size(), tables().size());
  EXPECT_TRUE(
      textRows(db.get(), "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence';").empty());
}

TEST(DatabaseAsset, IsAVacuumedRollbackJournalFileOfTheRepoSchema) {
  const std::string bytes = readFile(assetPath());
  ASSERT_GE(bytes.size(), 100u);
  EXPECT_EQ(bytes.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
  // Header bytes 18 and 19 are the write and read versions: 1 = rollback journal, 2 = WAL.
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 1);
  Db db = openSqlite(assetPath(), SQLITE_OPEN_READONLY);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(textRows(db.get(), "PRAGMA freelist_count;")[0][0], "0");

  // A stale asset would keep an old schema: compare with one built from the file in the repo.
  engine::testing::TempDir dir;
  Db fresh = openSqlite(dir.file("fresh.db"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(execSql(fresh.get(), readFile(sourceAssets() + "db/schema.sql")));
  const std::string schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name;";
  EXPECT_EQ(textRows(db.get(), schema), textRows(fresh.get(), schema));
}

TEST_F(AssetCopy, DatabaseGivenIdsHandAFreedTopIdOutAgain) {
  // The album names the picture file MAX(id) + 1 before the insert, so the row must get it.
  struct Case {
    const char* table;
    const char* columns;
    const char* values;
  };
  const std::array<Case, 3> cases = {{
      {"photo", "chara_id", "4"},
      {"gift", "chara_id, anime_id, coin_type, number", "1, 2, 1, 30"},
      {"invasion", "type, appearance_time, disappearance_time, number, kill_count, volume",
       "1, 10, 20, 0, 0, 0"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string insert =
        std::string("INSERT INTO ") + c.table + " (" + c.columns + ") VALUES (" + c.values + ");";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(execSql(db_.get(), insert));
    EXPECT_EQ(textRows(db_.get(), std::string("SELECT MAX(id) FROM ") + c.table + ";")[0][0], "3");
    ASSERT_TRUE(execSql(db_.get(), std::string("DELETE FROM ") + c.table + " WHERE id = 3;"));
    ASSERT_TRUE(execSql(db_.get(), insert));
    EXPECT_EQ(textRows(db_.get(), std::string("SELECT MAX(id) FROM ") + c.table + ";")[0][0], "3");
    EXPECT_EQ(textRows(db_.get(), std::string("SELECT COUNT(*) FROM ") + c.table + ";")[0][0], "3");
  }
}

TEST_F(AssetCopy, ProgramGivenIdsAndFavouritePairsRefuseADuplicate) {
  struct Case {
    const char* table;
    const char* row;
  };
  const std::array<Case, 6> cases = {{
      {"coin", "(id, number) VALUES (1, 200)"},
      {"food", "(id, number) VALUES (2, 1)"},
      {"toy",
       "(id, number, spot_id, chara_id, anime_id, appearance_time, disappearance_time) "
       "VALUES (1, 1, 1, 0, 0, 0, 0)"},
      {"area", "(id, number) VALUES (1, 1)"},
      {"chara", "(id, photo_id, treasure_flag, stay_time) VALUES (3, 0, 0, 0)"},
      {"favorite", "(chara_id, toy_id) VALUES (1, 2)"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string insert = std::string("INSERT INTO ") + c.table + " " + c.row + ";";
    EXPECT_TRUE(execSql(db_.get(), insert));
    EXPECT_FALSE(execSql(db_.get(), insert));
    EXPECT_EQ(sqlite3_errcode(db_.get()), SQLITE_CONSTRAINT);
    EXPECT_EQ(textRows(db_.get(), std::string("SELECT COUNT(*) FROM ") + c.table + ";")[0][0], "1");
  }
}

TEST_F(AssetCopy, AcceptsTheNegativeBalanceTheTutorialCanStore) {
  // No CHECK on balances: a failed seeding insert would leave the tutorial stuck.
  EXPECT_TRUE(execSql(db_.get(), "INSERT INTO coin (id, number) VALUES (1, -40);"));
  EXPECT_EQ(textRows(db_.get(), "SELECT number FROM coin WHERE id = 1;")[0][0], "-40");
}

}  // namespace
}  // namespace assetcheck

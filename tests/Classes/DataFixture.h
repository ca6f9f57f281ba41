#pragma once
// A fixture for the game's data classes: a temporary asset root holding the
// database asset (built from the shipped schema) and small masters, a
// temporary writable folder, the fake wall clock, the deterministic random
// source and a chosen time zone. Raw SQLite access lets a test arrange and
// read rows without going through the code under test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Common.h"
#include "DataControlSQL.h"
#include "PurchaseCredit.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

namespace gamedata {

// The shipped schema, read from the source tree (CTest's, else the configured one); a missing
// or empty file fails the test.
inline std::string schemaText() {
  const char* source = std::getenv("TASSELFIN_SOURCE_DIR");
  const std::string path =
      std::string(source != nullptr ? source : TASSELFIN_SOURCE_ROOT) + "/assets/db/schema.sql";
  const std::string text = engine::FileUtils::instance().readAll(path);
  if (text.empty()) ADD_FAILURE() << "no schema at " << path;
  return text;
}

using engine::testing::SqliteDb;

// The database file at path, made when missing; null when it cannot be opened.
inline SqliteDb openRaw(const std::string& path) {
  return engine::testing::openSqlite(path);
}

// Runs statements on the database file at path (made when missing); an SQL error fails the test.
inline void execOn(const std::string& path, const std::string& sql) {
  const SqliteDb db = openRaw(path);
  ASSERT_TRUE(db) << path;
  std::string error;
  EXPECT_TRUE(engine::testing::execSql(db.get(), sql, &error)) << sql << ": " << error;
}

// Every row of a query on the database file at path, each value read as a 64-bit integer; a
// query that cannot run fails the test and gives no rows.
inline std::vector<std::vector<long long>> queryRows(const std::string& path,
                                                     const std::string& sql) {
  const SqliteDb db = openRaw(path);
  bool ok = false;
  auto rows = engine::testing::integerRows(db.get(), sql, &ok);
  if (!ok) ADD_FAILURE() << "cannot run " << sql;
  return rows;
}

// Drops the game's singletons, so the test's first use makes them over its own folders.
inline void startGameAfresh() {
  Common::resetInstance();
  DataControlSQL::resetInstance();
  PurchaseCredit::instance().reset();
}

// Sets TZ and makes the C library read it again.
inline void useTimeZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

// Changes TZ alone, as the zone of a device changes under a running game (a player who travels):
// nothing tells the C library, which must read the zone again when it is asked for local time.
inline void changeTimeZoneUnderway(const char* tz) {
  setenv("TZ", tz, 1);
}

// Seconds since the epoch of a UTC calendar time.
inline std::time_t utc(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return timegm(&parts);
}

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    startGameAfresh();
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoot(dir.path() + "assets");
    files.setSearchPaths({"ui"});
    files.setWritablePath(dir.path() + "writable");
    engine::KeyValueStore::instance().setFilePath(dir.path() + "writable/settings.kv");
    useTimeZone("JST-9");
    engine::WallClock::setFake(utc(2026, 5, 10, 3, 0));  // 12:00 in JST-9
    engine::Random::useDeterministic(1);
    writeDatabaseAsset();
    writeMaster("chara",
                "id,name,profile,attribute_1,attribute_2,souvenir_stay_minutes,souvenir_id,"
                "gift_coin_rate\n"
                "1,Tama,profile,a,b,60,1,5\n"
                "2,Kuro,profile,a,b,120,2,7\n"
                "3,Mike,profile,a,b,90,3,1\n");
    writeMaster("anime",
                "id,toy_id,chara_id,food_filter,weight,stay_min_minutes,stay_max_minutes\n"
                "1,1,1,0,10,10,20\n"
                "2,2,1,0,10,10,20\n"
                "3,1,2,1,10,10,20\n"
                "4,3,3,0,10,10,20\n");
  }

  void TearDown() override {
    engine::WallClock::useReal();
    engine::Random::useReal();
  }

  void writeDatabaseAsset() {
    const std::string path = dir.path() + "assets/db/tasselfin.db";
    ASSERT_TRUE(dir.write("assets/db/.keep", ""));
    std::remove(path.c_str());
    execOn(path, schemaText());
  }

  void writeMaster(const std::string& name, const std::string& text) {
    ASSERT_TRUE(dir.write("assets/csv/" + name + ".csv", text));
  }

  std::string copyPath() const { return dir.path() + "writable/tasselfin.db"; }
  std::string assetPath() const { return dir.path() + "assets/db/tasselfin.db"; }

  // Makes the working copy as a first start does (and again after a test removed it).
  static DataControlSQL* database() {
    DataControlSQL* db = DataControlSQL::getInstance();
    db->createDB();
    return db;
  }

  // A fresh Common state over the current database.
  static Common* common() {
    database();
    Common* c = Common::getInstance();
    c->normalCoins = 0;
    c->goldenCoins = 0;
    c->treasureQueue.clear();
    c->currentInvasion.clear();
    c->initialize();
    return c;
  }

  // Runs statements on the working copy directly (made first when missing); fails the test on an
  // SQL error.
  void exec(const std::string& sql) const {
    database();
    execOn(copyPath(), sql);
  }

  // Every row of a query on the working copy, each value read as a 64-bit integer.
  std::vector<std::vector<long long>> query(const std::string& sql) const {
    database();
    return queryRows(copyPath(), sql);
  }

  long long count(const std::string& table) const {
    const auto rows = query("SELECT COUNT(*) FROM " + table + ";");
    return rows.empty() ? -1 : rows[0][0];
  }

  engine::testing::TempDir dir;
};

}  // namespace gamedata

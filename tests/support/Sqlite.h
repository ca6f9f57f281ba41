#pragma once
// SQLite opened beside the code under test, for tests that arrange and read
// the rows of a database file themselves: the one owner of a connection and of
// a statement in the tests, and the few calls they make. Failures are results.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

struct CloseSqlite {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, CloseSqlite>;
struct FinalizeSqlite {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinalizeSqlite>;

// The database file at path; null when it cannot be opened with flags.
SqliteDb openSqlite(const std::string& path,
                    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
// Runs the statements; false on the first that fails, with SQLite's message in *error.
bool execSql(sqlite3* db, const std::string& sql, std::string* error = nullptr);
// Every row of a query, each cell as text (NULL as ""); false in *ok when it cannot be prepared.
std::vector<std::vector<std::string>> textRows(sqlite3* db, const std::string& sql,
                                               bool* ok = nullptr);
// Every row of a query, each cell read as a 64-bit integer; false in *ok as for textRows.
std::vector<std::vector<long long>> integerRows(sqlite3* db, const std::string& sql,
                                                bool* ok = nullptr);

}  // namespace engine::testing

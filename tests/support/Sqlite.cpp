/*
 * Opens SQLite databases, runs statements and copies query results into vectors, reporting errors
 * through null, false or the ok flag. Both row readers share one template, which prepares the
 * statement, steps through it and reads each cell with the function it is given. Statements and
 * newly opened connections sit in owning pointers, while the calls that take a raw connection
 * leave it open.
 */
#include "support/Sqlite.h"

namespace engine::testing {
namespace {

SqliteStatement prepare(sqlite3* db, const std::string& sql, bool* ok) {
  sqlite3_stmt* raw = nullptr;
  const bool prepared =
      db != nullptr && sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) == SQLITE_OK;
  SqliteStatement statement(raw);
  if (ok != nullptr) *ok = prepared;
  if (!prepared) return nullptr;
  return statement;
}

template <class Cell, class Read>
std::vector<std::vector<Cell>> rowsOf(sqlite3* db, const std::string& sql, bool* ok, Read read) {
  std::vector<std::vector<Cell>> rows;
  const SqliteStatement statement = prepare(db, sql, ok);
  // SQL that is empty or only a comment prepares well but gives a null statement: no rows, with
  // *ok true.
  if (!statement) return rows;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    std::vector<Cell> row;
    for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
      row.push_back(read(statement.get(), c));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

SqliteDb openSqlite(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  // SQLite hands out a handle even when the open fails; the owner closes it either way.
  SqliteDb db(nullptr);
  const int status = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (status != SQLITE_OK) return nullptr;
  return db;
}

bool execSql(sqlite3* db, const std::string& sql, std::string* error) {
  if (db == nullptr) {
    if (error != nullptr) *error = "no database";
    return false;
  }
  char* message = nullptr;
  const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  if (error != nullptr) *error = message != nullptr ? message : "";
  // SQLite allocated the message, so it is freed here, after the copy; freeing null does nothing.
  sqlite3_free(message);
  return status == SQLITE_OK;
}

std::vector<std::vector<std::string>> textRows(sqlite3* db, const std::string& sql, bool* ok) {
  return rowsOf<std::string>(db, sql, ok, [](sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // The text belongs to SQLite and lasts only until the next step, hence the copy.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  });
}

std::vector<std::vector<long long>> integerRows(sqlite3* db, const std::string& sql, bool* ok) {
  return rowsOf<long long>(db, sql, ok, [](sqlite3_stmt* statement, int column) {
    return static_cast<long long>(sqlite3_column_int64(statement, column));
  });
}

}  // namespace engine::testing

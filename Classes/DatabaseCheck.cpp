/*
 * Judges an SQLite database by running SQLite's integrity query and comparing table columns with
 * an expected schema. schemaOf builds that schema from an in-memory image, and check holds a file
 * on disk against it; both work through quickCheck and columnsOf, which send their queries through
 * firstColumn. The first failure ends the work: check reports it as a verdict, while schemaOf
 * reduces it to an empty result. Connections and statements sit in owning pointers, so the early
 * returns release them too.
 */
#include "DatabaseCheck.h"

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using Verdict = DatabaseCheck::Verdict;

// What an SQLite failure says of the file: only a file SQLite itself calls no database or
// damaged is damaged; a lock or an I/O error says nothing of what the file holds.
Verdict verdictOf(int status) {
  // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ is 266, and 266
  // & 0xff gives 10, SQLITE_IOERR, which ends in the default case.
  switch (status & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Verdict::Busy;
    default:
      return Verdict::Unreadable;
  }
}

// The rows of a one-column query as text, or the failure's verdict.
struct TextColumn {
  std::vector<std::string> rows;
  std::optional<Verdict> failure;
};

TextColumn firstColumn(sqlite3* db, const std::string& sql, int column = 0) {
  TextColumn result;
  sqlite3_stmt* raw = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  Statement statement(raw);
  if (prepared != SQLITE_OK) {
    result.failure = verdictOf(prepared);
    return result;
  }
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.get(), column);
    // The text is copied because the next step invalidates SQLite's pointer. An SQL NULL comes
    // back as a null pointer, from which no std::string may be built, so it becomes "".
    result.rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  // The loop also ends on an error, and rows read before it stay in the result, so callers must
  // look at failure before rows.
  if (status != SQLITE_DONE) result.failure = verdictOf(status);
  return result;
}

Verdict quickCheck(sqlite3* db) {
  const TextColumn check = firstColumn(db, "PRAGMA quick_check;");
  if (check.failure) return *check.failure;
  // Damage found by quick_check arrives as rows describing it, not as a failed query; a single
  // "ok" row is the only good answer.
  return check.rows == std::vector<std::string>{"ok"} ? Verdict::Sound : Verdict::Damaged;
}

// Doubles inner quotes so that a name cannot end the identifier early: a"b becomes "a""b".
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The table's column names; an empty set when there is no such table.
std::optional<std::set<std::string>> columnsOf(sqlite3* db, const std::string& table,
                                               Verdict* failure) {
  // Column 1 of table_info is the name; column 0 is only its position.
  const TextColumn info = firstColumn(db, "PRAGMA table_info(" + quoted(table) + ");", 1);
  if (info.failure) {
    *failure = *info.failure;
    return std::nullopt;
  }
  return std::set<std::string>(info.rows.begin(), info.rows.end());
}

}  // namespace

std::optional<DatabaseCheck::Schema> DatabaseCheck::schemaOf(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Ownership is taken before the status is looked at, since a failed open can still hand back a
  // handle that must be closed.
  Connection db(raw);
  if (opened != SQLITE_OK) return std::nullopt;
  // SQLite reads the bytes in place and never writes them: the copy lives as long as db.
  std::string image = bytes;
  auto* data = reinterpret_cast<unsigned char*>(image.data());
  const auto size = static_cast<sqlite3_int64>(image.size());
  if (sqlite3_deserialize(db.get(), "main", data, size, size, SQLITE_DESERIALIZE_READONLY) !=
      SQLITE_OK) {
    return std::nullopt;
  }
  if (quickCheck(db.get()) != Verdict::Sound) return std::nullopt;
  const TextColumn tables = firstColumn(
      db.get(),
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';");
  if (tables.failure || tables.rows.empty()) return std::nullopt;
  Schema schema;
  for (const std::string& table : tables.rows) {
    Verdict failure = Verdict::Sound;
    auto columns = columnsOf(db.get(), table, &failure);
    // One unreadable table rejects the whole schema; a partial one would let check pass files that
    // lack the rest.
    if (!columns || columns->empty()) return std::nullopt;
    schema[table] = std::move(*columns);
  }
  return schema;
}

DatabaseCheck::Verdict DatabaseCheck::check(const std::string& path, const Schema& expected) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Connection db(raw);
  if (opened != SQLITE_OK) return verdictOf(opened);
  const Verdict quick = quickCheck(db.get());
  if (quick != Verdict::Sound) return quick;
  for (const auto& [table, columns] : expected) {
    Verdict failure = Verdict::Sound;
    const auto present = columnsOf(db.get(), table, &failure);
    if (!present) return failure;
    // A missing table yields an empty set, so its first expected column already gives Damaged.
    // Extra columns are accepted.
    for (const std::string& column : columns) {
      if (present->count(column) == 0) return Verdict::Damaged;
    }
  }
  return Verdict::Sound;
}

const char* DatabaseCheck::nameOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Sound:
      return "sound";
    case Verdict::Damaged:
      return "damaged";
    case Verdict::Busy:
      return "busy";
    case Verdict::Unreadable:
      return "unreadable";
  }
  return "unknown";
}

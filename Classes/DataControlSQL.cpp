#include "DataControlSQL.h"

#include <sqlite3.h>

#include <string>

#include "DatabaseCheck.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"

namespace {

constexpr const char* kDatabaseName = "tasselfin.db";
constexpr const char* kDatabaseAsset = "db/tasselfin.db";

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const {
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
  }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const std::string& text) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

bool run(sqlite3* db, const std::string& statement) {
  char* error = nullptr;
  const int status = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
  sqlite3_free(error);
  return status == SQLITE_OK;
}

std::string insertText(const std::string& table, const std::string& columns,
                       const std::string& values) {
  return "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ");";
}

}  // namespace

void DataControlSQL::ConnectionCloser::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

DataControlSQL*& DataControlSQL::slot() {
  static DataControlSQL* instance = nullptr;
  return instance;
}

DataControlSQL* DataControlSQL::getInstance() {
  DataControlSQL*& instance = slot();
  if (instance == nullptr) {
    // Set before SQLite starts, which is here, its only user: without the memory statistics no
    // allocation takes the global memory mutex, a tenth of a yard's build. Refused harmlessly
    // when SQLite already runs.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    instance = new DataControlSQL();
    instance->recoverDB();
  }
  return instance;
}

void DataControlSQL::resetInstance() {
  delete slot();
  slot() = nullptr;
}

void DataControlSQL::createDB() {
  engine::FileUtils& files = engine::FileUtils::instance();
  const std::string copyPath = getDBPath();
  if (files.exists(copyPath)) return;
  const std::string bytes = files.readAll(kDatabaseAsset);
  // An empty or missing asset would leave a copy that is kept for ever and fails every
  // statement; without a copy the next start tries again.
  if (bytes.empty()) return;
  installCopy(bytes);
}

bool DataControlSQL::installCopy(const std::string& bytes) {
  const std::optional<DatabaseCheck::Schema> schema = DatabaseCheck::schemaOf(bytes);
  if (!schema) {
    engine::log("DataControlSQL: the database asset is no sound database; nothing is installed");
    return false;
  }
  // Through a temporary file and a rename, so a kill mid-copy never leaves a truncated copy; the
  // written file is checked as the working copy will be, so only a sound copy takes the name.
  const bool installed = engine::FileUtils::instance().writeAtomically(
      getDBPath(), bytes, [&schema](const std::string& temporary) {
        return DatabaseCheck::check(temporary, *schema) == DatabaseCheck::Verdict::Sound;
      });
  if (!installed) engine::log("DataControlSQL: cannot install %s", getDBPath().c_str());
  return installed;
}

void DataControlSQL::recoverDB() {
  engine::FileUtils& files = engine::FileUtils::instance();
  const std::string copyPath = getDBPath();
  if (!files.exists(copyPath)) {
    createDB();
    return;
  }
  const std::string bytes = files.readAll(kDatabaseAsset);
  const std::optional<DatabaseCheck::Schema> schema = DatabaseCheck::schemaOf(bytes);
  // Without a sound asset there is nothing to judge the copy by, nor to replace it with.
  if (!schema) {
    engine::log("DataControlSQL: the database asset is no sound database; %s is kept unchecked",
                copyPath.c_str());
    return;
  }
  const DatabaseCheck::Verdict verdict = DatabaseCheck::check(copyPath, *schema);
  if (verdict == DatabaseCheck::Verdict::Sound) return;
  if (verdict != DatabaseCheck::Verdict::Damaged) {
    engine::log("DataControlSQL: %s is %s at the start; kept as it is", copyPath.c_str(),
                DatabaseCheck::nameOf(verdict));
    return;
  }
  if (!setAsideCopy()) return;
  if (installCopy(bytes)) engine::log("DataControlSQL: a fresh %s is installed", copyPath.c_str());
}

bool DataControlSQL::setAsideCopy() {
  engine::FileUtils& files = engine::FileUtils::instance();
  const std::string copyPath = getDBPath();
  const std::string stem = copyPath + ".damaged-" + std::to_string(engine::WallClock::now());
  std::string aside = stem;
  for (int suffix = 1; files.exists(aside); ++suffix) {
    if (suffix > 1000) return false;
    aside = stem + "-" + std::to_string(suffix);
  }
  // No journal is left to follow it: the check's own open rolled back any that a kill left.
  if (!files.moveFile(copyPath, aside)) {
    engine::log("DataControlSQL: %s is damaged and cannot be set aside; kept as it is",
                copyPath.c_str());
    return false;
  }
  engine::log("DataControlSQL: %s is damaged; set aside as %s", copyPath.c_str(), aside.c_str());
  return true;
}

std::string DataControlSQL::getDBPath() const {
  return engine::FileUtils::instance().writablePath() + kDatabaseName;
}

DataControlSQL::Connection DataControlSQL::connectDB() const {
  sqlite3* raw = nullptr;
  // No create flag: opening must not leave an empty file where the copy belongs, or the asset
  // would never be copied.
  // Connections are used on the main thread only and never shared, so they need no mutex of
  // their own; every statement opens one, and the locking showed in the yard's build cost.
  const int status = sqlite3_open_v2(getDBPath().c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (status != SQLITE_OK) return nullptr;
  return db;
}

DataControlSQL::Use DataControlSQL::use() const {
  Use u;
  if (!deals_.empty()) {
    u.db = deals_.front().connection.get();
    return u;
  }
  u.owned = connectDB();
  u.db = u.owned.get();
  return u;
}

bool DataControlSQL::execute(const std::string& statement) {
  const Use u = use();
  if (u.db == nullptr) return false;
  return run(u.db, statement);
}

bool DataControlSQL::runTransaction(const std::function<bool()>& writes) {
  const bool outer = deals_.empty();
  Deal deal;
  if (outer) {
    deal.connection = connectDB();
    if (!deal.connection) return false;
    // Immediate: the write lock is taken at the start, so a busy file fails before any write.
    if (!run(deal.connection.get(), "BEGIN IMMEDIATE;")) return false;
  } else if (!run(deals_.front().connection.get(), "SAVEPOINT deal;")) {
    return false;
  }
  deals_.push_back(std::move(deal));
  sqlite3* db = deals_.front().connection.get();

  bool stored = writes();
  if (stored) stored = run(db, outer ? "COMMIT;" : "RELEASE deal;");
  if (!stored) {
    // A commit refused (a busy file) leaves the transaction open; the close would roll it back
    // as well, this only says so.
    run(db, outer ? "ROLLBACK;" : "ROLLBACK TO deal; RELEASE deal;");
  }

  Deal ended = std::move(deals_.back());
  deals_.pop_back();
  if (stored && !outer) {
    // Settled only with the deal around it.
    for (auto& done : ended.settled) deals_.back().settled.push_back(std::move(done));
    return true;
  }
  ended.connection.reset();
  // A rollback unwinds newest first, so a value restored by an early write is the last one put.
  if (stored) {
    for (auto& done : ended.settled) done(true);
  } else {
    for (auto it = ended.settled.rbegin(); it != ended.settled.rend(); ++it) (*it)(false);
  }
  return stored;
}

void DataControlSQL::whenSettled(std::function<void(bool committed)> done) {
  if (deals_.empty()) {
    done(true);
    return;
  }
  deals_.back().settled.push_back(std::move(done));
}

bool DataControlSQL::insertAll(const std::vector<Insert>& inserts) {
  return runTransaction([&] {
    for (const Insert& insert : inserts) {
      if (!insertData(insert.table, insert.columns, insert.values)) return false;
    }
    return true;
  });
}

bool DataControlSQL::insertData(const std::string& table, const std::string& columns,
                                const std::string& values) {
  return execute(insertText(table, columns, values));
}

SqlRows DataControlSQL::selectData(const std::string& table, const std::string& condition) {
  SqlRows rows;
  readRows(table, condition, rows);
  return rows;
}

std::optional<SqlRows> DataControlSQL::selectWhole(const std::string& table,
                                                   const std::string& condition) {
  SqlRows rows;
  if (!readRows(table, condition, rows)) return std::nullopt;
  return rows;
}

bool DataControlSQL::readRows(const std::string& table, const std::string& condition,
                              SqlRows& rows) {
  const Use u = use();
  if (u.db == nullptr) return false;
  const Statement statement = prepare(u.db, "SELECT * FROM " + table + " WHERE " + condition + ";");
  if (!statement) return false;
  const int columnCount = sqlite3_column_count(statement.get());
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(columnCount));
  for (int i = 0; i < columnCount; ++i) {
    const char* name = sqlite3_column_name(statement.get(), i);
    names.emplace_back(name != nullptr ? name : "");
  }
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
    SqlRow row(10);
    for (int i = 0; i < columnCount; ++i) {
      if (sqlite3_column_type(statement.get(), i) != SQLITE_INTEGER) continue;
      row[names[static_cast<std::size_t>(i)]] = sqlite3_column_int(statement.get(), i);
    }
    rows.push_back(std::move(row));
  }
  return status == SQLITE_DONE;
}

bool DataControlSQL::updateData(const std::string& table, const std::string& assignments,
                                const std::string& condition) {
  return execute("UPDATE " + table + " SET " + assignments + " WHERE " + condition + ";");
}

bool DataControlSQL::createTable(const std::string& table, const std::string& columns) {
  return execute("CREATE TABLE IF NOT EXISTS " + table + " (" + columns + ");");
}

bool DataControlSQL::deleteData(const std::string& table, const std::string& condition) {
  return execute("DELETE FROM " + table + " WHERE " + condition + ";");
}

int DataControlSQL::getMaxID(const std::string& table) {
  return findMaxID(table).value_or(0);
}

std::optional<int> DataControlSQL::findMaxID(const std::string& table) {
  const Use u = use();
  if (u.db == nullptr) return std::nullopt;
  const Statement statement = prepare(u.db, "SELECT MAX(id) FROM " + table + ";");
  if (!statement) return std::nullopt;
  int maxId = 0;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
    maxId = sqlite3_column_int(statement.get(), 0);
  }
  if (status != SQLITE_DONE) return std::nullopt;
  return maxId;
}

std::string DataControlSQL::quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

int DataControlSQL::valueOf(const SqlRow& row, const std::string& column, int fallback) {
  const auto it = row.find(column);
  return it != row.end() ? it->second : fallback;
}

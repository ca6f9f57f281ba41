#pragma once
// The single gateway to the game's SQLite file: the only code that calls
// SQLite. A process-wide singleton, created on first use and destroyed only
// by resetInstance (tests); its first use checks the working copy in the
// writable folder against the database asset, sets a damaged one aside and
// copies the asset when no sound copy is there. No connection outlives its
// statement, or its deal: inside runTransaction every statement shares the
// deal's one connection. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

// One row of a select: only the columns whose stored value is an integer.
using SqlRow = std::unordered_map<std::string, std::int32_t>;
// The rows of a select in the database's order; empty on no match or any failure.
using SqlRows = std::vector<SqlRow>;

class DataControlSQL {
 public:
  struct ConnectionCloser {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

  // The singleton; the first call checks the working copy and makes it when missing or damaged
  // (see recoverDB), before anything reads it.
  static DataControlSQL* getInstance();
  // Destroys the singleton, so the next getInstance is a first call again; for tests that share
  // a process.
  static void resetInstance();

  // A deal of several writes, all or nothing: writes runs with every statement of this gateway on
  // one connection inside one transaction, committed when it returns true and rolled back when
  // it returns false or a statement of the commit fails. True only once the deal is committed.
  // A deal inside a deal is a savepoint of the outer one: it rolls back alone, and commits only
  // with the outer one.
  bool runTransaction(const std::function<bool()>& writes);
  // True while a deal is open.
  bool inTransaction() const { return !deals_.empty(); }
  // Runs done(true) once the innermost open deal is committed for good, done(false) when it (or
  // the deal around it) rolls back, newest first; with no deal open, done(true) at once. What the
  // game keeps in memory of a write follows the table through it.
  void whenSettled(std::function<void(bool committed)> done);

  // "INSERT INTO table (columns) VALUES (values);" true when it succeeded.
  bool insertData(const std::string& table, const std::string& columns, const std::string& values);
  // One row of insertAll: the same three texts as insertData's.
  struct Insert {
    std::string table;
    std::string columns;
    std::string values;
  };
  // The inserts in order on one connection inside one transaction: true when every one was
  // stored; on any failure nothing of them is (rolled back).
  bool insertAll(const std::vector<Insert>& inserts);
  // "SELECT * FROM table WHERE condition;" rows read before any error are kept.
  SqlRows selectData(const std::string& table, const std::string& condition);
  // The same, telling a read that failed (none) from one that found no row (empty), for a
  // caller that must not take an unread table for an empty one.
  std::optional<SqlRows> selectWhole(const std::string& table, const std::string& condition);
  // "UPDATE table SET assignments WHERE condition;" true when it succeeded (also on no match).
  bool updateData(const std::string& table, const std::string& assignments,
                  const std::string& condition);
  // "CREATE TABLE IF NOT EXISTS table (columns);" true when the table is there afterwards.
  bool createTable(const std::string& table, const std::string& columns);
  // "DELETE FROM table WHERE condition;" true when it succeeded (also on no match).
  bool deleteData(const std::string& table, const std::string& condition);
  // The largest id of the table; 0 when it is empty or the statement failed.
  int getMaxID(const std::string& table);
  // The same, telling a failed statement (none) from an empty table (0), for a caller that
  // names a file after the next id and must not take a kept one's name.
  std::optional<int> findMaxID(const std::string& table);

  // Copies the asset "db/tasselfin.db" to getDBPath() unless a copy exists; a copy that
  // cannot be made whole, or an asset that is no sound database, is not installed at all.
  void createDB();
  // The working copy: writable folder + "tasselfin.db".
  std::string getDBPath() const;
  // An open connection to the working copy, or null when it cannot be opened (never creates it).
  Connection connectDB() const;

  // text as an SQL string literal (quotes doubled), for a condition or a value.
  static std::string quote(const std::string& text);
  // A column of a row, or fallback when the row lacks it.
  static int valueOf(const SqlRow& row, const std::string& column, int fallback = 0);

 private:
  DataControlSQL() = default;
  static DataControlSQL*& slot();
  // A working copy that the check finds damaged (not a database, failing quick_check, or
  // lacking a table or column of the asset) is renamed aside as getDBPath() + ".damaged-" + the
  // wall clock's time, never deleted, and a fresh copy made; a busy or unreadable one is kept.
  void recoverDB();
  // Installs bytes at getDBPath() through a temporary file that must pass the check first.
  bool installCopy(const std::string& bytes);
  // Renames the working copy to a free ".damaged-TIME" name; false when it could not.
  bool setAsideCopy();
  bool execute(const std::string& statement);
  // Appends the rows of the SELECT to rows; false when it could not be read to its end.
  bool readRows(const std::string& table, const std::string& condition, SqlRows& rows);
  // The deal's connection while one is open, else a new one that the holder closes.
  struct Use {
    Connection owned;
    sqlite3* db = nullptr;
  };
  Use use() const;

  struct Deal {
    Connection connection;  // set on the outermost deal only
    std::vector<std::function<void(bool)>> settled;
  };
  std::vector<Deal> deals_;
};

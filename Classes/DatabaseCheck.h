#pragma once
// The quick look a save gets before the game trusts it: SQLite's own
// quick_check, and every table of the database asset present with its columns
// (tables the asset lacks, made on demand by later code, are fine). A file
// that another connection holds locked is busy, not damaged: it is never
// judged. Static functions over files and bytes; no state. Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>

class DatabaseCheck {
 public:
  DatabaseCheck() = delete;

  // Each table's name with the names of its columns.
  using Schema = std::map<std::string, std::set<std::string>>;

  enum class Verdict {
    Sound,       // passes quick_check and holds every table and column asked for
    Damaged,     // not a database, damaged inside, or a table or column missing
    Busy,        // locked by another connection: nothing could be read
    Unreadable,  // the file could not be opened or read for another reason (I/O, memory)
  };

  // The tables and columns of a database held in bytes (a database asset), once it passes
  // quick_check; none when the bytes are no sound database or hold no table.
  static std::optional<Schema> schemaOf(const std::string& bytes);
  // How the database file at path stands against expected. The file is opened for writing (never
  // created), so that a transaction a kill left unfinished is rolled back first, as at any use.
  static Verdict check(const std::string& path, const Schema& expected);
  // The verdict's name, for log lines.
  static const char* nameOf(Verdict verdict);
};

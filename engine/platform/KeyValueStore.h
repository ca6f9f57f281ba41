#pragma once
// Typed settings kept in one file of the writable folder. flush() writes a
// temporary file and renames it over the old one, so a kill at any moment
// leaves the old or the new store, never a broken one. A key stored under
// another type reads as the default; a damaged file keeps what still parses.
// Other writers in the process (the host activity through JNI) use the same
// instance, so every get sees the latest set.

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
 public:
  static KeyValueStore& instance();

  // Thread-safe; the value is in memory at once and on disk after the next flush.
  void setInt(const std::string& key, int value);
  void setBool(const std::string& key, bool value);
  void setString(const std::string& key, const std::string& value);
  // Thread-safe; the latest set from any thread, else the stored value, else fallback (also
  // when the key holds another type). The file is read on first use; of a damaged one, the
  // entries that still parse.
  int getInt(const std::string& key, int fallback = 0);
  bool getBool(const std::string& key, bool fallback = false);
  std::string getString(const std::string& key, const std::string& fallback = "");
  // Writes the store to disk now; false when the write failed. A damaged file read before is
  // first copied to filePath() + ".damaged".
  bool flush();
  // Drops the in-memory values and reads the file again (tests prove flush with it).
  void reload();
  // Replaces the in-memory values by those a file of these bytes holds, as reading the file
  // would, writing nothing; the reader's entry for checks that feed it bytes directly.
  void readBytes(const std::string& bytes);
  // The bytes flush() would write now.
  std::string bytes();
  // The store file: writable folder + "settings.kv" unless set.
  std::string filePath();
  // Points the store at another file; the in-memory values are dropped and read from it on next
  // use.
  void setFilePath(const std::string& path);

 private:
  KeyValueStore() = default;
  void loadIfNeeded();
  using Value = std::variant<int, bool, std::string>;
  std::recursive_mutex mutex_;
  std::map<std::string, Value> values_;
  std::string path_;
  bool loaded_ = false;
  bool damaged_ = false;
};

}  // namespace engine

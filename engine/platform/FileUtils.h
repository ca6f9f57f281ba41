#pragma once
// Where files live: the read-only asset root with its search paths, and the
// writable folder. The asset root is always searched after the search paths,
// so a list of just "ui" still finds "csv/…", "db/…" and "sound/…" beside it.
// Every read goes through SDL's file streams, which on a phone also reach the
// assets packed inside the application's package (a relative asset root, such
// as the empty one, names them there); writes are plain files.

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine {

// Closes an SDL file stream.
struct StreamCloser {
  void operator()(SDL_RWops* stream) const;
};
using StreamPtr = std::unique_ptr<SDL_RWops, StreamCloser>;

class FileUtils {
 public:
  static FileUtils& instance();
  // Back to the state of a new process: no asset root or search paths, and the platform's data
  // folder read again at the next use. For tests that share a process.
  void reset();

  // Absolute folder of the asset pack (a trailing "/" is added when missing).
  void setAssetRoot(const std::string& root);
  const std::string& assetRoot() const;
  // Replaces the list; entries are relative to the asset root (or absolute).
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& searchPaths() const;
  // The first existing file among search path + name, then asset root + name; an absolute
  // name is returned unchanged; empty when nothing exists.
  std::string fullPathFor(const std::string& name) const;

  // Ends with "/"; created when missing. Until set, the platform's data folder (see Platform),
  // which may be empty: then nothing is written.
  void setWritablePath(const std::string& path);
  const std::string& writablePath() const;
  // Where a file saved under name goes: inside the writable folder (empty without one), an absolute
  // name unchanged.
  std::string writablePathFor(const std::string& name) const;

  // Any file or folder at an absolute path; a relative name is an asset file found by
  // fullPathFor.
  bool exists(const std::string& path) const;
  // The whole file (relative paths resolved as for exists); empty when missing or unreadable.
  std::string readAll(const std::string& path) const;
  // A stream reading the file (relative paths resolved as for exists); null when there is none.
  StreamPtr openForReading(const std::string& path) const;
  // Deletes one file by its path as given; false when it could not be removed.
  bool removeFile(const std::string& path) const;
  // True when created or already there (parents included); the folders it makes are the
  // owner's alone (0700).
  bool createDirectory(const std::string& path) const;
  // A check of a written file before it takes its name: true lets it in.
  using FileCheck = std::function<bool(const std::string& temporaryPath)>;
  // Writes to a temporary file beside path (the owner's alone, 0600), checks every write, syncs
  // and closes it, lets check (when given) look at it, renames it over path and syncs the
  // folder; false (and no temporary file left) on any failure, when path keeps its old content
  // (unless only the folder's sync failed, after the rename).
  bool writeAtomically(const std::string& path, const std::string& bytes,
                       const FileCheck& check = nullptr) const;
  // Renames from to to, which must not exist yet, and syncs the folder; false when to is taken
  // or the rename failed, when from is left where it was.
  bool moveFile(const std::string& from, const std::string& to) const;

 private:
  FileUtils() = default;
  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  mutable std::string writablePath_;
  mutable bool writableChosen_ = false;
  mutable bool writableCreated_ = false;
};

}  // namespace engine

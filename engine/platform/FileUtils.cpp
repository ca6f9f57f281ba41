#include "engine/platform/FileUtils.h"

#include <SDL_rwops.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Platform.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// Empty stays empty: an unset root or missing data folder must not turn into "/", the root of the
// file system.
std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
  // A relative path may name a file only SDL's streams can see (an asset packed in a phone's
  // application package).
  return !isAbsolute(path) && StreamPtr(SDL_RWFromFile(path.c_str(), "rb")) != nullptr;
}

// The game's files hold its progress and purchases: the owner's alone, whatever the umask.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// Owns a file descriptor; close() reports what the destructor would swallow.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Every byte, through short writes and interruptions; false on the first write that fails (a
// full disk, a file size limit).
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool writeSynced(const std::string& path, const std::string& bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
  if (file.get() < 0) return false;
  // A temporary file left by a kill keeps its old mode through O_CREAT; the umask may narrow
  // the new one. Either way it ends as the owner's alone.
  if (::fchmod(file.get(), kFileMode) != 0) return false;
  if (!writeAll(file.get(), bytes)) return false;
  // The data must reach the disk before the rename makes it the file of record.
  if (::fsync(file.get()) != 0) return false;
  return file.close();
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder survive a power cut. A file system that cannot sync a folder
// (EINVAL) keeps its renames by its own means.
bool syncFolderOf(const std::string& path) {
  Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  if (::fsync(folder.get()) != 0 && errno != EINVAL) return false;
  return folder.close();
}

}  // namespace

void StreamCloser::operator()(SDL_RWops* stream) const {
  if (stream) SDL_RWclose(stream);
}

// The instance is never deleted, so code running at process exit can still use it.
FileUtils& FileUtils::instance() {
  static FileUtils* utils = [] {
    auto* created = new FileUtils();
    created->reset();
    return created;
  }();
  return *utils;
}

void FileUtils::reset() {
  assetRoot_.clear();
  searchPaths_.clear();
  writablePath_.clear();
  writableChosen_ = false;
  writableCreated_ = false;
}

void FileUtils::setAssetRoot(const std::string& root) {
  assetRoot_ = withSlash(root);
}

const std::string& FileUtils::assetRoot() const {
  return assetRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_ = paths;
}

const std::vector<std::string>& FileUtils::searchPaths() const {
  return searchPaths_;
}

// With root "/a/", search path "ui" and name "x.png", tries "/a/ui/x.png", then "/a/x.png".
// Folders don't match, and an absolute name comes back without a check that it exists.
std::string FileUtils::fullPathFor(const std::string& name) const {
  if (name.empty()) return {};
  if (isAbsolute(name)) return name;
  for (const std::string& entry : searchPaths_) {
    const std::string folder = withSlash(isAbsolute(entry) ? entry : assetRoot_ + entry);
    const std::string candidate = folder + name;
    if (isRegularFile(candidate)) return candidate;
  }
  const std::string candidate = assetRoot_ + name;
  if (isRegularFile(candidate)) return candidate;
  return {};
}

// Marks the folder as chosen even when path is empty, so the platform's folder is not consulted
// until reset. A failed creation leaves writableCreated_ false, and writablePath tries again on
// its next call.
void FileUtils::setWritablePath(const std::string& path) {
  writablePath_ = withSlash(path);
  writableChosen_ = true;
  writableCreated_ = createDirectory(writablePath_);
}

const std::string& FileUtils::writablePath() const {
  // Read at first use, so that the host's platform is in place by then.
  if (!writableChosen_) {
    writablePath_ = withSlash(Platform::current().dataFolder());
    writableChosen_ = true;
  }
  // Created on first use, so that a process which never writes leaves no folder behind.
  if (!writableCreated_ && !writablePath_.empty())
    writableCreated_ = createDirectory(writablePath_);
  return writablePath_;
}

std::string FileUtils::writablePathFor(const std::string& name) const {
  if (isAbsolute(name)) return name;
  const std::string& folder = writablePath();
  // Without a writable folder a relative name would land wherever the process happens to run.
  return folder.empty() ? std::string() : folder + name;
}

bool FileUtils::exists(const std::string& path) const {
  const std::string full = fullPathFor(path);
  if (full.empty()) return false;
  struct stat info {};
  return ::stat(full.c_str(), &info) == 0 || isRegularFile(full);
}

std::string FileUtils::readAll(const std::string& path) const {
  StreamPtr stream = openForReading(path);
  if (!stream) return {};
  // SDL's read reports an error as the end; the size, where the stream knows it, tells them apart.
  const Sint64 size = SDL_RWsize(stream.get());
  std::string bytes;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = SDL_RWread(stream.get(), buffer, 1, sizeof buffer)) > 0) {
    bytes.append(buffer, count);
  }
  if (size >= 0 && bytes.size() != static_cast<std::uint64_t>(size)) return {};
  return bytes;
}

StreamPtr FileUtils::openForReading(const std::string& path) const {
  const std::string full = fullPathFor(path);
  // A folder opens as a file on some systems and reads as nothing.
  if (full.empty() || !isRegularFile(full)) return nullptr;
  return StreamPtr(SDL_RWFromFile(full.c_str(), "rb"));
}

bool FileUtils::removeFile(const std::string& path) const {
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
  if (path.empty()) return false;
  std::string partial;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    partial = path.substr(0, end);
    start = end + 1;
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), kFolderMode) == 0) {
      // The umask may have narrowed the mode, never widened it; set it as meant.
      if (::chmod(partial.c_str(), kFolderMode) != 0) return false;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::writeAtomically(const std::string& path, const std::string& bytes,
                                const FileCheck& check) const {
  if (path.empty()) return false;
  const std::string temporary = path + ".tmp";
  bool ok = writeSynced(temporary, bytes);
  if (ok && check) ok = check(temporary);
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  return syncFolderOf(path);
}

bool FileUtils::moveFile(const std::string& from, const std::string& to) const {
  if (from.empty() || to.empty()) return false;
  struct stat info {};
  // rename would replace a file already there; the caller picks another name instead.
  if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  return syncFolderOf(to);
}

}  // namespace engine

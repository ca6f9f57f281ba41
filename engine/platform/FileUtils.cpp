#include "engine/platform/FileUtils.h"

#include <SDL_rwops.h>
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

}  // namespace

void StreamCloser::operator()(SDL_RWops* stream) const {
  if (stream) SDL_RWclose(stream);
}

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
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::writeAtomically(const std::string& path, const std::string& bytes) const {
  if (path.empty()) return false;
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  // The data must reach the disk before the rename makes it the file of record.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace engine

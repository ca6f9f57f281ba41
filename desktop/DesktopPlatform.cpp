/*
 * Chooses the per-user data folder from environment variables and opens web pages by starting an
 * opener program directly. A page request goes from the opener's name through a PATH search to an
 * executable and on to posix_spawn, after which a detached thread collects the child's exit
 * status. A failure up to the spawn is logged and returned as false; how the opener itself fares
 * is not reported.
 */
#include "desktop/DesktopPlatform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/platform/Log.h"

extern char** environ;

namespace desktop {

namespace {

bool isAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// A name containing a slash is checked as it stands, without a search. Otherwise the first folder
// whose candidate passes the X_OK check wins, and an empty result means none did.
std::string findOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  }
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // npos is the largest size_t, so min turns "no further colon" into the end of the string:
    // "/a:/b" gives ends 2 and 5, then start becomes 6 and the loop stops.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

DesktopPlatform::DesktopPlatform(std::string opener) : opener_(std::move(opener)) {}

std::string DesktopPlatform::dataFolder() const {
  const std::string name = std::string(kApplicationName) + "/";
  const char* data = std::getenv("XDG_DATA_HOME");
  if (isAbsolute(data)) return withSlash(data) + name;
  const char* home = std::getenv("HOME");
  if (isAbsolute(home)) return withSlash(home) + ".local/share/" + name;
  return "/tmp/" + name;
}

bool DesktopPlatform::openWebPage(const std::string& url) {
  if (opener_.empty()) {
    engine::log("DesktopPlatform: no opener in this session, not opened: %s", url.c_str());
    return false;
  }
  const std::string executable = findOnPath(opener_);
  if (executable.empty()) {
    engine::log("DesktopPlatform: no %s to open %s", opener_.c_str(), url.c_str());
    return false;
  }
  std::string arg0 = opener_;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv, environ) != 0) {
    engine::log("DesktopPlatform: cannot start %s", executable.c_str());
    return false;
  }
  // The opener returns quickly; reaping it off the calling thread keeps no zombie behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace desktop

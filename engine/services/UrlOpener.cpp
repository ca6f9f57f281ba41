#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/services/CallRecord.h"

extern char** environ;

namespace engine {

namespace {

struct State {
  std::mutex mutex;
  CallRecord opened;
  bool launch = true;
  std::string program = "xdg-open";
};

State& state() {
  static State* s = new State();  // never destroyed: waiter threads may outlive main
  return *s;
}

bool hasWebScheme(const std::string& url) {
  // Anything else (a local file, a command-like word) is not ours to hand to an opener.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string findOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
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

bool UrlOpener::openURL(const std::string& url) {
  std::string program;
  bool launch = false;
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.add(url);
    launch = s.launch;
    program = s.program;
  }
  if (!hasWebScheme(url)) {
    log("UrlOpener: not a web address, not opened: %s", url.c_str());
    return false;
  }
  if (!launch) return false;
  const std::string executable = findOnPath(program);
  if (executable.empty()) {
    log("UrlOpener: no %s to open %s", program.c_str(), url.c_str());
    return false;
  }
  std::string arg0 = program;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv, environ) != 0) {
    log("UrlOpener: cannot start %s", executable.c_str());
    return false;
  }
  // The opener returns quickly; reaping it off the main thread keeps no zombie behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

std::vector<std::string> UrlOpener::openedURLs() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.opened.entries();
}

void UrlOpener::clearRecord() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.opened.clear();
}

void UrlOpener::setLaunchEnabled(bool enabled) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.launch = enabled;
}

void UrlOpener::setProgram(const std::string& program) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.program = program;
}

}  // namespace engine

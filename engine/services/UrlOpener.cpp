#include "engine/services/UrlOpener.h"

#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/CallRecord.h"

namespace engine {

namespace {

struct State {
  std::mutex mutex;
  CallRecord opened;
  bool launch = true;
};

State& state() {
  static State* s = new State();  // never destroyed: host threads may call at process exit
  return *s;
}

bool hasWebScheme(const std::string& url) {
  // Anything else (a local file, a command-like word) is not ours to hand to a browser.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

bool UrlOpener::openURL(const std::string& url) {
  bool launch = false;
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.add(url);
    launch = s.launch;
  }
  if (!hasWebScheme(url)) {
    log("UrlOpener: not a web address, not opened: %s", url.c_str());
    return false;
  }
  if (!launch) return false;
  return Platform::current().openWebPage(url);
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

}  // namespace engine

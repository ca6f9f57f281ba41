#pragma once
// Opens a web page in the user's browser through the host's platform (see
// Platform::openWebPage); only http and https addresses are handed over.
// The latest URLs asked for are recorded, so tests can read what was opened without
// a browser. Static functions only; safe from any thread (the host activity
// reaches it through JNI).

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  // Records url and hands it to the platform; false when it is not an http(s) URL, when the
  // platform could not open it, or when launching is off (the URL is recorded in every case).
  static bool openURL(const std::string& url);
  // The latest URLs given to openURL (at most CallRecord::kLimit), in call order.
  static std::vector<std::string> openedURLs();
  static void clearRecord();
  // Off: record only, hand nothing to the platform (tests). On by default.
  static void setLaunchEnabled(bool enabled);
};

}  // namespace engine

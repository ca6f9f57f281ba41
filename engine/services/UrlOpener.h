#pragma once
// Opens a web page in the user's browser. On the desktop the URL goes to the
// opener program (xdg-open, found on PATH) as one argument of a directly
// started process, never through a shell. The latest URLs asked for are
// recorded, so tests can read what was opened without a browser. Static functions only;
// safe from any thread (the host activity reaches it through JNI).

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  // Records url and hands it to the opener; false when it is not an http(s) URL, when no opener
  // program exists, or when launching is off (the URL is recorded in every case).
  static bool openURL(const std::string& url);
  // The latest URLs given to openURL (at most CallRecord::kLimit), in call order.
  static std::vector<std::string> openedURLs();
  static void clearRecord();
  // Off: record only, start nothing (tests, headless runs). On by default.
  static void setLaunchEnabled(bool enabled);
  // The program to start: a bare name is looked up on PATH; default "xdg-open".
  static void setProgram(const std::string& program);
};

}  // namespace engine

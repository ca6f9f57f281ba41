#pragma once
// The engine's platform on the desktop: the application's name, the per-user
// data folder of the desktop convention ($XDG_DATA_HOME/tasselfin, else
// ~/.local/share/tasselfin), and web pages handed to the desktop's opener
// program as one argument of a directly started process, never through a
// shell. The host owns it and installs it for the length of its session.
// Immutable after construction, so any thread may use it.

#include <string>

#include "engine/platform/Platform.h"

namespace desktop {

class DesktopPlatform final : public engine::Platform {
 public:
  static constexpr const char* kApplicationName = "tasselfin";

  // opener: the program that opens web pages (a bare name is looked up on PATH); empty opens
  // none (headless runs, which have no user to show a page to).
  explicit DesktopPlatform(std::string opener = "xdg-open");

  std::string applicationName() const override { return kApplicationName; }
  // Read from the environment at each call; "/tmp/tasselfin/" when neither variable helps.
  std::string dataFolder() const override;
  // Starts the opener with url and does not wait for it; false when there is no opener to start.
  bool openWebPage(const std::string& url) override;

 private:
  const std::string opener_;
};

}  // namespace desktop

#pragma once
// What only the host knows about the system the engine runs on: the name the
// application goes by, the per-user folder its files live in, and how a web
// page is opened. The host installs its own before anything else runs (the
// desktop host's, or the one a phone build's library entry installs); until
// then a neutral platform answers, with no data folder and no browser.
//
// Ownership: the host keeps the installed platform alive until it installs
// another or null. Its functions may be called from any thread.

#include <string>

namespace engine {

class Platform {
 public:
  // The installed platform, else the neutral one (named "app").
  static Platform& current();
  // Installs platform (null goes back to the neutral one); main thread, before other threads use
  // the engine.
  static void install(Platform* platform);

  virtual ~Platform() = default;
  // The application's short name: the settings file's header and the HTTP user agent carry it, so
  // it must stay the same across versions.
  virtual std::string applicationName() const = 0;
  // The per-user folder for the application's files, ending with "/"; empty when there is none.
  virtual std::string dataFolder() const = 0;
  // Hands a web address (already checked to be http or https) to the system's browser; false when
  // nothing could be started.
  virtual bool openWebPage(const std::string& url) = 0;
};

}  // namespace engine

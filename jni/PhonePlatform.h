#pragma once
// The engine's platform on a phone: the application's name (the settings
// file's header and the HTTP user agent keep carrying it), and web pages
// handed to the host activity's openWebPage(String), which starts the
// browser. The data folder is the one the activity hands over through the
// file utilities; the platform itself knows none. Installed by the VM's load
// hook, for the life of the process; immutable, so any thread may use it.

#include "engine/platform/Platform.h"

class PhonePlatform final : public engine::Platform {
 public:
  std::string applicationName() const override;
  std::string dataFolder() const override { return {}; }
  // False when the activity has no such method or it threw.
  bool openWebPage(const std::string& url) override;
};

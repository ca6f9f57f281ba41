#pragma once
// The engine's platform on a phone: the application's name (the settings
// file's header and the HTTP user agent keep carrying it), and web pages
// handed to the host activity's openWebPage(String), which starts the
// browser. The data folder is the application's internal storage on a phone
// (SDL's Android call; none where the library runs without one). Installed by
// the VM's load hook, for the life of the process; immutable, so any thread may
// use it.

#include "engine/platform/Platform.h"

class PhonePlatform final : public engine::Platform {
 public:
  std::string applicationName() const override;
  // Empty off a phone, or when SDL's activity has not made the storage.
  std::string dataFolder() const override;
  // False when the activity has no such method or it threw.
  bool openWebPage(const std::string& url) override;
};

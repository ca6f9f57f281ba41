#include "engine/platform/Platform.h"

#include <atomic>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Until a host says otherwise: nothing is written and no page opens.
class NeutralPlatform final : public Platform {
 public:
  std::string applicationName() const override { return "app"; }
  std::string dataFolder() const override { return {}; }
  bool openWebPage(const std::string& url) override {
    log("Platform: no browser to open %s", url.c_str());
    return false;
  }
};

std::atomic<Platform*>& installed() {
  static std::atomic<Platform*> platform{nullptr};
  return platform;
}

}  // namespace

Platform& Platform::current() {
  if (Platform* platform = installed().load()) return *platform;
  // Never destroyed: worker threads may still ask at process exit.
  static NeutralPlatform* neutral = new NeutralPlatform();
  return *neutral;
}

void Platform::install(Platform* platform) {
  installed().store(platform);
}

}  // namespace engine

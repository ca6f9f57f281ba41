#include "support/TestStart.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Audio.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PurchasePlugin.h"

namespace engine::testing {
namespace {

std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

// The zone the process started in; tests choose their own through TZ.
void restoreTimeZone() {
  static const char* initial = std::getenv("TZ");
  static const std::string saved = initial != nullptr ? initial : "";
  if (initial != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

void resetAudio() {
  Audio& audio = Audio::instance();
  audio.end();
  audio.clearRecord();
  audio.setOutputEnabled(true);
  audio.setMusicVolume(1);
  audio.setEffectsVolume(1);
}

}  // namespace

void resetAtEveryTestStart(std::function<void()> reset) {
  resets().push_back(std::move(reset));
}

void startOfTest() {
  WallClock::useReal();
  Random::useReal();
  restoreTimeZone();
  // No path of its own: the store follows the writable folder the test sets, read afresh.
  KeyValueStore::instance().setFilePath("");
  resetAudio();
  PurchasePlugin::instance().reset();
  HttpClient::instance().reset();
  setLogSink(nullptr);
  setLogThreshold(LogLevel::Verbose);
  for (const auto& reset : resets()) reset();
}

}  // namespace engine::testing

// The desktop host's entry: reads the options and runs one session of the game
// library, loaded through its entry as the platform would. The environment
// variable TASSELFIN_LOG_LEVEL (verbose, debug, info, warn or error) hides the
// log lines below that level; every line shows without it.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/AlsaMessages.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "engine/platform/Log.h"
#include "jni/LibraryEntry.h"

int main(int argc, char** argv) {
  // The data folder holds the player's progress and purchases: what the host, SQLite and the
  // Java VM create there is the owner's alone, whatever umask the session was started with.
  ::umask(077);
  desktop::HostOptions options;
  std::string error;
  if (!desktop::HostOptions::parse(argc, argv, &options, &error)) {
    std::fprintf(stderr, "tasselfin: %s\n%s\n", error.c_str(), desktop::HostOptions::tryHelp());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::HostOptions::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(desktop::HostOptions::versionText().c_str());
    return 0;
  }
  if (const char* level = std::getenv("TASSELFIN_LOG_LEVEL"); level != nullptr && *level != 0) {
    const std::optional<engine::LogLevel> lowest = engine::logLevelNamed(level);
    if (!lowest) {
      std::fprintf(stderr,
                   "tasselfin: TASSELFIN_LOG_LEVEL=%s: give verbose, debug, info, warn or error\n",
                   level);
      return 2;
    }
    engine::setLogThreshold(*lowest);
  }
  // Without a sound card the engine's one line says so; alsa-lib's nine add nothing.
  desktop::AlsaMessages::silence();
  desktop::DesktopHost host(options, &libraryInit);
  // What the launch and the first screen read: the database asset, the masters, the splash.
  host.requireAssets({"db/tasselfin.db", "csv/push.csv", "csv/chara.csv", "csv/souvenir.csv",
                      "csv/toy.csv", "csv/toy_spot.csv", "csv/food.csv", "csv/food_spot.csv",
                      "csv/anime.csv", "csv/area.csv", "csv/exchange.csv", "csv/login.csv",
                      "csv/purchase.csv", "ui/bg_splash.png"});
  return host.run();
}

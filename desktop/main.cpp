// The desktop host's entry: reads the options and runs one session of the game
// library, loaded through its entry as the platform would.

#include <cstdio>
#include <string>

#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "jni/LibraryEntry.h"

int main(int argc, char** argv) {
  desktop::HostOptions options;
  std::string error;
  if (!desktop::HostOptions::parse(argc, argv, &options, &error)) {
    std::fprintf(stderr, "tasselfin: %s\n%s", error.c_str(), desktop::HostOptions::usage());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::HostOptions::usage(), stdout);
    return 0;
  }
  desktop::DesktopHost host(options, &libraryInit);
  return host.run();
}

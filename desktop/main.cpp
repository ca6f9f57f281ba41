// The desktop host's entry: reads the options and runs one session with the
// library's load hook. The demo's hook stands where the game's entry will go.

#include <cstdio>
#include <string>

#include "desktop/DemoApplication.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"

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
  desktop::DesktopHost host(options, &desktop::demoLibraryInit);
  return host.run();
}

// The sanitizer defaults and the environment of a test executable. Compiled once per kind of
// executable (TASSELFIN_TEST_RUNS_JVM: one that starts a Java VM) and linked into each, so that
// the sanitizers find these defaults at start-up, before main and without CTest's variables.

#include "support/TestEnvironment.h"

#include <stdlib.h>

#include <string>

#include "support/LeakSuppressions.h"

#ifndef TASSELFIN_TEST_RUNS_JVM
#define TASSELFIN_TEST_RUNS_JVM 0
#endif

namespace {

// The VM handles SIGSEGV itself (null checks, safepoints), so AddressSanitizer must leave that
// signal to it.
constexpr const char* kAddressOptions =
    TASSELFIN_TEST_RUNS_JVM
        ? "handle_segv=0:allow_user_segv_handler=1:detect_leaks=1:abort_on_error=0"
        : "detect_leaks=1:abort_on_error=0";

}  // namespace

extern "C" {

// Read by the sanitizer runtimes at start-up; a variable of the environment adds to these.
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return kAddressOptions;
}
__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
// What the embedded VM keeps until the process ends, and system libraries' own leaks.
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return TASSELFIN_TEST_RUNS_JVM ? engine::testing::kJvmLeakSuppressions
                                 : engine::testing::kLeakSuppressions;
}

}  // extern "C"

namespace engine::testing {

void setTestEnvironment() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("TASSELFIN_SOURCE_DIR", TASSELFIN_SOURCE_ROOT, 0);
  ::setenv("TASSELFIN_BINARY_DIR", TASSELFIN_BUILD_ROOT, 0);
  ::setenv("TASSELFIN_TEST_FONT", TASSELFIN_TEST_FONT_PATH, 0);
  if (!TASSELFIN_TEST_RUNS_JVM) return;
  // The desktop host the tests start is built with the same sanitizers but without these
  // defaults: it reads them from the environment it inherits.
  ::setenv("ASAN_OPTIONS", kAddressOptions, 0);
  const std::string leaks = std::string("suppressions=") + TASSELFIN_SOURCE_ROOT +
                            "/tests/jvm/lsan-jvm.supp:print_suppressions=0";
  ::setenv("LSAN_OPTIONS", leaks.c_str(), 0);
}

}  // namespace engine::testing

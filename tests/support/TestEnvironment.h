#pragma once
// What a test executable needs from its environment, set by the test main before anything
// runs, so that it runs alone (from a shell, a debugger) as CTest runs it: SDL's dummy drivers,
// the folders and font this build was configured with, and, for the executables that start a
// Java VM, the sanitizer settings their child processes (the desktop host) inherit. The
// sanitizers' own defaults for the executable itself are compiled in beside it
// (support/environment/TestEnvironment.cpp), as they are read before main.

namespace engine::testing {

// Sets what CTest would have set; a variable already set keeps its value, except SDL's
// drivers: a test never opens a real window or sound device.
void setTestEnvironment();

}  // namespace engine::testing

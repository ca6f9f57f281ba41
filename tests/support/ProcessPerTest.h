#pragma once
// For test executables whose tests cannot share a process: an embedded Java
// VM can be created once per process, so each JVM test starts its own. Such an
// executable, run with more than one test selected, runs each selected test in
// a child process of its own (shuffled and repeated as asked, sharded as
// GoogleTest shards) and reports them together; a single test, a listing or a
// child runs in the process itself.

#include <string>

namespace engine::testing {

// Asks for a process per test; call before main, e.g. from a namespace-scope initializer.
bool runTestsInOwnProcesses();
// Whether --gtest_filter=filter selects the test "Suite.Name", as GoogleTest itself decides.
bool filterSelects(const std::string& filter, const std::string& name);
// The main's part: the result of running every selected test in a child process, or -1 when
// the tests are to run in this process (one test selected, a listing, or a child already).
int runEachTestInItsOwnProcess(int argc, char** argv);

}  // namespace engine::testing

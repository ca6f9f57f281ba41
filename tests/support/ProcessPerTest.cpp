/*
 * Runs a test executable again for one selected test at a time and sums up the exit codes. A
 * request flag set before main turns this on; the main's part then reads GoogleTest's parsed
 * flags, picks the tests by filter and shard, and starts one child after another, waiting for
 * each. An environment variable marks the children, so they run their test themselves instead of
 * starting more processes. GoogleTest must have parsed its flags first, since the selection reads
 * them.
 */
#include "support/ProcessPerTest.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace engine::testing {
namespace {

constexpr const char* kChildVariable = "TASSELFIN_TEST_CHILD";

// A function-local static, so the flag is ready even when another file's namespace-scope
// initializer sets it before main.
bool& requested() {
  static bool flag = false;
  return flag;
}

// GoogleTest's pattern syntax: '*' any run, '?' any one character.
bool matchesPattern(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // The star either ends here or takes one more character: for "*.B" and "A.B" it first takes
    // nothing, fails on '.' against 'A', then takes 'A' and matches.
    return matchesPattern(pattern + 1, name) ||
           (*name != '\0' && matchesPattern(pattern, name + 1));
  }
  return *name != '\0' && (*pattern == '?' || *pattern == *name) &&
         matchesPattern(pattern + 1, name + 1);
}

// Patterns are separated by ':' and one match is enough: "A.*:B.c" is tried as "A.*", then as
// "B.c".
bool matchesAny(const std::string& patterns, const std::string& name) {
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(':', start);
    if (end == std::string::npos) end = patterns.size();
    if (matchesPattern(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

bool disabled(const ::testing::TestInfo& info) {
  return std::string(info.test_suite_name()).rfind("DISABLED_", 0) == 0 ||
         std::string(info.name()).rfind("DISABLED_", 0) == 0;
}

// GoogleTest's sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX): the selected tests in their
// order, dealt out in turn. false when the variables ask for no sharding.
bool shard(int* total, int* index) {
  const char* totalText = std::getenv("GTEST_TOTAL_SHARDS");
  const char* indexText = std::getenv("GTEST_SHARD_INDEX");
  if (totalText == nullptr || indexText == nullptr) return false;
  *total = std::atoi(totalText);
  *index = std::atoi(indexText);
  return *total > 1 && *index >= 0 && *index < *total;
}

std::vector<std::string> selectedTests() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
  int shards = 1, shardIndex = 0;
  const bool sharded = shard(&shards, &shardIndex);
  int counter = 0;
  std::vector<std::string> names;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& info = *suite.GetTestInfo(t);
      const std::string name = std::string(info.test_suite_name()) + "." + info.name();
      if ((!withDisabled && disabled(info)) || !filterSelects(filter, name)) continue;
      // The counter moves only for tests that passed the check above, so the shards share out the
      // selected tests alone: of five, index 1 of 2 gets the second and the fourth.
      if (!sharded || counter++ % shards == shardIndex) names.push_back(name);
    }
  }
  return names;
}

// Runs this executable again for one test; true when the child passed.
bool runChild(const char* name, const std::vector<std::string>& args, const std::string& test) {
  std::vector<std::string> childArgs = args;
  childArgs.push_back("--gtest_filter=" + test);
  std::vector<char*> argv{const_cast<char*>(name)};
  // These pointers lead into childArgs, which must not change until the child has been spawned.
  for (std::string& arg : childArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start a process for %s\n", test.c_str());
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child ended by a signal counts as failed, so a crash costs one test and the others still
  // run.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// "positive[-negative]"; an empty positive part selects all.
bool filterSelects(const std::string& filter, const std::string& name) {
  // Splits at the first '-': "A.*-A.b" selects A.c but not A.b, and "-A.b" selects everything
  // except A.b.
  const std::size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  if (positive.empty()) positive = "*";
  const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
  return matchesAny(positive, name) && (negative.empty() || !matchesAny(negative, name));
}

bool runTestsInOwnProcesses() {
  requested() = true;
  // The value lets a namespace-scope variable be initialized with this call.
  return true;
}

int runEachTestInItsOwnProcess(int argc, char** argv) {
  if (!requested() || std::getenv(kChildVariable) != nullptr) return -1;
  if (GTEST_FLAG_GET(list_tests)) return -1;
  std::vector<std::string> tests = selectedTests();
  if (tests.size() <= 1) return -1;

  // InitGoogleTest took its own flags out of argv; the rest go to every child.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Without this flag a child would skip the disabled test it was started for.
  if (GTEST_FLAG_GET(also_run_disabled_tests)) args.push_back("--gtest_also_run_disabled_tests");
  setenv(kChildVariable, "1", 1);
  // Each child runs the one test it is given, whatever shard this process is.
  unsetenv("GTEST_TOTAL_SHARDS");
  // Left set, they would make a child shard its single test again: with index 1 of 2 it would run
  // nothing and still pass.
  unsetenv("GTEST_SHARD_INDEX");
  const int repeat = std::max(1, static_cast<int>(GTEST_FLAG_GET(repeat)));
  const bool shuffle = GTEST_FLAG_GET(shuffle);
  unsigned seed = static_cast<unsigned>(GTEST_FLAG_GET(random_seed));
  // Zero means no seed was given, so the clock picks one from 1 to 99999; the printed seed allows
  // the same order again.
  if (seed == 0) seed = static_cast<unsigned>(std::time(nullptr)) % 99999 + 1;
  std::mt19937 order(seed);
  if (shuffle) std::printf("Note: shuffling the test processes with a seed of %u.\n", seed);

  std::vector<std::string> failed;
  int runs = 0;
  for (int round = 0; round < repeat; ++round) {
    // The generator carries on from round to round, so each repeat gets a new order.
    if (shuffle) std::shuffle(tests.begin(), tests.end(), order);
    for (const std::string& test : tests) {
      ++runs;
      // A test that fails in two rounds is listed twice, since runs are counted, not tests: three
      // tests repeated twice make six.
      if (!runChild(argv[0], args, test)) failed.push_back(test);
    }
  }
  std::printf("[==========] %d test runs, each in a process of its own.\n", runs);
  if (failed.empty()) {
    std::printf("[  PASSED  ] %d test runs.\n", runs);
    return 0;
  }
  std::printf("[  FAILED  ] %zu test runs, listed below:\n", failed.size());
  for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
  return 1;
}

}  // namespace engine::testing

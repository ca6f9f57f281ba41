// The main of every test executable: GoogleTest's own, the environment of
// support/TestEnvironment.h (so that it runs alone as under CTest), the resets of
// support/TestStart.h before each test, for runs of a whole executable in one
// process (shuffled and repeated too), and a process per test for the
// executables that ask for it (support/ProcessPerTest.h).

#include <gtest/gtest.h>

#include "support/ProcessPerTest.h"
#include "support/TestEnvironment.h"
#include "support/TestStart.h"

namespace {

class TestStartListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*info*/) override { engine::testing::startOfTest(); }
};

}  // namespace

int main(int argc, char** argv) {
  engine::testing::setTestEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  const int ownProcesses = engine::testing::runEachTestInItsOwnProcess(argc, argv);
  if (ownProcesses >= 0) return ownProcesses;
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartListener);
  return RUN_ALL_TESTS();
}

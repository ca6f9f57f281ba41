// The main of every test executable: GoogleTest's own, plus the resets of
// support/TestStart.h before each test, for runs of a whole executable in one
// process (shuffled and repeated too), and a process per test for the
// executables that ask for it (support/ProcessPerTest.h).

#include <gtest/gtest.h>

#include "support/ProcessPerTest.h"
#include "support/TestStart.h"

namespace {

class TestStartListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*info*/) override { engine::testing::startOfTest(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int ownProcesses = engine::testing::runEachTestInItsOwnProcess(argc, argv);
  if (ownProcesses >= 0) return ownProcesses;
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartListener);
  return RUN_ALL_TESTS();
}

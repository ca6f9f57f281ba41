// The main of every test executable: GoogleTest's own, plus the resets of
// support/TestStart.h before each test, for runs of a whole executable in one
// process (shuffled and repeated too).

#include <gtest/gtest.h>

#include "support/TestStart.h"

namespace {

class TestStartListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*info*/) override { engine::testing::startOfTest(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartListener);
  return RUN_ALL_TESTS();
}

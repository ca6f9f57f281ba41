#pragma once
// A real embedded VM running the recording host activity beside one of the
// game's test fixtures: the VM is made after the fixture's set-up (or where
// the test calls startRecordingHost), and torn down after the fixture's
// harness, so the game is gone before the host it calls into. One VM per
// process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "desktop/EmbeddedJvm.h"
#include "jvm/HostRecord.h"

namespace gametest {

template <class Fixture>
class RecordingHostTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    startRecordingHost();
  }

  void TearDown() override {
    this->harness.reset();
    jvm_.reset();
  }

  // Creates the VM; for a test whose set-up must run before the host exists.
  void startRecordingHost() {
    std::string error;
    jvm_ = desktop::EmbeddedJvm::create(TASSELFIN_RECORDING_HOST_JAR, {}, kHostActivityClassPath,
                                        &error);
    ASSERT_TRUE(jvm_) << error;
  }

  // The host's record, one call a line, with the calling thread's name dropped.
  static std::vector<std::string> recorded() {
    std::vector<std::string> calls = jvmtest::recordedHostCallLines(kHostActivityClassPath);
    for (std::string& call : calls) call = call.substr(0, call.rfind(" @"));
    return calls;
  }

  std::unique_ptr<desktop::EmbeddedJvm> jvm_;
};

}  // namespace gametest

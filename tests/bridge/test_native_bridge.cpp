// NativeBridge through real JNI into a real embedded VM: a recording host that notes every call
// with the name of the calling thread, and a host that lacks openStore, getAndroidDensity and
// the int form of cancelLocalNotification. A VM can be made once per process, so every test
// runs in a process of its own and starts the VM it needs.

#include <gtest/gtest.h>
#include <jni.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Constants.h"
#include "DataControlUD.h"
#include "NativeBridge.h"
#include "desktop/EmbeddedJvm.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/Jni.h"
#include "jvm/HostRecord.h"
#include "support/ProcessPerTest.h"
#include "support/TempDir.h"

namespace {

// A VM can be created once per process: run whole, the executable gives each test its own.
[[maybe_unused]] const bool kProcessPerTest = engine::testing::runTestsInOwnProcesses();

using engine::Jni;

// No VM runs after SetUp: a test picks its host by the jar it gives to startVm, or starts none to
// see the bridge without one.
class NativeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // The settings store and the host's data folder, passed to the VM in startVm, lie in the same
    // temporary directory. Nothing carries over from another test.
    engine::FileUtils::instance().setWritablePath(dir_.path());
    engine::KeyValueStore::instance().setFilePath(dir_.file("settings.kv"));
  }
  // Ends the VM while the temporary folder it was given still exists.
  void TearDown() override { jvm_.reset(); }

  void startVm(const char* jar) {
    std::string error;
    jvm_ = desktop::EmbeddedJvm::create(jar, {"-Dtasselfin.dataDir=" + dir_.path()},
                                        kHostActivityClassPath, &error);
    ASSERT_TRUE(jvm_) << error;
    ASSERT_NE(Jni::currentEnv(), nullptr) << "the creating thread is the attached main thread";
  }

  // The test hosts' own record of the calls they received.
  static std::string recorded() { return jvmtest::recordedHostCalls(kHostActivityClassPath); }
  static std::vector<std::string> recordedLines() {
    return jvmtest::recordedHostCallLines(kHostActivityClassPath);
  }

  // Every bridge function once, as the game calls them; returns the density.
  static float callEveryFunction() {
    // The hosts write the arguments in their own order: id, delay, text here, and path before text
    // for tweet, whose last argument is not in the record. The cat emoji lies outside the 16-bit
    // range, where JNI's modified UTF-8 differs from standard UTF-8, so it shows whether the text
    // is converted properly.
    NativeBridge::setLocalNotification("Your cats miss you", 86400, 1);
    NativeBridge::cancelLocalNotification(6);
    NativeBridge::saveImage("/data/screenshot.png");
    NativeBridge::tweet("A cat has visited your yard! 🐈", "/data/shot.png", true);
    NativeBridge::openStore();
    return NativeBridge::getAndroidDensity();
  }

  engine::testing::TempDir dir_;
  std::unique_ptr<desktop::EmbeddedJvm> jvm_;
};

TEST_F(NativeBridgeTest, EveryFunctionCallsItsHostMethodWithItsArgumentsUnchanged) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // 2.5 is the recording host's answer. The bridge gives 1 when it cannot ask, so this value
  // proves that the call arrived.
  EXPECT_FLOAT_EQ(callEveryFunction(), 2.5f);
  EXPECT_EQ(recordedLines(), (std::vector<std::string>{
                                 "setLocalNotification 1 86400 Your cats miss you @main",
                                 "cancelLocalNotification 6 @main",
                                 "saveImage /data/screenshot.png @main",
                                 "tweet /data/shot.png A cat has visited your yard! 🐈 @main",
                                 "openStore @main",
                                 "getAndroidDensity @main",
                             }));
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck());
  EXPECT_NE(Jni::currentEnv(), nullptr) << "the main thread stays attached";
}

TEST_F(NativeBridgeTest, NotificationDelaysAndIdsPassUnchanged) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  struct Case {
    int delay;
    int id;
  };
  // The values run from no delay to the largest 32-bit int, so clamping or a change of unit would
  // show.
  const std::array<Case, 4> kCases{{{86400, 1}, {3 * 86400, 3}, {0, 4}, {2147483647, 42}}};
  std::string expected;
  for (const Case& c : kCases) {
    NativeBridge::setLocalNotification("text", c.delay, c.id);
    // The separator goes between entries only, as the record ends without a line break.
    if (!expected.empty()) expected += "\n";
    expected += "setLocalNotification " + std::to_string(c.id) + " " + std::to_string(c.delay) +
                " text @main";
  }
  EXPECT_EQ(recorded(), expected);
}

TEST_F(NativeBridgeTest, AThreadWithoutAnEnvIsAttachedForEachCallAndDetachedAfterwards) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // Both flags start at the opposite of what is expected, and the density at 0, so a worker that
  // did nothing would fail the test.
  bool attachedBefore = true;
  bool attachedAfter = true;
  float density = 0;
  std::thread worker([&] {
    attachedBefore = Jni::currentEnv() != nullptr;
    density = callEveryFunction();
    attachedAfter = Jni::currentEnv() != nullptr;
  });
  // The results are read only after the join, so the worker's writes are complete and need no
  // lock.
  worker.join();
  EXPECT_FALSE(attachedBefore);
  EXPECT_FLOAT_EQ(density, 2.5f);
  EXPECT_FALSE(attachedAfter);
  const std::vector<std::string> calls = recordedLines();
  ASSERT_EQ(calls.size(), 6u);
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    EXPECT_EQ(call.find("@main"), std::string::npos);
  }
}

TEST_F(NativeBridgeTest, SaveImageLetsTheHostRaiseTheFlag) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // Checked first, so that the true below can only come from the saveImage call.
  EXPECT_FALSE(DataControlUD::loadBool("SaveImageFlag"));
  NativeBridge::saveImage(dir_.file("screenshot.png"));
  EXPECT_TRUE(DataControlUD::loadBool("SaveImageFlag"));
}

TEST_F(NativeBridgeTest, MethodsTheHostLacksAreSkippedQuietly) {
  startVm(TASSELFIN_PARTIAL_HOST_JAR);
  EXPECT_FLOAT_EQ(callEveryFunction(), 1.0f) << "no getAndroidDensity";
  // A failed method lookup leaves a Java exception pending, and most JNI calls are not allowed
  // until it is cleared. saveImage and tweet come after the skipped cancel in the same run, so
  // their lines below show that the bridge goes on working.
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck()) << "NoSuchMethodError cleared";
  EXPECT_EQ(recordedLines(),
            (std::vector<std::string>{"setLocalNotification 1 86400 Your cats miss you",
                                      "saveImage /data/screenshot.png",
                                      "tweet /data/shot.png A cat has visited your yard! 🐈"}))
      << "cancelLocalNotification(String) is not the int method";

  // The same missing methods from a thread that has no env of its own. Starting at 0 shows that
  // the 1 is the bridge's answer and not a leftover.
  float density = 0;
  std::thread worker([&density] {
    NativeBridge::openStore();
    density = NativeBridge::getAndroidDensity();
  });
  worker.join();
  EXPECT_FLOAT_EQ(density, 1.0f);
}

TEST_F(NativeBridgeTest, WithoutAVmNothingIsCalledAndTheDensityIsOne) {
  // Holds only because each test has its own process: a VM started by an earlier test would still
  // be found here.
  ASSERT_EQ(Jni::javaVM(), nullptr);
  EXPECT_FLOAT_EQ(callEveryFunction(), 1.0f);
}

}  // namespace

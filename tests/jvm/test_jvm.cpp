// Real JNI against a real embedded VM: the six host methods of the bridge with their
// signatures, from the main thread and from a second thread, against a recording host, a host
// that lacks methods, and the desktop host itself. A VM can be created once per process, so
// every test runs in a process of its own and starts the VM it needs.

#include <gtest/gtest.h>
#include <jni.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/EmbeddedJvm.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/services/Jni.h"
#include "engine/services/JniLocalRef.h"
#include "engine/services/JniThreadAttachment.h"
#include "engine/services/UrlOpener.h"
#include "jvm/HostRecord.h"
#include "support/ProcessPerTest.h"
#include "support/TempDir.h"

namespace {

// A VM can be created once per process: run whole, the executable gives each test its own.
[[maybe_unused]] const bool kProcessPerTest = engine::testing::runTestsInOwnProcesses();

using engine::Jni;
using engine::JniArg;
using engine::JniLocalRef;

// The slash-separated form that JNI's FindClass takes. Each host jar supplies a class under this
// one name, so a test chooses its host by the jar it passes to startVm.
constexpr const char* kHost = "org/tasselfin/host/HostActivity";

// JNI looks a method up by name and signature together. A host that has the name with other
// parameter types counts as lacking the method, as the partial host shows for
// cancelLocalNotification.
struct HostMethod {
  const char* name;
  const char* signature;
};
// The host activity's static methods, as the bridge calls them.
constexpr HostMethod kSaveImage{"saveImage", "(Ljava/lang/String;)V"};
// The text comes first and the picture's path second; the hosts print them the other way round.
constexpr HostMethod kTweet{"tweet", "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr HostMethod kOpenStore{"openStore", "()V"};
// The arguments are text, delay and id, in that order. The two ints have the same type, so
// swapping them would still match the signature and show up only in the host's record.
constexpr HostMethod kSetNotification{"setLocalNotification", "(Ljava/lang/String;II)V"};
constexpr HostMethod kCancelNotification{"cancelLocalNotification", "(I)V"};
constexpr HostMethod kDensity{"getAndroidDensity", "()F"};

// The engine's file paths, key-value store and URL opener are process-wide, so SetUp points them
// at this test's own folder before any VM runs. Starting the VM is left to each test, because the
// host and its options differ and one test needs no VM at all.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    engine::FileUtils::instance().setWritablePath(dir_);
    // Paths are made by plain concatenation here and in the tests, so dir_ has to end with a
    // separator.
    engine::KeyValueStore::instance().setFilePath(dir_ + "settings.kv");
    // With launching off, opening a URL starts nothing outside the process; the store page test
    // reads the recorded URLs instead.
    engine::UrlOpener::setLaunchEnabled(false);
  }
  // The VM goes before the folder it writes into.
  void TearDown() override { jvm_.reset(); }

  // Returns void because the ASSERT macros need it. They check that the bridge sees the very VM
  // created here and that the calling thread is attached to it, which the calls from the main
  // thread rely on.
  void startVm(const char* jar, std::vector<std::string> options = {}) {
    // Added to whatever options the test passed. It sends the desktop host's files, such as
    // notifications.txt and the Pictures folder, into the temporary folder where the tests look
    // for them.
    options.push_back("-Dtasselfin.dataDir=" + dir_);
    std::string error;
    jvm_ = desktop::EmbeddedJvm::create(jar, options, kHost, &error);
    ASSERT_TRUE(jvm_) << error;
    ASSERT_EQ(Jni::javaVM(), jvm_->vm());
    ASSERT_NE(Jni::currentEnv(), nullptr) << "the creating thread is the attached main thread";
  }

  // The host's own record (recording and partial hosts).
  static std::string recorded() { return jvmtest::recordedHostCalls(kHost); }

  // Calls all six methods as the bridge does; returns what each call reported.
  static std::vector<bool> callAllSix(float* density) {
    // The order of the calls is fixed: expectedRecord lists its lines in it, and the partial host
    // test matches its cases to the results by index.
    std::vector<bool> called;
    called.push_back(Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature,
                                         {"Your cats miss you", 86400, 1}));
    called.push_back(
        Jni::callStaticVoid(kHost, kCancelNotification.name, kCancelNotification.signature, {5}));
    called.push_back(Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature,
                                         {"/data/screenshot.png"}));
    called.push_back(Jni::callStaticVoid(kHost, kTweet.name, kTweet.signature,
                                         {"A cat has visited your yard! #tag", "/data/shot.png"}));
    called.push_back(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
    // A float call that fails gives an empty optional, which is reported as false, with -1 as the
    // density.
    const auto d = Jni::callStaticFloat(kHost, kDensity.name, kDensity.signature);
    called.push_back(d.has_value());
    if (density) *density = d.value_or(-1);
    return called;
  }

  // The order of these members matters. dir_ is initialised from temp_, and since destruction runs
  // in reverse, the folder outlives both dir_ and jvm_.
  engine::testing::TempDir temp_;
  const std::string dir_ = temp_.path();
  std::unique_ptr<desktop::EmbeddedJvm> jvm_;
};

// The recording host writes the id or path before the text and ends each line with the calling
// thread's name. The call {"Your cats miss you", 86400, 1} on the main thread becomes
// "setLocalNotification 1 86400 Your cats miss you @main". There is no newline after the last
// entry.
std::string expectedRecord(const std::string& thread) {
  return "setLocalNotification 1 86400 Your cats miss you @" + thread +
         "\ncancelLocalNotification 5 @" + thread + "\nsaveImage /data/screenshot.png @" + thread +
         "\ntweet /data/shot.png A cat has visited your yard! #tag @" + thread + "\nopenStore @" +
         thread + "\ngetAndroidDensity @" + thread;
}

TEST_F(JvmTest, AllSixHostMethodsFromTheMainThread) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  float density = 0;
  EXPECT_EQ(callAllSix(&density), std::vector<bool>(6, true));
  // 2.5 is the recording host's fixed answer; a failed call would have left -1.
  EXPECT_FLOAT_EQ(density, 2.5f);
  EXPECT_EQ(recorded(), expectedRecord("main"));
  EXPECT_NE(Jni::currentEnv(), nullptr) << "the main thread stays attached";
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck());
}

TEST_F(JvmTest, AllSixHostMethodsFromASecondThreadWhichIsDetachedAfterwards) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  std::vector<bool> called;
  float density = 0;
  // Both flags start as the opposite of what is expected, so the test cannot pass on values the
  // thread never wrote.
  bool attachedBefore = true;
  bool attachedAfter = true;
  std::thread second([&] {
    attachedBefore = Jni::currentEnv() != nullptr;
    called = callAllSix(&density);
    attachedAfter = Jni::currentEnv() != nullptr;
  });
  // The join also makes the thread's writes to called, density and the flags visible here, so
  // nothing is read before it.
  second.join();
  EXPECT_FALSE(attachedBefore);
  EXPECT_EQ(called, std::vector<bool>(6, true));
  EXPECT_FLOAT_EQ(density, 2.5f);
  EXPECT_FALSE(attachedAfter) << "a thread attached for a call is detached after it";

  // Each call attached the thread anew, so the VM named it afresh each time.
  std::istringstream lines(recorded());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    ++count;
    // The VM picks the names of attached threads, so the test only rules out the main thread's
    // name.
    EXPECT_EQ(line.find(" @main"), std::string::npos);
  }
  EXPECT_EQ(count, 6);
}

TEST_F(JvmTest, TextCrossesAsUtf8BothWays) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  struct Text {
    const char* in;
    const char* out;  // after the round trip
  };
  // Each byte that cannot be decoded becomes one U+FFFD, written EF BF BD. E7 8C is the start of a
  // three-byte character with its last byte gone and gives two of them; so does C0 AF, since C0
  // can never begin a valid sequence. The cat emoji lies outside the 16-bit range and is a
  // surrogate pair in Java. JNI's own modified UTF-8 would encode it as two three-byte halves, so
  // it checks that standard UTF-8 comes out.
  const std::array<Text, 7> kTexts{{
      {"plain", "plain"},
      {"猫が庭に来ました", "猫が庭に来ました"},
      {"emoji 🐈 and ☀", "emoji 🐈 and ☀"},
      {"【golden】 × 3", "【golden】 × 3"},
      {"cut \xE7\x8C", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},  // a truncated sequence
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
  }};
  for (const Text& text : kTexts) {
    SCOPED_TRACE(text.in);
    JNIEnv* env = Jni::currentEnv();
    JniLocalRef<jstring> java(env, Jni::newString(env, text.in));
    EXPECT_EQ(Jni::toUtf8(env, java.get()), text.out);
  }
  // The loop tested the two conversions alone; this sends the emoji text through a real call's
  // arguments and the host's record.
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kTweet.name, kTweet.signature, {kTexts[2].in, "/p.png"}));
  EXPECT_EQ(recorded(), "tweet /p.png emoji 🐈 and ☀ @main");
}

TEST_F(JvmTest, SaveImageSetsTheFlagThroughTheEngineNative) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // Counts the native methods that were bound on the host class; the desktop host has 2 and the
  // partial host none.
  EXPECT_EQ(jvm_->nativesRegistered(), 1) << "the recording host declares nativeSetBool only";
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  EXPECT_FALSE(store.getBool("SaveImageFlag"));
  // By default the recording host calls back into the engine before saveImage returns, so the flag
  // can be checked without waiting.
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {"/x.png"}));
  EXPECT_TRUE(store.getBool("SaveImageFlag"));
  // Reading the file again would lose a value that was only in memory.
  store.reload();
  EXPECT_TRUE(store.getBool("SaveImageFlag")) << "flushed at once";
}

TEST_F(JvmTest, TheFlagCanComeLaterFromAHostThreadOrNever) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  // -1 makes the host never report back, and a positive delay makes it do so later. The call
  // itself succeeds either way, so its result says nothing about the flag.
  ASSERT_TRUE(Jni::callStaticVoid(kHost, "setSaveImageDelay", "(I)V", {-1}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {"/a.png"}));
  EXPECT_FALSE(store.getBool("SaveImageFlag"));

  ASSERT_TRUE(Jni::callStaticVoid(kHost, "setSaveImageDelay", "(I)V", {50}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {"/b.png"}));
  // Bounded wait for the host's own thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop ends as soon as the flag is up. After ten seconds it gives up, and the check below
  // then fails instead of the test hanging.
  while (!store.getBool("SaveImageFlag") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(store.getBool("SaveImageFlag"));
}

TEST_F(JvmTest, AMethodThatThrowsReportsFalseAndLeavesNothingPending) {
  startVm(TASSELFIN_RECORDING_HOST_JAR);
  // The method exists and runs, but its exception makes the call count as failed. The bridge must
  // also clear it, because most JNI functions may not be called while an exception is pending; the
  // openStore call afterwards shows that the thread is still usable.
  EXPECT_FALSE(Jni::callStaticVoid(kHost, "throwing", "()V"));
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck());
  EXPECT_TRUE(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
}

TEST_F(JvmTest, MissingMethodsAreSkippedWithTheErrorCleared) {
  startVm(TASSELFIN_PARTIAL_HOST_JAR);
  EXPECT_EQ(jvm_->nativesRegistered(), 0);
  struct Case {
    const char* what;
    bool expected;
  };
  float density = 0;
  const std::vector<bool> called = callAllSix(&density);
  // The entries follow the order of calls in callAllSix, since results are matched by index. The
  // text is only a label for failure messages.
  const std::array<Case, 6> kCases{{{"setLocalNotification", true},
                                    {"cancelLocalNotification (other signature only)", false},
                                    {"saveImage", true},
                                    {"tweet", true},
                                    {"openStore (missing)", false},
                                    {"getAndroidDensity (missing)", false}}};
  ASSERT_EQ(called.size(), kCases.size());
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    SCOPED_TRACE(kCases[i].what);
    EXPECT_EQ(called[i], kCases[i].expected);
  }
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck()) << "NoSuchMethodError cleared";
  // This host records no thread names. The three skipped calls leave no line, and the calls after
  // a skipped one still get through.
  EXPECT_EQ(recorded(),
            "setLocalNotification 1 86400 Your cats miss you\nsaveImage /data/screenshot.png\n"
            "tweet /data/shot.png A cat has visited your yard! #tag");

  // A failed lookup must detach the thread as well, not just a successful call.
  std::thread second([] {
    EXPECT_FALSE(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
    EXPECT_EQ(Jni::currentEnv(), nullptr);
  });
  second.join();
  EXPECT_FALSE(
      Jni::callStaticVoid("org/tasselfin/host/NoSuchHost", kOpenStore.name, kOpenStore.signature));
  // An unknown class also leaves a Java error pending, at an earlier step than an unknown method,
  // and that one must be cleared too.
  EXPECT_FALSE(Jni::currentEnv()->ExceptionCheck());
}

// This holds only because no other test has started a VM in the same process. No call may crash:
// void calls give false, float calls an empty optional and an attachment a null env.
TEST_F(JvmTest, WithoutAVmEveryCallIsSkipped) {
  EXPECT_EQ(Jni::javaVM(), nullptr);
  EXPECT_EQ(Jni::currentEnv(), nullptr);
  EXPECT_FALSE(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
  EXPECT_FALSE(Jni::callStaticFloat(kHost, kDensity.name, kDensity.signature).has_value());
  engine::JniThreadAttachment attachment;
  EXPECT_EQ(attachment.env(), nullptr);
}

// --- the desktop host activity ------------------------------------------------------------

TEST_F(JvmTest, DesktopHostPrintsEveryCallAsOneLine) {
  startVm(TASSELFIN_HOST_JAR, {"-Dtasselfin.density=2.0"});
  EXPECT_EQ(jvm_->nativesRegistered(), 2);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // host is asked for it.
  std::ofstream(dir_ + "screenshot.png") << "PNG";
  // Capturing begins after the VM has started, so that start-up output cannot get into the exact
  // comparison below.
  testing::internal::CaptureStdout();
  float density = 0;
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature,
                                  {"Food is running out", 600, 4}));
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kCancelNotification.name, kCancelNotification.signature, {4}));
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {dir_ + "screenshot.png"}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kTweet.name, kTweet.signature,
                                  {"A cat has visited!", dir_ + "screenshot.png"}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
  density = Jni::callStaticFloat(kHost, kDensity.name, kDensity.signature).value_or(-1);
  // Capturing ends before the comparisons, so that their failure messages reach the real output.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "host: setLocalNotification 4 600 Food is running out\n"
            "host: cancelLocalNotification 4\n"
            "host: saveImage " +
                dir_ +
                "screenshot.png\n"
                "host: tweet " +
                dir_ +
                "screenshot.png A cat has visited!\n"
                "host: openStore\n"
                "host: getAndroidDensity\n");
  EXPECT_FLOAT_EQ(density, 2.0f);
}

TEST_F(JvmTest, DesktopHostStoresThePictureBeforeSettingTheFlag) {
  startVm(TASSELFIN_HOST_JAR);
  engine::KeyValueStore& store = engine::KeyValueStore::instance();

  // A picture that does not exist is not stored, so the flag stays down.
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {dir_ + "missing.png"}));
  // The call above still succeeds, so the flag is the only sign of whether the picture was stored.
  EXPECT_FALSE(store.getBool("SaveImageFlag"));

  std::ofstream(dir_ + "screenshot.png", std::ios::binary) << "picture bytes";
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kSaveImage.name, kSaveImage.signature, {dir_ + "screenshot.png"}));
  EXPECT_TRUE(store.getBool("SaveImageFlag"));
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "Pictures")) {
    pictures.push_back(entry.path());
  }
  // An ASSERT, because the next line uses the first entry. One file also shows that the missing
  // picture left nothing behind.
  ASSERT_EQ(pictures.size(), 1u);
  // The host chooses the stored file's name, so it is taken from the folder listing and only the
  // content is compared.
  EXPECT_EQ(temp_.read("Pictures/" + pictures[0].filename().string()), "picture bytes");
}

TEST_F(JvmTest, DesktopHostKeepsTheNotificationScheduleAndOpensTheStorePage) {
  startVm(TASSELFIN_HOST_JAR, {"-Dtasselfin.storeUrl=https://store.example/tasselfin"});
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature,
                                  {"Come back", 86400, 1}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature,
                                  {"The invader comes", 3600, 5}));
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature,
                                  {"Come back soon", 86400, 1}));
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kCancelNotification.name, kCancelNotification.signature, {5}));
  // The schedule has one line per notification, with the id first and the text last, separated by
  // tabs.
  const std::string schedule = temp_.read("notifications.txt");
  EXPECT_NE(schedule.find("1\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("\tCome back soon\n"), std::string::npos) << "replaced under its id";
  // The newline matters: "Come back" alone would also be found in "Come back soon", which has to
  // be there.
  EXPECT_EQ(schedule.find("Come back\n"), std::string::npos);
  EXPECT_EQ(schedule.find("invader"), std::string::npos) << "cancelled";

  // One that falls due while the game runs is shown and leaves the schedule.
  ASSERT_TRUE(
      Jni::callStaticVoid(kHost, kSetNotification.name, kSetNotification.signature, {"Now", 0, 6}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The entry leaves the schedule at a moment the host decides, so the file is read afresh on each
  // pass, for ten seconds at most.
  while (temp_.read("notifications.txt").find("\tNow\n") != std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(temp_.read("notifications.txt").find("\tNow\n"), std::string::npos);
  // The entry with a delay of 86400 is not due yet and must survive the rewriting of the file.
  EXPECT_NE(temp_.read("notifications.txt").find("\tCome back soon\n"), std::string::npos);

  // Emptied first so that the comparison below can demand exactly one URL, the one given to the
  // host as an option. It passes from the host back into the engine's UrlOpener.
  engine::UrlOpener::clearRecord();
  ASSERT_TRUE(Jni::callStaticVoid(kHost, kOpenStore.name, kOpenStore.signature));
  EXPECT_EQ(engine::UrlOpener::openedURLs(),
            std::vector<std::string>{"https://store.example/tasselfin"});
}

}  // namespace

// The phone library as ndk-build would make it from jni/Android.mk, linked
// here alone with no undefined symbol: its list is every source of the entry,
// the game and the engine (still what the file says now); it exports the two
// entries the phone calls; and a real Java VM's System.load runs its
// JNI_OnLoad, which hands the VM over and runs libraryInit (its log line
// reaches SDL's log, the application exists). This process links no engine
// of its own.

#include <SDL_log.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a command prints on its standard output; empty when it cannot run.
std::string output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string text;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, count);
  return text;
}

std::set<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> out;
  for (std::string word; in >> word;) out.insert(word);
  return out;
}

// Each path as the same absolute, normal form.
std::set<std::string> normal(const std::set<std::string>& paths) {
  std::set<std::string> out;
  for (const std::string& p : paths) out.insert(fs::weakly_canonical(p).string());
  return out;
}

std::string joined(const std::set<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += "\n  " + s;
  return out;
}

TEST(PhoneLibrary, ItsListIsEverySourceOfTheEntryTheGameAndTheEngineAsTheFileSaysNow) {
  std::ifstream in(TASSELFIN_PHONE_SOURCES);
  const std::set<std::string> linked =
      normal(words(std::string(std::istreambuf_iterator<char>(in), {})));
  ASSERT_FALSE(linked.empty());

  // The file read again now: a build configured from an older reading would link another list.
  std::set<std::string> now;
  for (const std::string& source :
       words(output(std::string("make -s -f ") + TASSELFIN_EVALUATE_MK +
                    " ANDROID_MK=" + TASSELFIN_ANDROID_MK + " print-LOCAL_SRC_FILES"))) {
    now.insert(fs::path(TASSELFIN_ANDROID_MK).parent_path() / source);
  }
  EXPECT_EQ(normal(now), linked) << "configure again: jni/Android.mk changed";

  std::set<std::string> tree;
  const fs::path root(TASSELFIN_SOURCE_ROOT);
  auto add = [&](const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".cpp") tree.insert(entry.path().string());
    }
  };
  add(root / "jni");
  add(root / "Classes");
  for (const auto& module : fs::directory_iterator(root / "engine")) {
    if (module.is_directory()) add(module.path());
  }
  std::set<std::string> missing, extra;
  const std::set<std::string> all = normal(tree);
  std::set_difference(all.begin(), all.end(), linked.begin(), linked.end(),
                      std::inserter(missing, missing.end()));
  std::set_difference(linked.begin(), linked.end(), all.begin(), all.end(),
                      std::inserter(extra, extra.end()));
  EXPECT_TRUE(missing.empty()) << "sources the phone would not build:" << joined(missing);
  EXPECT_TRUE(extra.empty()) << "sources outside the entry, the game and the engine:"
                             << joined(extra);
}

TEST(PhoneLibrary, ExportsTheVmsAndSdlsEntries) {
  const std::string symbols =
      output(std::string("nm -D --defined-only ") + TASSELFIN_PHONE_LIBRARY);
  std::set<std::string> functions;
  std::istringstream lines(symbols);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name && type == "T") functions.insert(name);
  }
  ASSERT_FALSE(functions.empty()) << "nm read nothing from " << TASSELFIN_PHONE_LIBRARY;
  EXPECT_EQ(functions.count("JNI_OnLoad"), 1u);
  EXPECT_EQ(functions.count("SDL_main"), 1u);
}

struct LogLine {
  SDL_LogPriority priority;
  std::string message;
};

void keepLine(void* lines, int /*category*/, SDL_LogPriority priority, const char* message) {
  static_cast<std::vector<LogLine>*>(lines)->push_back({priority, message});
}

TEST(PhoneLibrary, SystemLoadRunsJniOnLoadWhichHandsTheVmOverAndRunsLibraryInit) {
  std::vector<std::string> texts = {"-Xrs", "-XX:-UsePerfData"};
  std::vector<JavaVMOption> options(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_6;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);

  // The library's log goes through SDL's, the one this process shares with it.
  std::vector<LogLine> lines;
  SDL_LogSetOutputFunction(keepLine, &lines);
  jclass system = env->FindClass("java/lang/System");
  ASSERT_NE(system, nullptr);
  jmethodID load = env->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V");
  ASSERT_NE(load, nullptr);
  jstring path = env->NewStringUTF(TASSELFIN_PHONE_LIBRARY);
  env->CallStaticVoidMethod(system, load, path);
  const bool threw = env->ExceptionCheck() == JNI_TRUE;
  if (threw) env->ExceptionDescribe();
  SDL_LogSetOutputFunction(nullptr, nullptr);
  ASSERT_FALSE(threw) << "System.load refused the library (JNI_OnLoad failed?)";

  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().priority, SDL_LOG_PRIORITY_DEBUG);
  EXPECT_EQ(lines.front().message, "main: libraryInit");

  // The library's own engine, reached by its exported names: it holds this VM and the
  // application libraryInit made.
  void* library = dlopen(TASSELFIN_PHONE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "System.load left the library unloaded";
  auto javaVM = reinterpret_cast<JavaVM* (*)()>(dlsym(library, "_ZN6engine3Jni6javaVMEv"));
  auto application =
      reinterpret_cast<void* (*)()>(dlsym(library, "_ZN6engine11Application8instanceEv"));
  ASSERT_NE(javaVM, nullptr);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(javaVM(), vm);
  EXPECT_NE(application(), nullptr);
  dlclose(library);
}

}  // namespace

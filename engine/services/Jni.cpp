/*
 * Carries calls and text between C++ and Java through one stored VM pointer. setJavaVM has to
 * succeed first; until then currentEnv gives null and the static call helpers return without
 * calling anything. callStaticVoid and callStaticFloat both run through callStatic, which obtains
 * an env for the thread, converts the arguments and turns a Java exception into a false or empty
 * result. The natives bound by registerHostNatives go the other way, from Java into the key-value
 * store and the URL opener.
 */
#include "engine/services/Jni.h"

#include <atomic>
#include <mutex>

#include "engine/core/Utf8.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/services/JniLocalRef.h"
#include "engine/services/JniThreadAttachment.h"
#include "engine/services/UrlOpener.h"

namespace engine {

namespace {

// Atomic so that javaVM and currentEnv can read it without gVmMutex, which only orders setJavaVM
// against releaseJavaVM.
std::atomic<JavaVM*> gVm{nullptr};
std::mutex gVmMutex;
bool gMainAttachedHere = false;

constexpr char16_t kReplacement = 0xFFFD;

// Standard UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& in) {
  std::u16string out;
  // Bytes are an upper bound on units: one to three bytes give one unit, four bytes give two, and
  // a bad byte gives one.
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    char32_t cp = 0;
    const std::size_t length = decodeUtf8At(in, i, &cp);
    if (length == 0) {
      // Skips a single byte, so decoding resumes at the very next one and the loop always
      // advances.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose top bits 0x3D give
    // 0xD83D and low ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

// Expects a code point that is not a surrogate; toUtf8 replaces lone ones first. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Finds the static method and calls invoke(env, class, method, args) with the arguments made.
template <class Invoke>
bool callStatic(const std::string& classPath, const char* name, const char* signature,
                const std::vector<JniArg>& args, Invoke invoke) {
  // Declared before the local references, so it is destroyed after them and they are deleted while
  // the thread is still attached.
  JniThreadAttachment attachment;
  JNIEnv* env = attachment.env();
  if (!env) return false;
  // JNI forbids most calls while an exception is pending, so one left by earlier code is dropped
  // before FindClass.
  Jni::clearException(env);
  JniLocalRef<jclass> cls(env, env->FindClass(classPath.c_str()));
  if (!cls) {
    Jni::clearException(env);
    return false;
  }
  const jmethodID method = env->GetStaticMethodID(cls.get(), name, signature);
  if (!method) {
    // A host without this method: skipped, with its NoSuchMethodError cleared.
    Jni::clearException(env);
    return false;
  }
  // Owns the Java strings until invoke has returned; values holds only plain copies of the
  // references.
  std::vector<JniLocalRef<jstring>> strings;
  strings.reserve(args.size());
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& v = args[i].value();
    if (const auto* text = std::get_if<std::string>(&v)) {
      strings.emplace_back(env, Jni::newString(env, *text));
      values[i].l = strings.back().get();
    } else if (const auto* n = std::get_if<jint>(&v)) {
      values[i].i = *n;
    } else if (const auto* f = std::get_if<jfloat>(&v)) {
      values[i].f = *f;
    } else {
      values[i].z = std::get<jboolean>(v);
    }
  }
  invoke(env, cls.get(), method, values.data());
  // After a throw the value invoke stored means nothing, so the call counts as failed.
  if (Jni::clearException(env)) {
    log("Jni: %s.%s threw", classPath.c_str(), name);
    return false;
  }
  return true;
}

void JNICALL nativeSetBool(JNIEnv* env, jclass, jstring key, jboolean value) {
  const std::string name = Jni::toUtf8(env, key);
  // A null key converts to an empty name, so null and empty keys are both ignored.
  if (name.empty()) return;
  KeyValueStore& store = KeyValueStore::instance();
  store.setBool(name, value == JNI_TRUE);
  store.flush();
}

// A null url becomes an empty string, which the opener records and then refuses because it has no
// web scheme.
jboolean JNICALL nativeOpenURL(JNIEnv* env, jclass, jstring url) {
  return UrlOpener::openURL(Jni::toUtf8(env, url)) ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

// gVm is stored only once the calling thread has an env, so a failed call leaves the earlier VM in
// place. A thread that was already attached does not set gMainAttachedHere, and releaseJavaVM will
// then leave it attached.
bool Jni::setJavaVM(JavaVM* vm) {
  if (!vm) return false;
  std::lock_guard<std::mutex> lock(gVmMutex);
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
  if (state == JNI_EDETACHED) {
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return false;
    gMainAttachedHere = true;
  } else if (state != JNI_OK) {
    return false;
  }
  gVm = vm;
  return true;
}

JavaVM* Jni::javaVM() {
  return gVm.load();
}

JNIEnv* Jni::currentEnv() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK) return nullptr;
  return env;
}

// Call it on the thread that called setJavaVM, because DetachCurrentThread acts on the calling
// thread. The pointer is emptied before detaching, and a second call finds null and does nothing.
void Jni::releaseJavaVM() {
  std::lock_guard<std::mutex> lock(gVmMutex);
  JavaVM* vm = gVm.exchange(nullptr);
  if (vm && gMainAttachedHere) vm->DetachCurrentThread();
  gMainAttachedHere = false;
}

bool Jni::clearException(JNIEnv* env) {
  if (!env || !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Needs a non-null env. The length is passed explicitly, so embedded zero characters survive, and
// the caller owns the returned local reference.
jstring Jni::newString(JNIEnv* env, const std::string& utf8) {
  const std::u16string units = utf8ToUtf16(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

std::string Jni::toUtf8(JNIEnv* env, jstring text) {
  if (!env || !text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  // Copies into our own buffer, so there are no string characters to release afterwards.
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // Joins a high unit with the low unit after it: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. The bound check keeps a high unit at the very end from reading past the text.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      cp = kReplacement;
    }
    appendUtf8(out, cp);
  }
  return out;
}

bool Jni::callStaticVoid(const std::string& classPath, const char* name, const char* signature,
                         const std::vector<JniArg>& args) {
  return callStatic(classPath, name, signature, args,
                    [](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                      env->CallStaticVoidMethodA(cls, method, values);
                    });
}

std::optional<float> Jni::callStaticFloat(const std::string& classPath, const char* name,
                                          const char* signature, const std::vector<JniArg>& args) {
  jfloat result = 0;
  const bool called =
      callStatic(classPath, name, signature, args,
                 [&result](JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
                   result = env->CallStaticFloatMethodA(cls, method, values);
                 });
  // The empty optional keeps a failed call apart from a method that really returned 0.
  if (!called) return std::nullopt;
  return result;
}

int Jni::registerHostNatives(JNIEnv* env, const std::string& classPath) {
  if (!env) return 0;
  clearException(env);
  JniLocalRef<jclass> cls(env, env->FindClass(classPath.c_str()));
  if (!cls) {
    clearException(env);
    return 0;
  }
  const JNINativeMethod natives[] = {
      {const_cast<char*>("nativeSetBool"), const_cast<char*>("(Ljava/lang/String;Z)V"),
       reinterpret_cast<void*>(&nativeSetBool)},
      {const_cast<char*>("nativeOpenURL"), const_cast<char*>("(Ljava/lang/String;)Z"),
       reinterpret_cast<void*>(&nativeOpenURL)},
  };
  int registered = 0;
  // Registered one at a time, so a native the class lacks fails alone; its exception is cleared
  // before the next attempt.
  for (const JNINativeMethod& native : natives) {
    if (env->RegisterNatives(cls.get(), &native, 1) == JNI_OK) {
      ++registered;
    } else {
      clearException(env);
    }
  }
  return registered;
}

}  // namespace engine

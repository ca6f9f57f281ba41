#pragma once
// The engine's access to the process's Java VM. The platform hands the VM over
// once (the load hook on a phone, the desktop host after creating it); the
// engine keeps it for the life of the process, keeps the thread that handed it
// over (the main thread) attached, and gives any thread its env. Static
// functions only; safe from any thread.
//
// The call helpers run one static method of a Java class the way the host
// bridge needs it: attach the thread when it is not attached (and detach it
// afterwards), find the class and the method, turn texts into Java strings,
// call, and clear whatever exception is left (a missing method is skipped
// quietly: a host may not have every method).

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/JniArg.h"

namespace engine {

class Jni {
 public:
  static constexpr jint kVersion = JNI_VERSION_1_6;

  // Keeps vm and attaches the calling thread for good; false when vm is null or attaching fails.
  static bool setJavaVM(JavaVM* vm);
  // The VM handed over, or null.
  static JavaVM* javaVM();
  // The calling thread's env when it is attached; null otherwise (never attaches).
  static JNIEnv* currentEnv();
  // Forgets the VM, detaching the main thread when setJavaVM attached it (before the VM goes).
  static void releaseJavaVM();

  // Clears a pending exception; true when there was one.
  static bool clearException(JNIEnv* env);
  // A Java string of UTF-8 text (any code point, not only the modified-UTF-8 subset).
  static jstring newString(JNIEnv* env, const std::string& utf8);
  // The UTF-8 text of a Java string; empty for null.
  static std::string toUtf8(JNIEnv* env, jstring text);

  // Calls the static void method; false when the VM, class or method is missing or it threw.
  static bool callStaticVoid(const std::string& classPath, const char* name, const char* signature,
                             const std::vector<JniArg>& args = {});
  // Calls the static float method; empty when the VM, class or method is missing or it threw.
  static std::optional<float> callStaticFloat(const std::string& classPath, const char* name,
                                              const char* signature,
                                              const std::vector<JniArg>& args = {});

  // Registers the engine's natives on the host class, for the host's side to call:
  //   static native void nativeSetBool(String key, boolean value)  key-value store, flushed
  //   static native boolean nativeOpenURL(String url)              the URL opener
  // A native the class does not declare is skipped. Returns how many were registered.
  static int registerHostNatives(JNIEnv* env, const std::string& classPath);
};

}  // namespace engine

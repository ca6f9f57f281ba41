#pragma once
// Reads the record that the test hosts (the recording host and the host that
// lacks methods) keep of every call they received, one call a line, through
// plain JNI on the calling thread, so that a test checks the bridge against
// what really arrived in the VM. Shared by the JVM, bridge and application
// tests; no state.

#include <jni.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Jni.h"
#include "engine/services/JniLocalRef.h"

namespace jvmtest {

// The host's record as one text; a marker in angle brackets when the thread has no env, the
// class or its record method is missing, or the record threw (the exception is cleared).
inline std::string recordedHostCalls(const char* classPath) {
  JNIEnv* env = engine::Jni::currentEnv();
  if (env == nullptr) return "<no env>";
  engine::JniLocalRef<jclass> host(env, env->FindClass(classPath));
  if (!host) {
    engine::Jni::clearException(env);
    return "<no class>";
  }
  const jmethodID method = env->GetStaticMethodID(host.get(), "recorded", "()Ljava/lang/String;");
  if (method == nullptr) {
    engine::Jni::clearException(env);
    return "<no record>";
  }
  engine::JniLocalRef<jstring> text(
      env, static_cast<jstring>(env->CallStaticObjectMethod(host.get(), method)));
  if (engine::Jni::clearException(env)) return "<record threw>";
  return engine::Jni::toUtf8(env, text.get());
}

// The same record, one entry per call.
inline std::vector<std::string> recordedHostCallLines(const char* classPath) {
  std::vector<std::string> calls;
  std::istringstream lines(recordedHostCalls(classPath));
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  return calls;
}

}  // namespace jvmtest

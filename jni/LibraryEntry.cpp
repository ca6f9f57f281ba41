#include "jni/LibraryEntry.h"

#include "GameApplication.h"
#include "engine/platform/Log.h"
#include "engine/services/Jni.h"

void libraryInit(JNIEnv* env) {
  engine::platformLog(engine::LogLevel::Debug, "main", "libraryInit");
  if (env != nullptr && engine::Jni::javaVM() == nullptr) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) engine::Jni::setJavaVM(vm);
  }
  // Never deleted: the engine calls it until the process ends.
  new GameApplication();
}

// The VM calls this when System.loadLibrary loads the game library on a phone.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  if (!engine::Jni::setJavaVM(vm)) return JNI_ERR;
  libraryInit(engine::Jni::currentEnv());
  return engine::Jni::kVersion;
}

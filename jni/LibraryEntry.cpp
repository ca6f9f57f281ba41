#include "jni/LibraryEntry.h"

#include "Constants.h"
#include "GameApplication.h"
#include "engine/platform/Log.h"
#include "engine/services/Jni.h"
#include "engine/services/PurchasePlugin.h"
#include "jni/PhonePlatform.h"
#include "jni/PhoneStore.h"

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
  // Never deleted: the engine asks it until the process ends.
  static PhonePlatform* platform = new PhonePlatform();
  engine::Platform::install(platform);
  // Never deleted either: the store's billing may answer until the process ends.
  static PhoneStore* store = new PhoneStore();
  PhoneStore::registerNatives(engine::Jni::currentEnv(), kHostActivityClassPath);
  engine::PurchasePlugin::instance().setBackend(store);
  libraryInit(engine::Jni::currentEnv());
  return engine::Jni::kVersion;
}

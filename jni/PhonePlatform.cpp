/*
 * Answers the engine from a fixed name, SDL's storage path and a static Java call, with no state
 * of its own.
 */
#include "jni/PhonePlatform.h"

#include <SDL_system.h>

#include "Constants.h"
#include "engine/services/Jni.h"

std::string PhonePlatform::applicationName() const {
  return "tasselfin";
}

std::string PhonePlatform::dataFolder() const {
#ifdef __ANDROID__
  const char* storage = SDL_AndroidGetInternalStoragePath();
  // Null must not reach the std::string result.
  if (storage != nullptr) return storage;
#endif
  return {};
}

bool PhonePlatform::openWebPage(const std::string& url) {
  return engine::Jni::callStaticVoid(kHostActivityClassPath, "openWebPage", "(Ljava/lang/String;)V",
                                     {engine::JniArg(url)});
}

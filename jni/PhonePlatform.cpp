/*
 * Gives the engine a fixed application name and opens pages through a static Java call.
 */
#include "jni/PhonePlatform.h"

#include "Constants.h"
#include "engine/services/Jni.h"

std::string PhonePlatform::applicationName() const {
  return "tasselfin";
}

bool PhonePlatform::openWebPage(const std::string& url) {
  // The signature must match the Java method: one String in, void out.
  return engine::Jni::callStaticVoid(kHostActivityClassPath, "openWebPage", "(Ljava/lang/String;)V",
                                     {engine::JniArg(url)});
}

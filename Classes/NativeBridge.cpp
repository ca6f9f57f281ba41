#include "NativeBridge.h"

#include "Constants.h"
#include "engine/services/Jni.h"

// engine::Jni's call helpers do each call the host way: the env at JNI 1.6, attaching (and
// afterwards detaching) a thread that has none, FindClass, GetStaticMethodID with a missing
// method skipped and its NoSuchMethodError cleared, and UTF-8 texts as Java strings.

void NativeBridge::saveImage(const std::string& filePath) {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "saveImage", "(Ljava/lang/String;)V",
                              {filePath});
}

void NativeBridge::tweet(const std::string& text, const std::string& imagePath, bool /*flag*/) {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "tweet",
                              "(Ljava/lang/String;Ljava/lang/String;)V", {text, imagePath});
}

void NativeBridge::openStore() {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "openStore", "()V");
}

void NativeBridge::setLocalNotification(const std::string& text, int delaySeconds, int id) {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "setLocalNotification",
                              "(Ljava/lang/String;II)V", {text, delaySeconds, id});
}

void NativeBridge::cancelLocalNotification(int id) {
  engine::Jni::callStaticVoid(kHostActivityClassPath, "cancelLocalNotification", "(I)V", {id});
}

float NativeBridge::getAndroidDensity() {
  return engine::Jni::callStaticFloat(kHostActivityClassPath, "getAndroidDensity", "()F")
      .value_or(1.0f);
}

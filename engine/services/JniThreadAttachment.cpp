/*
 * Settles the thread's env once in the constructor and detaches in the destructor only if this
 * object did the attaching, so a nested instance on the same thread leaves the outer one's env
 * usable.
 */
#include "engine/services/JniThreadAttachment.h"

#include "engine/services/Jni.h"

namespace engine {

JniThreadAttachment::JniThreadAttachment() : JniThreadAttachment(Jni::javaVM()) {}

JniThreadAttachment::JniThreadAttachment(JavaVM* vm) : vm_(vm) {
  if (!vm_) return;
  const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), Jni::kVersion);
  if (state == JNI_OK) return;
  env_ = nullptr;
  if (state != JNI_EDETACHED) return;
  if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) != JNI_OK) {
    env_ = nullptr;
    return;
  }
  attached_ = true;
}

JniThreadAttachment::~JniThreadAttachment() {
  if (attached_) vm_->DetachCurrentThread();
}

}  // namespace engine

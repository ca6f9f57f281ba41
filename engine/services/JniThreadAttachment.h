#pragma once
// Gives the calling thread a JNI environment for the length of a scope: a
// thread that the VM already knows (the main thread, kept attached by the
// engine) uses its own env; any other thread is attached here and detached
// again when the object goes. Lives on the stack of one thread.

#include <jni.h>

namespace engine {

class JniThreadAttachment {
 public:
  // Uses the engine's VM (Jni::javaVM()); env() is null when there is none.
  JniThreadAttachment();
  explicit JniThreadAttachment(JavaVM* vm);
  ~JniThreadAttachment();
  JniThreadAttachment(const JniThreadAttachment&) = delete;
  JniThreadAttachment& operator=(const JniThreadAttachment&) = delete;

  // The env of this thread at JNI 1.6; null when there is no VM or attaching failed.
  JNIEnv* env() const { return env_; }
  // True when this object attached the thread (and will detach it).
  bool attachedHere() const { return attached_; }

 private:
  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

}  // namespace engine

#pragma once
// The one Java VM of a desktop process, created in-process with JNI 1.6. The
// desktop host (and the JVM tests) own it; while it lives, the engine's Jni
// access holds it and the creating thread stays attached as the main thread.
// A process can create it once only: the VM cannot be made again after it went.

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace desktop {

class EmbeddedJvm {
 public:
  // Creates the VM with -Xrs (signals stay the host's), the class path and extra options
  // ("-Dkey=value"), hands it to engine::Jni and registers the engine's natives on hostClass
  // (skipped when empty). Null, with the reason in *error, on failure, a hostClass that the
  // class path does not hold included.
  static std::unique_ptr<EmbeddedJvm> create(const std::string& classPath,
                                             const std::vector<std::string>& options,
                                             const std::string& hostClass, std::string* error);
  // Releases the engine's hold and destroys the VM.
  ~EmbeddedJvm();
  EmbeddedJvm(const EmbeddedJvm&) = delete;
  EmbeddedJvm& operator=(const EmbeddedJvm&) = delete;

  JavaVM* vm() const { return vm_; }
  // The creating thread's env.
  JNIEnv* env() const { return env_; }
  // How many engine natives the host class took.
  int nativesRegistered() const { return natives_; }

 private:
  EmbeddedJvm(JavaVM* vm, JNIEnv* env) : vm_(vm), env_(env) {}
  JavaVM* vm_;
  JNIEnv* env_;
  int natives_ = 0;
};

}  // namespace desktop

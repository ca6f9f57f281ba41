/*
 * Creates the VM from a list of option strings, hands it to engine::Jni, then looks up the host
 * class and registers the natives on it. A failing step ends the sequence with null. The returned
 * object owns the VM, and its destructor makes the engine let go before the VM is destroyed.
 */
#include "desktop/EmbeddedJvm.h"

#include "engine/services/Jni.h"

namespace desktop {

namespace {

// A failed FindClass leaves a Java exception pending, which has to be cleared before further JNI
// calls.
bool hasClass(JNIEnv* env, const std::string& name) {
  jclass found = env->FindClass(name.c_str());
  if (found == nullptr) {
    env->ExceptionClear();
    return false;
  }
  env->DeleteLocalRef(found);
  return true;
}

}  // namespace

std::unique_ptr<EmbeddedJvm> EmbeddedJvm::create(const std::string& classPath,
                                                 const std::vector<std::string>& options,
                                                 const std::string& hostClass, std::string* error) {
  std::vector<std::string> texts = {
      "-Djava.class.path=" + classPath,
      // Without it the VM takes SIGTERM and SIGINT from SDL's own handling.
      "-Xrs",
      // No shared-memory statistics file under /tmp for every run.
      "-XX:-UsePerfData",
  };
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  // The pointers lead into the strings of texts, so that list must be complete by now: a later
  // insert could move them.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    vmOptions[i].optionString = texts[i].data();
    vmOptions[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = engine::Jni::kVersion;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (result != JNI_OK) {
    if (error) *error = "JNI_CreateJavaVM failed with " + std::to_string(result);
    return nullptr;
  }
  // From here on an early return destroys the VM through this owner.
  std::unique_ptr<EmbeddedJvm> jvm(new EmbeddedJvm(vm, env));
  if (!engine::Jni::setJavaVM(vm)) {
    if (error) *error = "the engine could not take the VM";
    return nullptr;
  }
  if (hostClass.empty()) return jvm;
  if (!hasClass(env, hostClass)) {
    if (error) *error = "the class path " + classPath + " holds no class " + hostClass;
    return nullptr;
  }
  jvm->natives_ = engine::Jni::registerHostNatives(env, hostClass);
  return jvm;
}

EmbeddedJvm::~EmbeddedJvm() {
  engine::Jni::releaseJavaVM();
  vm_->DestroyJavaVM();
}

}  // namespace desktop

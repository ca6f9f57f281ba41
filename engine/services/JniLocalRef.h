#pragma once
// Owns one JNI local reference and deletes it when it goes, so a call made in
// a loop or on a long-lived attached thread leaves no reference behind. Lives
// on the stack of the thread whose env made the reference.

#include <jni.h>

#include <utility>

namespace engine {

template <class T>
class JniLocalRef {
 public:
  JniLocalRef() = default;
  // Takes ownership of ref (may be null), made by env on this thread.
  JniLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~JniLocalRef() { reset(); }
  JniLocalRef(const JniLocalRef&) = delete;
  JniLocalRef& operator=(const JniLocalRef&) = delete;
  JniLocalRef(JniLocalRef&& other) noexcept
      : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  JniLocalRef& operator=(JniLocalRef&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  // Deletes the reference now.
  void reset() {
    if (ref_ && env_) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
  }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

}  // namespace engine

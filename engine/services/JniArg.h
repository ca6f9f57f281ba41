#pragma once
// One argument of a static Java call made through Jni: an int, a float, a
// boolean or a text (UTF-8, turned into a Java string for the call). A plain
// value.

#include <jni.h>

#include <string>
#include <variant>

namespace engine {

class JniArg {
 public:
  JniArg(int value) : value_(static_cast<jint>(value)) {}                 // NOLINT: by design
  JniArg(float value) : value_(static_cast<jfloat>(value)) {}             // NOLINT
  JniArg(bool value) : value_(static_cast<jboolean>(value)) {}            // NOLINT
  JniArg(std::string value) : value_(std::move(value)) {}                 // NOLINT
  JniArg(const char* value) : value_(std::string(value ? value : "")) {}  // NOLINT

  const std::variant<jint, jfloat, jboolean, std::string>& value() const { return value_; }

 private:
  std::variant<jint, jfloat, jboolean, std::string> value_;
};

}  // namespace engine

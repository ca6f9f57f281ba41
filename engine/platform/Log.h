#pragma once
// The engine log (printf-style) and the platform log (level and tag). Both
// go to stderr on the desktop; tests install a sink to capture them.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Verbose, Debug, Info, Warn, Error };

// Engine log line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Platform log line with a level and a tag.
void platformLog(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

struct LogRecord {
  bool platform = false;  // false: engine log
  LogLevel level = LogLevel::Debug;
  std::string tag;
  std::string message;
};

// Receives every line instead of stderr while set, on the thread that logs (so it must be
// thread-safe); pass nullptr to restore stderr.
void setLogSink(std::function<void(const LogRecord&)> sink);

}  // namespace engine

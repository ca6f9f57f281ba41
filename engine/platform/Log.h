#pragma once
// The engine log (printf-style) and the platform log (level and tag). Both
// go through SDL's log, at the line's level: the system log on a phone
// (logcat), stderr on the desktop; a platform line carries its tag in front of
// the message ("tag: message"), an engine line is of the Info level. Lines
// below the threshold are dropped before anything sees them; tests install a
// sink to capture the rest. Any thread may log.

#include <functional>
#include <optional>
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

// Receives every line instead of SDL's log while set, on the thread that logs (so it must be
// thread-safe); pass nullptr to restore SDL's log.
void setLogSink(std::function<void(const LogRecord&)> sink);

// Drops every later line below `lowest` (Verbose, the start, keeps every line).
void setLogThreshold(LogLevel lowest);
LogLevel logThreshold();
// The level of a name as hosts take it from their users ("verbose", "debug", "info", "warn",
// "error"); empty for any other name.
std::optional<LogLevel> logLevelNamed(const std::string& name);

}  // namespace engine

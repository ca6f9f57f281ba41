/*
 * Turns printf-style calls into LogRecord values and delivers each one either to an installed sink
 * or to SDL's log. Both entry points format the text first and then hand the record to emit, which
 * applies the threshold, so a dropped line still pays for its formatting. The sink and threshold
 * live in one mutex-guarded state that the setters share with emit.
 */
#include "engine/platform/Log.h"

#include <SDL_log.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::function<void(const LogRecord&)> sink;
  LogLevel threshold = LogLevel::Verbose;
};

// Built on the first call, which C++ makes thread-safe, so even a line logged during static
// initialisation finds a ready state.
LogState& logState() {
  static LogState s;
  return s;
}

std::string formatMessage(const char* format, va_list args) {
  if (format == nullptr) return {};
  va_list copy;
  // Measuring consumes a va_list, so the first pass runs on a copy and leaves args intact for the
  // second. For "%d" with 42 the first pass gives 2, and the buffer gets 3 bytes to hold the
  // terminator.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Negative means a formatting error and zero an empty text; both give an empty message, which is
  // still logged.
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

SDL_LogPriority priorityOf(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose:
      return SDL_LOG_PRIORITY_VERBOSE;
    case LogLevel::Debug:
      return SDL_LOG_PRIORITY_DEBUG;
    case LogLevel::Info:
      return SDL_LOG_PRIORITY_INFO;
    case LogLevel::Warn:
      return SDL_LOG_PRIORITY_WARN;
    case LogLevel::Error:
      return SDL_LOG_PRIORITY_ERROR;
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return SDL_LOG_PRIORITY_INFO;
}

void emit(const LogRecord& record) {
  // The sink runs outside the lock so that it may itself log or replace the sink.
  std::function<void(const LogRecord&)> sink;
  LogState& s = logState();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Relies on the enumerators being declared from least to most severe: with a threshold of
    // Warn, Info is dropped and Warn itself passes.
    if (record.level < s.threshold) return;
    sink = s.sink;
  }
  if (sink) {
    sink(record);
    return;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  // SDL keeps its own threshold (Info for the application's lines, and again after SDL_Quit);
  // ours decides, so SDL's lets every line through.
  if (SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION) != SDL_LOG_PRIORITY_VERBOSE) {
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_VERBOSE);
  }
  if (record.platform) {
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priorityOf(record.level), "%s: %s",
                   record.tag.c_str(), record.message.c_str());
  } else {
    // The message goes in as an argument, so a percent sign in it is not read as a format again.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priorityOf(record.level), "%s",
                   record.message.c_str());
  }
}

}  // namespace

void log(const char* format, ...) {
  LogRecord record;
  record.level = LogLevel::Info;
  va_list args;
  va_start(args, format);
  record.message = formatMessage(format, args);
  va_end(args);
  emit(record);
}

void platformLog(LogLevel level, const char* tag, const char* format, ...) {
  LogRecord record;
  record.platform = true;
  record.level = level;
  // A std::string must not be built from null; a null tag prints as ": message".
  record.tag = tag != nullptr ? tag : "";
  va_list args;
  va_start(args, format);
  record.message = formatMessage(format, args);
  va_end(args);
  emit(record);
}

void setLogSink(std::function<void(const LogRecord&)> sink) {
  LogState& s = logState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

void setLogThreshold(LogLevel lowest) {
  LogState& s = logState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.threshold = lowest;
}

LogLevel logThreshold() {
  LogState& s = logState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.threshold;
}

// The match is exact and case-sensitive: "warn" gives Warn, while "Warn" or an empty name gives
// nullopt.
std::optional<LogLevel> logLevelNamed(const std::string& name) {
  static const std::pair<const char*, LogLevel> kNames[] = {{"verbose", LogLevel::Verbose},
                                                            {"debug", LogLevel::Debug},
                                                            {"info", LogLevel::Info},
                                                            {"warn", LogLevel::Warn},
                                                            {"error", LogLevel::Error}};
  for (const auto& [text, level] : kNames) {
    if (name == text) return level;
  }
  return std::nullopt;
}

}  // namespace engine

/*
 * Formats printf-style messages into a LogRecord and hands it to the installed sink, or to stderr
 * when there is none. log and platformLog differ in the fields they fill, and both end in emit.
 * The sink is shared state behind a mutex, which is held just long enough to copy or replace it.
 */
#include "engine/platform/Log.h"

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
};

LogState& logState() {
  static LogState s;
  return s;
}

// Formats twice: the first pass measures, the second writes. The measuring pass uses a copy
// because vsnprintf consumes its argument list. "abc" measures 3 and needs 4 bytes for the
// terminator, which the returned string leaves out.
std::string formatMessage(const char* format, va_list args) {
  if (format == nullptr) return {};
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose:
      return 'V';
    case LogLevel::Debug:
      return 'D';
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warn:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  // Reached when the level holds a value outside the enumerators, such as one cast from an
  // integer.
  return '?';
}

void emit(const LogRecord& record) {
  // The sink runs outside the lock so that it may itself log or replace the sink.
  std::function<void(const LogRecord&)> sink;
  {
    LogState& s = logState();
    std::lock_guard<std::mutex> lock(s.mutex);
    sink = s.sink;
  }
  if (sink) {
    sink(record);
    return;
  }
  if (record.platform) {
    std::fprintf(stderr, "%c/%s: %s\n", levelLetter(record.level), record.tag.c_str(),
                 record.message.c_str());
  } else {
    std::fprintf(stderr, "%s\n", record.message.c_str());
  }
}

}  // namespace

void log(const char* format, ...) {
  LogRecord record;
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
  // Constructing a std::string from a null pointer is undefined, so a null tag becomes empty.
  record.tag = tag != nullptr ? tag : "";
  va_list args;
  va_start(args, format);
  record.message = formatMessage(format, args);
  va_end(args);
  emit(record);
}

// A thread already inside emit may hold a copy of the previous sink and call it after this
// returns.
void setLogSink(std::function<void(const LogRecord&)> sink) {
  LogState& s = logState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

}  // namespace engine

#include "engine/platform/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

// File layout, one entry a line: a header line, then "<type>\t<key>\t<value>" with type i, b or
// s, then an end line. Keys and strings escape backslash, tab and line breaks, so a reader
// takes a line ending in CR LF as ending in LF (flush writes LF only). A file without
// both the header and the end line, or with a line that does not parse, is damaged: what still
// parses is kept, and the file itself is set aside before the next flush replaces it.
namespace {

// The header names the application, so a store is told from another program's file.
std::string storeHeader() {
  return Platform::current().applicationName() + "-kv 1";
}

constexpr const char* kEnd = "end";

std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::optional<int> parseInt(const std::string& text) {
  // strtol would also take leading spaces and a plus sign, which flush never writes.
  if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

using StoredValue = std::variant<int, bool, std::string>;

// One "<type>\t<key>\t<value>" line; nullopt when any part of it does not parse.
std::optional<std::pair<std::string, StoredValue>> parseEntry(const std::string& line) {
  const std::size_t tab1 = line.find('\t');
  const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab1 != 1 || tab2 == std::string::npos) return std::nullopt;
  const auto key = unescape(line.substr(2, tab2 - 2));
  const std::string raw = line.substr(tab2 + 1);
  // A raw tab or carriage return is never written: a line holding one is damaged, or two lines
  // run together.
  if (!key || raw.find_first_of("\t\r") != std::string::npos) return std::nullopt;
  switch (line[0]) {
    case 'i': {
      const auto number = parseInt(raw);
      if (!number) return std::nullopt;
      return std::pair<std::string, StoredValue>(*key, *number);
    }
    case 'b':
      if (raw != "0" && raw != "1") return std::nullopt;
      return std::pair<std::string, StoredValue>(*key, raw == "1");
    case 's': {
      auto text = unescape(raw);
      if (!text) return std::nullopt;
      return std::pair<std::string, StoredValue>(*key, std::move(*text));
    }
    default:
      return std::nullopt;
  }
}

struct ParsedStore {
  std::map<std::string, StoredValue> values;
  bool damaged = false;
};

// A line without its trailing carriage return: a file edited on another system ends its lines
// with CR LF, and what it says is the same.
std::string withoutCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Whether a last line that lost its line break still says all it said: a bool's value is one
// character, so a cut leaves it whole or unparsable, while a cut number or text can parse as a
// shorter, wrong value.
bool wholeWithoutLineBreak(const std::pair<std::string, StoredValue>& entry) {
  return std::holds_alternative<bool>(entry.second);
}

// Every entry line that still parses; a damaged line costs only its own entry. Lines may end
// with LF or CR LF. A last line without its line break keeps only a bool (see above).
ParsedStore parseStore(const std::string& bytes) {
  ParsedStore store;
  const std::string header = storeHeader();
  std::size_t start = 0;
  bool hasHeader = false;
  bool sawEnd = false;
  bool first = true;
  while (start < bytes.size() && !sawEnd) {
    const std::size_t newline = bytes.find('\n', start);
    const bool cut = newline == std::string::npos;
    const std::string line =
        withoutCarriageReturn(bytes.substr(start, cut ? std::string::npos : newline - start));
    start = cut ? bytes.size() : newline + 1;
    if (first) {
      first = false;
      hasHeader = !cut && line == header;
      if (hasHeader) continue;
    }
    if (!cut && line == kEnd) {
      sawEnd = true;
      continue;
    }
    auto entry = parseEntry(line);
    if (!entry || (cut && !wholeWithoutLineBreak(*entry))) {
      store.damaged = true;
      continue;
    }
    store.values[entry->first] = std::move(entry->second);
    if (cut) store.damaged = true;
  }
  if (!hasHeader || !sawEnd || start != bytes.size()) store.damaged = true;
  return store;
}

// A value stored under another type counts as missing.
template <class T, class Values>
T valueOr(const Values& values, const std::string& key, const T& fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const T* value = std::get_if<T>(&it->second);
  return value != nullptr ? *value : fallback;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
  static KeyValueStore* store = new KeyValueStore();
  return *store;
}

void KeyValueStore::setInt(const std::string& key, int value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  values_[key] = value;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  values_[key] = value;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  values_[key] = value;
}

int KeyValueStore::getInt(const std::string& key, int fallback) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  return valueOr(values_, key, fallback);
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  return valueOr(values_, key, fallback);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  return valueOr(values_, key, fallback);
}

std::string KeyValueStore::bytes() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  std::string bytes = storeHeader() + "\n";
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      bytes += "i\t" + escape(key) + "\t" + std::to_string(*number) + "\n";
    } else if (const bool* flag = std::get_if<bool>(&value)) {
      bytes += "b\t" + escape(key) + "\t" + (*flag ? "1" : "0") + "\n";
    } else {
      bytes += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value)) + "\n";
    }
  }
  return bytes + kEnd + "\n";
}

bool KeyValueStore::flush() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string bytes = this->bytes();
  const std::string path = filePath();
  if (damaged_) {
    // The entries that did not parse may still be read by hand from the copy. A copy, not a
    // rename: until the new file replaces it, the damaged one is still the store, and a process
    // killed in between, or a write that fails, must not leave no store at all.
    const std::string aside = path + ".damaged";
    if (!FileUtils::instance().writeAtomically(aside, FileUtils::instance().readAll(path))) {
      log("KeyValueStore: cannot set %s aside", path.c_str());
    }
    damaged_ = false;
  }
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0)
    FileUtils::instance().createDirectory(path.substr(0, slash));
  return FileUtils::instance().writeAtomically(path, bytes);
}

void KeyValueStore::reload() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  values_.clear();
  loaded_ = false;
  damaged_ = false;
  loadIfNeeded();
}

std::string KeyValueStore::filePath() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!path_.empty()) return path_;
  return FileUtils::instance().writablePathFor("settings.kv");
}

void KeyValueStore::setFilePath(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  path_ = path;
  values_.clear();
  loaded_ = false;
  damaged_ = false;
}

void KeyValueStore::readBytes(const std::string& bytes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loaded_ = true;
  values_.clear();
  damaged_ = false;
  if (bytes.empty()) return;
  ParsedStore parsed = parseStore(bytes);
  values_ = std::move(parsed.values);
  damaged_ = parsed.damaged;
}

void KeyValueStore::loadIfNeeded() {
  if (loaded_) return;
  readBytes(FileUtils::instance().readAll(filePath()));
  if (damaged_) {
    log("KeyValueStore: %s is damaged; %zu entries kept", filePath().c_str(), values_.size());
  }
}

}  // namespace engine

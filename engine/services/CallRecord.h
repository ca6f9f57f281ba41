#pragma once
// The latest calls of one kind that a service was asked to make, kept so that
// tests can read back what happened without a device, a browser or a store.
// It holds at most kLimit entries and drops the oldest first, so a session of
// any length keeps a few kilobytes. Owned by its service; not thread-safe on
// its own (the service guards it as it guards its other state).

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class CallRecord {
 public:
  static constexpr std::size_t kLimit = 256;

  // Appends entry, dropping the oldest when kLimit are held.
  void add(std::string entry) {
    if (entries_.size() >= kLimit) entries_.erase(entries_.begin());
    entries_.push_back(std::move(entry));
  }
  // The entries held, oldest first.
  const std::vector<std::string>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

}  // namespace engine

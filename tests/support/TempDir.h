#pragma once
// A fresh folder under the system's temporary directory, removed with its
// content when the object goes. Owned by the test (or the harness) that made it.

#include <string>

namespace engine::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Absolute, ends with "/"; empty when the folder could not be made.
  const std::string& path() const { return path_; }
  // path() + relative.
  std::string file(const std::string& relative) const { return path_ + relative; }
  // Writes bytes to path() + relative, making the folders on the way; false on failure.
  bool write(const std::string& relative, const std::string& bytes) const;
  // The bytes of path() + relative; empty when missing.
  std::string read(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace engine::testing

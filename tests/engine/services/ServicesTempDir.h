#pragma once
// A fresh folder under the system's temporary directory for one service test, removed with
// its content when the object goes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class ServicesTempDir {
 public:
  ServicesTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tasselfin-services-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
  }
  ~ServicesTempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ServicesTempDir(const ServicesTempDir&) = delete;
  ServicesTempDir& operator=(const ServicesTempDir&) = delete;

  // Ends with "/"; empty when the folder could not be made.
  const std::string& path() const { return path_; }

  // Writes bytes to path() + relative, creating the folders on the way.
  void write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path full = path_ + relative;
    std::filesystem::create_directories(full.parent_path());
    std::FILE* file = std::fopen(full.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

 private:
  std::string path_;
};

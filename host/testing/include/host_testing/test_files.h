// Files for tests: fresh temporary folders and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lm::testing {

// A fresh path under the system's temporary folder that nothing uses yet.
std::filesystem::path NewTempPath(std::string_view prefix);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// Writes the whole file; false when it cannot.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace lm::testing

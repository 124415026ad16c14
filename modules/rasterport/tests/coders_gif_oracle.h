// Helpers of the coder tests: fixture files, scratch files and the
// independent tools that check what the coders write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "host_testing/run_command.h"

namespace lm::rasterport::testing {

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(LUMARO_TEST_DIR "/data") / name;
}

// A scratch folder removed at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rasterport-gif-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A reader's standard output (empty on failure).
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  return lm::testing::RunCommand(command, status, false);
}

}  // namespace lm::rasterport::testing

// The files an export made beside its output: an exporter may write a file
// a page or a folder of pictures, named as it chooses, and the user is told
// each one.
#pragma once

#include <filesystem>
#include <map>

namespace lumaro {

class WrittenFiles {
 public:
  // What the output's folder holds before the export.
  explicit WrittenFiles(const std::filesystem::path& output);
  // One line on stdout for each file of the folder (and of the folders the
  // export made) that is new or changed, unless the output is the only one.
  void Print() const;

 private:
  std::filesystem::path output_, folder_;
  std::map<std::filesystem::path, std::filesystem::file_time_type> before_;
};

}  // namespace lumaro

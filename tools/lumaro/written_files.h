// The files an export made beside its output: an exporter may write a file
// a page or a folder of pictures, named as it chooses, and the user is told
// each one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>

namespace lumaro {

class WrittenFiles {
 public:
  // Begins before the export: what the output's folder holds then.
  explicit WrittenFiles(const std::filesystem::path& output);
  // One line on stdout for each file the run wrote since into the output's
  // folder or into a folder the export made there, unless the output is the
  // only one.
  void Print() const;
  // After a failed export: removes the folders it made that stayed empty.
  void RemoveEmptyFolders() const;

 private:
  std::filesystem::path output_, folder_;
  size_t mark_ = 0, folderMark_ = 0;
  std::set<std::filesystem::path> before_;
};

}  // namespace lumaro

// The files an export wrote: those the run put in place since the export
// began (every writer notes its file), in the output's folder or in a folder
// the export made there. Files that other programs add to the folder
// meanwhile are not the export's.
#include "written_files.h"

#include "platform/staged_file.h"
#include "progress_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lumaro {
namespace {

namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

}  // namespace

WrittenFiles::WrittenFiles(const fs::path& output)
    : output_(output),
      folder_(Absolute(output).parent_path()),
      mark_(platform::FilesWritten().size()),
      folderMark_(platform::FoldersMade().size()) {
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
    before_.insert(it->path().filename());
}

void WrittenFiles::Print() const {
  if (Quiet()) return;
  const std::vector<std::string> all = platform::FilesWritten();
  std::vector<fs::path> written;
  for (size_t i = mark_; i < all.size(); ++i) {
    const fs::path path(all[i]);
    const fs::path relative = path.lexically_relative(folder_);
    if (relative.empty() || *relative.begin() == "..") continue;
    // Beside the output, or in a folder the export made.
    const bool beside = std::distance(relative.begin(), relative.end()) == 1;
    if (!beside && before_.count(*relative.begin()) != 0) continue;
    written.push_back(relative);
  }
  // A file written again is told once.
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
  if (written.size() == 1 && written.front() == Absolute(output_).lexically_relative(folder_)) return;
  // Named as the output is: beside it, in the words the user gave.
  for (const fs::path& relative : written) std::printf("wrote %s\n", (output_.parent_path() / relative).c_str());
}

void WrittenFiles::RemoveEmptyFolders() const {
  const std::vector<std::string> made = platform::FoldersMade();
  // The last made first: a folder inside another goes before it.
  for (size_t i = made.size(); i > folderMark_; --i) {
    std::error_code ignored;
    if (fs::is_empty(made[i - 1], ignored)) fs::remove(made[i - 1], ignored);
  }
}

}  // namespace lumaro

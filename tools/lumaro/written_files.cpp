// The files an export wrote, found by what changed in the output's folder.
#include "written_files.h"

#include "progress_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lumaro {
namespace {

namespace fs = std::filesystem;

}  // namespace

WrittenFiles::WrittenFiles(const fs::path& output) : output_(output) {
  folder_ = output.parent_path().empty() ? fs::path(".") : output.parent_path();
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    before_[it->path()] = it->last_write_time(ignored);
  }
}

void WrittenFiles::Print() const {
  if (Quiet()) return;
  std::vector<fs::path> written;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    const auto found = before_.find(it->path());
    const bool made = found == before_.end();
    if (it->is_directory(ignored)) {
      // A folder the export made holds what it wrote.
      if (!made) continue;
      for (fs::recursive_directory_iterator inner(it->path(), ignored), stop; !ignored && inner != stop;
           inner.increment(ignored)) {
        if (inner->is_regular_file()) written.push_back(inner->path());
      }
      continue;
    }
    if (made || found->second != it->last_write_time(ignored)) written.push_back(it->path());
  }
  if (written.size() == 1 && fs::equivalent(written.front(), output_, error)) return;
  std::sort(written.begin(), written.end());
  // Named as the output is: beside it, in the words the user gave.
  for (const fs::path& path : written)
    std::printf("wrote %s\n", (output_.parent_path() / path.lexically_relative(folder_)).c_str());
}

}  // namespace lumaro

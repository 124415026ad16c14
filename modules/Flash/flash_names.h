// Names of the files a Flash export writes: one per page when asked, each
// safe for the file system and unique within the run.
#pragma once

#include <string>
#include <vector>

namespace lm::flash {

// The export's base name, or base-page name when every page has a file.
std::string MakePageFileName(const std::string& base, const std::string& pageName, bool single);

class UniqueNames {
 public:
  // Unsafe characters become '_'; a name contained in one given out earlier
  // gets _1, _2, ... appended.
  std::string Make(const std::string& name);
  void Clear() { used_.clear(); }

 private:
  std::vector<std::string> used_;
};

}  // namespace lm::flash

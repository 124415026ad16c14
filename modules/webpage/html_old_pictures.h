// The pictures an earlier export of a page set wrote beside its pages, so
// that exporting the set again leaves no picture of the old run behind.
#pragma once

#include <string>
#include <vector>

namespace lm::webpage {

// The pictures the set's pages at `target` (the main page's path: its own
// file and the pages named after it, as stem-Page.html and stem_i.html)
// refer to, by path: only those under a name the export makes up (eight
// letters or digits and a picture's extension), in the pages' folder or a
// picture folder of the set (name ending in "_res"), that are regular files.
std::vector<std::string> PicturesOfOldSet(const std::string& target);

}  // namespace lm::webpage

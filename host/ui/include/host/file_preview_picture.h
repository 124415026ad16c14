// What the open dialog shows of a highlighted file: the picture the file's
// owner draws into the dialog's preview area (white before it draws) and
// the title and creator texts it returns.
#pragma once

#include <cstdint>
#include <string>

namespace lm::host {

class Host;

struct ShownPreview {
  std::string path;
  bool drawn = false;
  std::string title;
  std::string creator;
  std::string creatorPart2;
};

// The owner's preview of `path` in a width x height area; with a `picture`
// path, the area is written there as an RGB PNG (an empty `problem` when it
// was).
ShownPreview PreviewInDialogArea(Host& host, const std::string& path, int32_t width, int32_t height,
                                 const std::string& picture = "", std::string* problem = nullptr);

}  // namespace lm::host

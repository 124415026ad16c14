// "Auto Crop" of the animated GIF export: while it lasts, objects wholly
// outside their page are hidden and every other object is moved so that the
// drawn area of all pages starts at the page's top left; the animation then
// takes the size of that area. Everything is put back when it ends.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::rasterport {

class AutoCrop {
 public:
  AutoCrop() = default;
  AutoCrop(const AutoCrop&) = delete;
  AutoCrop& operator=(const AutoCrop&) = delete;
  // Shows the hidden objects again and moves the others back.
  ~AutoCrop();

  // Hides, moves and measures; on an error what was done is undone at once.
  // *width and *height (16.16) reach one unit past the drawn area.
  int32_t Begin(Fixed* width, Fixed* height);

 private:
  void Restore();

  std::vector<ObjectRef> hidden_;
  std::vector<ObjectRef> moved_;
  Fixed dx_ = 0, dy_ = 0;
};

}  // namespace lm::rasterport

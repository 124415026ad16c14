// The slices that the image slicer keeps on a page, as the table layout's
// fixed pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"

namespace lm::webpage {

// The visible rectangles of the page's slices, bottom first, each edge
// brought to the nearest whole point and none left of or above the page's
// origin. Empty without the slicer or without slices.
std::vector<lm::FixedRect> PageSlices(int32_t pageIndex);

}  // namespace lm::webpage

// A slide's picture as rows of RGB bytes, drawn by the host on white paper.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/fixed.h"
#include "sdk/sdk.h"

namespace lm::presenter {

// Draws the page at `scale` into a width x height picture, three bytes a
// pixel, rows from the top; 0 or the host's error.
int32_t RenderSlidePicture(PageRef page, int32_t width, int32_t height, bool antialias, Fixed scale,
                           std::vector<uint8_t>& rgb);

}  // namespace lm::presenter

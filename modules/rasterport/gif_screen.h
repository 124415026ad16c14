// A GIF frame smaller than its file's logical screen, laid on that screen at
// its offset, as readers of the format show a file's first frame.
#pragma once

#include <cstdint>

#include "import_records.h"
#include "sdk/services/gif_image_suite.h"

namespace lm::rasterport {

// Grows request.document (and its transparency, when it has one) to the
// screen's size with the frame at its place; the rest is clear when the
// frame has a transparent colour, else the colour of index 0. The offsets
// of the request become 0. Nothing changes when the frame fills the screen.
int32_t PlaceGifFrameOnScreen(ImportRequest& request, const GifFrameInfo& frame, int32_t screenWidth,
                              int32_t screenHeight);

}  // namespace lm::rasterport

// CMYK images as TIFF files of their own: big-endian, uncompressed, one strip
// of cyan, magenta, yellow and black samples (255 = full ink), with the
// image's resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "sdk/image_records.h"

namespace lm::rasterport {

// Hands the file's bytes to `write` in order (false from it stops with
// kStatusLibraryFailure); 0, or the status of a channel that cannot be read.
int32_t WriteCmykTiff(const ImageDoc& image, const std::function<bool(const uint8_t*, size_t)>& write);

}  // namespace lm::rasterport

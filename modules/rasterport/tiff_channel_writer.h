// The TIFF files the module writes itself: CMYK images (their inks kept) and
// RGB or grey images with further channels (kept as extra samples, with
// their names and overlays as Photoshop resources, which the import reads
// back). Big-endian, uncompressed, one strip, the image's resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "sdk/image_records.h"

namespace lm {
struct ProgressSuite;
}

namespace lm::rasterport {

// Whether the image goes out through WriteOwnTiff rather than the library.
bool WritesOwnTiff(const ImageDoc& image);

// The rows of a rectangle with its first `planes` channels interleaved,
// from the export's row source: 0 and the rows, or the source's status.
using TiffRowSource = std::function<int32_t(const Rect32& rect, int16_t planes, uint8_t** rows)>;

// Hands the file's bytes to `write` in order (false from it stops with
// kStatusLibraryFailure); 0, or the status of rows that cannot be read.
// With `progress` each chunk of rows is reported, and a cancel asked before
// a chunk stops with kStatusCancelled.
int32_t WriteOwnTiff(const ImageDoc& image, const std::function<bool(const uint8_t*, size_t)>& write,
                     const TiffRowSource& rows, ProgressSuite* progress = nullptr);

}  // namespace lm::rasterport

// The pixel chunks (IDAT) of a PNG of 8-bit samples, byte for byte those
// libpng writes with its defaults: every row filtered by the filter with the
// least sum of absolute differences (ties to the lower type), the filtered
// rows deflated at zlib's default level with the filtered strategy, the
// stream cut into chunks of 8192 bytes. The rows are filtered a band at a
// time on other threads while this one deflates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster.h"

namespace imaging::detail {

// The filter types (bit 0 none, 1 sub, 2 up, 3 average, 4 Paeth) libpng
// tries on a picture of this size: a single row or column leaves out those
// that predict from the missing neighbours.
uint32_t PngFilterTypes(int32_t width, int32_t height);

// Filters one row of `bytes` bytes (`bpp` bytes a pixel) against the row
// above (zeroes above the first), by the one of `types` that fits best (none
// is always tried): out[0] the filter type, then the bytes.
void FilterPngRow(const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp, uint32_t types, uint8_t* out);

// True when AppendPngPixels writes what libpng would for this picture:
// 24-bit colour (with or without its alpha) of more than 16 kB of rows
// (smaller streams get a narrower window from libpng).
bool PngPixelsByBands(const Raster& r, bool withAlpha);

// Appends the IDAT chunks and the IEND chunk of `r` (RGB, or RGBA with its
// alpha) to `out`, which holds the file up to them. `workers`: threads
// besides the caller, -1 for as many as help.
void AppendPngPixels(const Raster& r, bool withAlpha, std::vector<uint8_t>* out, int workers = -1);
// The same chunks put to `sink` as they are made, each chunk whole; false
// when the sink refused one (nothing more is put after it). With a `source`,
// `r` is a header and the rows come from the source as the file needs them
// (without alpha); a nonzero answer of the source stops the writing and is
// kept in `sourceError`.
bool WritePngPixels(const Raster& r, bool withAlpha, ByteSink& sink, int workers = -1, RowSource* source = nullptr,
                    int32_t* sourceError = nullptr);
// What the file of `r` may take beyond its header, for a caller that holds it.
size_t PngPixelsRoom(const Raster& r, bool withAlpha);

}  // namespace imaging::detail

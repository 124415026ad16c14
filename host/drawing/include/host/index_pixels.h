// One-byte indexed rows turned into four-byte pixels through a table of 256
// words made once for the table's colours: the road every port takes from
// an indexed pixel map to its own pixels (index_pixels.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::host {

// The table's entries as words whose bytes in memory are red, green, blue
// and `alpha` (the RGBA rows of PixelMapToRgba); `table` holds three planes
// of 256 bytes (red, green, blue), or is null for the index as grey.
void IndexTableRgbaWords(const uint8_t* table, uint8_t alpha, uint32_t words[256]);

// Pixel x of row y of `out` is words[indices[y][x]], stored in memory as the
// word is. A row equal to the one above it (a ramp across the rows repeats
// them) is copied from the row above it in `out`; an `indexRowBytes` of 0
// makes every row the first, looked up once.
void IndexRowsToWords(const uint8_t* indices, ptrdiff_t indexRowBytes, int32_t width, int32_t height,
                      const uint32_t words[256], uint8_t* out, ptrdiff_t outRowBytes);

}  // namespace lm::host

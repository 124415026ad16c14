// Row helpers of the image conversion: row sizes, inversion, unpacking of
// 1-, 2- and 4-bit pixels and flipping rows. Depths are bits per pixel.
#pragma once

#include <cstdint>

namespace lm::import {

// Bytes per row, rows padded to 32 bits; 1 for a single 1-bit pixel.
int64_t PaddedRowBytes(int64_t width, int64_t depth);
// Inverts `rows` rows of `rowBytes` bytes: whole 32-bit words, then the rest.
void InvertRows(uint8_t* data, int64_t rowBytes, int64_t rows);
void InvertBytes(uint8_t* buffer, int64_t length);
// Eight output bytes (0 or 1) per input byte, the lowest bit first.
void UnpackBits(const uint8_t* bits, uint8_t* out, int64_t length);
// 2- or 4-bit pixels to one byte each, the highest bits of a byte first;
// source rows PaddedRowBytes apart, output rows `width` bytes apart. Other
// depths write nothing.
void ExpandPixels(int64_t rows, int64_t width, int32_t unused, int32_t depth, const uint8_t* source,
                  uint8_t* destination);
// Swaps row i with row rows - 1 - i through a temporary host block; 1, or 0
// when the block cannot be had. With 8-byte rows it reverses a point list.
int32_t FlipRowsVertically(uint8_t* data, uint32_t rowBytes, int64_t rows);

}  // namespace lm::import

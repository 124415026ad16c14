// The 8-bit BMP files the editor saves and loads: a 14-byte file header, a
// 40-byte information header, the 256 palette entries and the grid's rows
// bottom-up, each padded to 4 bytes as every BMP reader expects.
#pragma once

#include <cstdint>
#include <vector>

#include "bmp_data.h"

namespace lm::iconsmith {

inline constexpr uint32_t kBmpPixelOffset = 14 + 40 + 4 * 256;

std::vector<uint8_t> EncodeBmp(const BmpData& grid);

// Reads the file's indices into `grid` when the file is an uncompressed
// 8-bit BMP of the grid's own width and height whose parts all lie inside
// it; false, with the grid unchanged, otherwise. The file's colour table is
// not used: the indices are taken as they stand. Rows are read padded to 4
// bytes, or unpadded when the file's size is exactly that of unpadded rows.
bool DecodeBmpInto(const std::vector<uint8_t>& file, BmpData& grid);

}  // namespace lm::iconsmith

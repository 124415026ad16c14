// The byte order of the values the TIFF reader reads.
#pragma once

#include <cstdint>

#include "coders/tiff_reader.h"

namespace lm::rasterport {

inline constexpr uint16_t kTiffLittleEndian = 1;  // "II"
inline constexpr uint16_t kTiffBigEndian = 2;     // "MM"

// Reverses the `count` bytes at value in place when byteOrder is big-endian.
void SwapBytesIfBigEndian(uint8_t* value, uint16_t count, uint16_t byteOrder);

// 1 for "II", 2 for "MM", -1 for any other first two bytes of a file.
int32_t TiffByteOrderCode(const uint8_t header[2]);

}  // namespace lm::rasterport

// PackBits, the run-length scheme of TIFF strips (compression 32773).
#pragma once

#include <cstdint>

namespace lm::rasterport {

inline constexpr int32_t kPackBitsOk = 0;
inline constexpr int32_t kPackBitsTruncated = -1;

// Decodes from *src (never reading at or past srcEnd) until `count` bytes are
// written at *dst, and advances both pointers past what was consumed and
// produced. A run that passes `count` is cut at `count` while *src still
// moves past the whole run (as far as the source goes). kPackBitsTruncated,
// with the pointers where decoding stopped, when the source ends first.
int32_t PackBitsDecodeRow(const uint8_t** src, const uint8_t* srcEnd, uint8_t** dst, int32_t count);

}  // namespace lm::rasterport

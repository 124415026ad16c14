// Variable-width LZW: the GIF encoder of the web export and the TIFF strip
// decoder of the module's own TIFF reader.
#pragma once

#include <cstdint>

namespace lm::rasterport {

inline constexpr int32_t kLzwOk = 0;
inline constexpr int32_t kLzwBadData = -1;  // bad argument, wrong length, full table, truncated source
inline constexpr int32_t kLzwNoRoom = -108;

// Bit orders: least significant bit first (GIF) and most significant first (TIFF).
inline constexpr uint32_t kLzwLsbFirst = 0x82;
inline constexpr uint32_t kLzwMsbFirst = 0x42;

// The code-size byte: the low nibble is the minimum code size (bits per
// symbol); the high nibble is the first code width, used only when `format`
// is 0 (with `format` set the first width is the minimum code size + 1).

// Bytes that always hold the GIF code stream of `count` pixels: every code at
// 12 bits, one code per pixel, the first clear code, one clear code per 3838
// codes and the end code.
uint32_t LzwGifWorstCaseBytes(uint32_t count);

// Compresses `count` (>= 1) palette indices, each below 1 << minimum code
// size, into a bare GIF code stream (no code-size byte, no sub-blocks).
// Writes at most `capacity` bytes of `out`; kLzwNoRoom when they do not hold
// the stream. *outLength is the stream's length, 0 on failure.
int32_t LzwEncodeGif(const uint8_t* pixels, int32_t count, uint8_t* out, uint32_t capacity, uint32_t* outLength,
                     uint8_t codeSpec, uint8_t format, uint32_t bitOrder);

// Expands one code stream of `srcLength` bytes into exactly `capacity` bytes
// of `dst`. kLzwMsbFirst reads TIFF strips (the width grows one code early);
// kLzwLsbFirst reads GIF image data. 0 only when exactly `capacity` bytes came
// before the end code; kLzwBadData for a different length, a full table, an
// undefined code or a source that ends before the end code; kLzwNoRoom when a
// string does not fit in the room left.
int32_t LzwDecode(const uint8_t* src, uint32_t srcLength, uint32_t capacity, uint8_t* dst, uint8_t codeSpec,
                  uint8_t format, uint32_t bitOrder);

// The TIFF reader's entry point: LzwDecode with a bit order of kLzwMsbFirst.
inline int32_t LzwDecodeTiff(const uint8_t* src, uint32_t srcLength, uint32_t capacity, uint8_t* dst,
                             uint8_t codeSpec = 0x88, uint8_t format = 1, uint32_t bitOrder = kLzwMsbFirst) {
  return LzwDecode(src, srcLength, capacity, dst, codeSpec, format, bitOrder);
}

}  // namespace lm::rasterport

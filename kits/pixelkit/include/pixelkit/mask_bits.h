// One-bit masks beside 8-bit planes: conversions each way, merging a plane
// into a mask, inverting, the outline of a mask and the dissolve fill. Bits
// run most significant first; a bit offset (only its low three bits count)
// says at which bit of a row's first byte the rectangle begins. Only the
// bits inside the rectangle change unless a routine says it writes whole
// bytes. Sizes and pointers are the caller's; nothing is reported.
#pragma once

#include <cstdint>

namespace lm::pixelkit {

// byte = 0 where the bit is set, 255 where it is clear.
void ExpandMaskBitsToBytes(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes, uint8_t* bytes,
                           int32_t bytesRowBytes, int32_t bitOffset);
// bit = 1 where the byte is below 128; whole bytes from bit 7 of each row's
// first byte, the bits after a row's last pixel cleared.
void PackBytesToMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                         int32_t bitsRowBytes);
// Where the byte is 128 or more the bit is cleared (mode below 0) or set.
void MergeBytesIntoMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                            int32_t bitsRowBytes, int32_t bitOffset, int8_t mode);
// One-bit rectangles, most significant bit first; an offset (mod 8) is the
// bit of the first byte at which the rectangle begins. Bits outside the
// destination rectangle are left alone.
void CopyMaskBits(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceBit,
                  uint8_t* destination, int32_t destinationRowBytes, int32_t destinationBit);
// Sets every bit when `value` is 0 or more, clears it when negative.
void FillMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset, int8_t value);
void InvertMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset);
// The one-pixel edge of each set region: a set pixel stays set unless its
// four neighbours are all set (pixels beyond a row's ends count as clear).
// Both masks start at bit 7; whole bytes are written, the bits after a
// row's last pixel cleared. Fewer than 3 rows or columns write nothing.
void ExtractMaskOutline(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination,
                        int32_t sourceRowBytes, int32_t destinationRowBytes);

// The dissolve noise: 128 rows of 128 bytes, repeated over the image. With
// s = |seed| the rectangle's pixel (x, y) reads tile byte
// [(yPhase + s / 128 + y) mod 128][(xPhase + s mod 128 + x) mod 128].
inline constexpr int32_t kNoiseTileSide = 128;
// The noise tile of an image's seed word, the same for every caller: a
// hash of the word and the place, each byte 0..254 so that full coverage
// always paints. The tile stays valid until a call with another word.
const uint8_t* DissolveNoiseTile(int32_t seed);
// Where the noise byte is below the coverage byte the bit is cleared
// (value below 0) or set; elsewhere it keeps its value.
void DissolveFillMaskBits(int32_t rows, int32_t columns, const uint8_t* coverage, int32_t coverageRowBytes,
                          uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, int8_t value, int32_t seed,
                          int32_t xPhase, int32_t yPhase, const uint8_t* noiseTile);

}  // namespace lm::pixelkit

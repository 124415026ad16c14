// The rest of the one-bit mask routines: merging inverted bytes, clear and
// set, thresholds, nearest-neighbour scaling into a mask, copies and merges
// under an 8-bit selector (only its top bit counts), the dissolve merges and
// copies through the noise tile, marking bytes from bits and writing a value
// under a mask; and the fixed-order table of the 22 mask operations. The
// conventions are those of mask_bits.h.
#pragma once

#include <cstdint>

namespace lm::pixelkit {

// Where the byte is below 128 the bit is cleared (mode below 0) or set.
void MergeInvertedBytesIntoMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes,
                                    uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, int8_t mode);
void ClearMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset);
void SetMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset);
// The bit is set where the byte is above threshold; others keep their value.
void SetMaskBitsAboveThreshold(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes,
                               uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, uint8_t threshold);
// bit (r, c) = byte at (rowIndex[r] - originRow, colIndex[c] - originCol) is
// 128 or more.
void ScaleBytesToMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                          int32_t bitsRowBytes, const uint32_t* rowIndex, const uint32_t* colIndex, int32_t originRow,
                          int32_t originCol, int32_t bitOffset);
// Destination pixel c = the source bit step x c after the source's first;
// each row reads one source stride below the previous.
void CopyMaskBitsWithStep(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                          int32_t srcBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                          int32_t step);
// The source bit where the selector is below 128 (at or above 128 for the
// Above member); elsewhere bit 7 of fill.
void CopyMaskBitsBelowSelector(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                               int32_t srcBitOffset, const uint8_t* selector, int32_t selectorRowBytes,
                               uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset, int32_t fill);
void CopyMaskBitsAboveSelector(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                               int32_t srcBitOffset, const uint8_t* selector, int32_t selectorRowBytes,
                               uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset, int32_t fill);
// The b bit where the selector is 128 or more, the a bit elsewhere.
void MergeMaskBitsBySelector(int32_t rows, int32_t columns, const uint8_t* aBits, int32_t aRowBytes, int32_t aBitOffset,
                             const uint8_t* selector, int32_t selectorRowBytes, const uint8_t* bBits, int32_t bRowBytes,
                             int32_t bBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset);
// Through the noise tile (see DissolveFillMaskBits): the b bit where the
// noise byte is below the coverage byte, the a bit elsewhere.
void DissolveMergeMaskBits(int32_t rows, int32_t columns, const uint8_t* aBits, int32_t aRowBytes, int32_t aBitOffset,
                           const uint8_t* coverage, int32_t coverageRowBytes, const uint8_t* bBits, int32_t bRowBytes,
                           int32_t bBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                           int32_t seed, int32_t xPhase, int32_t yPhase, const uint8_t* noiseTile);
// Where the noise byte is below the coverage byte (the constant opacity) the
// bit is cleared (value below 0) or set; elsewhere the source bit.
void DissolveCopyMaskBits(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                          int32_t srcBitOffset, const uint8_t* coverage, int32_t coverageRowBytes, uint8_t* dstBits,
                          int32_t dstRowBytes, int32_t dstBitOffset, int8_t value, int32_t seed, int32_t xPhase,
                          int32_t yPhase, const uint8_t* noiseTile);
void DissolveCopyMaskBitsOpacity(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                                 int32_t srcBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                                 int8_t value, uint8_t opacity, int32_t seed, int32_t xPhase, int32_t yPhase,
                                 const uint8_t* noiseTile);
// byte = 255 where the bit is set (bit 7 of polarity set) or clear.
void MarkBytesFromMaskBits(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset,
                           uint8_t* bytes, int32_t bytesRowBytes, int32_t polarity);
// byte = value where the bit is set; bytes are byteStep apart in a row.
void WriteValueUnderMaskBits(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes,
                             int32_t bitOffset, uint8_t* bytes, int32_t bytesRowBytes, int32_t byteStep, uint8_t value);

// The 22 mask operations in the order of the host's bitmap operations
// suite, from ExpandMaskBitsToBytes (0) to WriteValueUnderMaskBits (21).
using BitmapOpProc = void (*)();
inline constexpr int32_t kBitmapOpCount = 22;
void SetupBitmapOps(BitmapOpProc* table);

}  // namespace lm::pixelkit

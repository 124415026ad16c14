// Row copies, lookups, one-bit mask copies and fills and line shrinking
// that the filters and the paint tools share: rows and columns first, then
// each plane with its row stride (and step).
#pragma once

#include <cstdint>

namespace lm::pixelkit {

// One byte a pixel, every `step`-th byte of a row; the host's accelerated
// copy is offered the job first. Copying a row onto the rows after it in
// one buffer repeats it down the buffer.
void CopyPixelRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep);
// destination = table[source]; the two may be the same bytes.
void MapBytesThroughTable(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, const uint8_t* table);
// One-bit rectangles, most significant bit first; an offset (mod 8) is the
// bit of the first byte at which the rectangle begins. Bits outside the
// destination rectangle are left alone.
void CopyMaskBits(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceBit,
                  uint8_t* destination, int32_t destinationRowBytes, int32_t destinationBit);
// Sets every bit when `value` is 0 or more, clears it when negative.
void FillMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset, int8_t value);
// Resamples a line of inCount samples (srcStep bytes apart) to outCount
// samples (dstStep bytes apart) by exact area averaging: each input carries
// the weight outCount, each output collects inCount (an input straddling two
// outputs splits its weight) and is its weighted sum / inCount, truncated.
// outCount must lie in 1..inCount, else nothing is written; the line may be
// shrunk in place, since no output overtakes the inputs it still needs.
void ShrinkRowByAveraging(int32_t inCount, const uint8_t* src, int32_t srcStep, int32_t outCount, uint8_t* dst,
                          int32_t dstStep);

}  // namespace lm::pixelkit

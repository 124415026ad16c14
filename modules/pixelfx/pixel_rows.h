// Row copies, lookups and one-bit mask copies and fills the filters share:
// rows and columns first, then each plane with its row stride (and step).
#pragma once

#include <cstdint>

namespace lm::pixelfx {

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

}  // namespace lm::pixelfx

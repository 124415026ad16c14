#include "pixelkit/pixel_rows.h"

#include <algorithm>
#include <cstring>

#include "bit_access.h"
#include "sdk/services/accelerator_service.h"
#include "shell/module_globals.h"

namespace lm::pixelkit {

using detail::BitAt;
using detail::SetBit;

void CopyPixelRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceStep,
                   uint8_t* destination, int32_t destinationRowBytes, int32_t destinationStep) {
  if (ModuleHostGlobals->useHostAccelerator != 0 &&
      Services().accelerator->CopyPixelRows(rows, columns, source, sourceRowBytes, sourceStep, destination,
                                            destinationRowBytes, destinationStep) != 0) {
    return;
  }
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * sourceRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    if (sourceStep == 1 && destinationStep == 1) {
      std::memmove(out, in, size_t(columns));
      continue;
    }
    for (int32_t column = 0; column < columns; ++column) out[column * destinationStep] = in[column * sourceStep];
  }
}

void MapBytesThroughTable(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                          uint8_t* destination, int32_t destinationRowBytes, const uint8_t* table) {
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * sourceRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) out[column] = table[in[column]];
  }
}

void CopyMaskBits(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceBit,
                  uint8_t* destination, int32_t destinationRowBytes, int32_t destinationBit) {
  sourceBit &= 7;
  destinationBit &= 7;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + row * sourceRowBytes;
    uint8_t* out = destination + row * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) {
      SetBit(out, destinationBit + column, BitAt(in, sourceBit + column));
    }
  }
}

void FillMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset, int8_t value) {
  bitOffset &= 7;
  for (int32_t row = 0; row < rows; ++row) {
    uint8_t* out = bits + row * rowBytes;
    for (int32_t column = 0; column < columns; ++column) SetBit(out, bitOffset + column, value >= 0);
  }
}

void ShrinkRowByAveraging(int32_t inCount, const uint8_t* src, int32_t srcStep, int32_t outCount, uint8_t* dst,
                          int32_t dstStep) {
  if (outCount <= 0 || outCount > inCount || src == nullptr || dst == nullptr) return;
  uint64_t sum = 0;
  int64_t collected = 0;  // weight gathered by the output being built
  int32_t out = 0;
  for (int32_t in = 0; in < inCount; ++in) {
    // Read before the output at the same place may be written.
    const uint32_t value = src[intptr_t(in) * srcStep];
    int64_t weight = outCount;
    while (weight > 0) {
      const int64_t take = std::min<int64_t>(weight, inCount - collected);
      sum += uint64_t(take) * value;
      collected += take;
      weight -= take;
      if (collected == inCount) {
        dst[intptr_t(out++) * dstStep] = uint8_t(sum / uint64_t(inCount));
        sum = 0;
        collected = 0;
      }
    }
  }
}

}  // namespace lm::pixelkit

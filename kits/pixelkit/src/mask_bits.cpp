#include "pixelkit/mask_bits.h"

#include "bit_access.h"
#include "noise_tile.h"

namespace lm::pixelkit {

using detail::BitAt;
using detail::SetBit;

namespace {

// The bits after a row's last pixel in its last byte, cleared.
void ClearTail(uint8_t* row, int32_t columns) {
  if (columns % 8 != 0) row[columns / 8] = uint8_t(row[columns / 8] & (0xFF00u >> (columns % 8)));
}

}  // namespace

void ExpandMaskBitsToBytes(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes, uint8_t* bytes,
                           int32_t bytesRowBytes, int32_t bitOffset) {
  bitOffset &= 7;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = bits + intptr_t(r) * bitsRowBytes;
    uint8_t* out = bytes + intptr_t(r) * bytesRowBytes;
    for (int32_t c = 0; c < columns; ++c) out[c] = BitAt(in, bitOffset + c) ? 0 : 255;
  }
}

void PackBytesToMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                         int32_t bitsRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = bytes + intptr_t(r) * bytesRowBytes;
    uint8_t* out = bits + intptr_t(r) * bitsRowBytes;
    for (int32_t k = 0; k < (columns + 7) / 8; ++k) {
      uint8_t packed = 0;
      for (int32_t b = 0; b < 8 && k * 8 + b < columns; ++b) {
        if (in[k * 8 + b] < 128) packed = uint8_t(packed | (0x80 >> b));
      }
      out[k] = packed;
    }
  }
}

void MergeBytesIntoMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                            int32_t bitsRowBytes, int32_t bitOffset, int8_t mode) {
  detail::SetBitsWhereBytes(rows, columns, bytes, bytesRowBytes, bits, bitsRowBytes, bitOffset, mode >= 0,
                            [](uint8_t v) { return v >= 128; });
}

void CopyMaskBits(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, int32_t sourceBit,
                  uint8_t* destination, int32_t destinationRowBytes, int32_t destinationBit) {
  sourceBit &= 7;
  destinationBit &= 7;
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + intptr_t(row) * sourceRowBytes;
    uint8_t* out = destination + intptr_t(row) * destinationRowBytes;
    for (int32_t column = 0; column < columns; ++column) {
      SetBit(out, destinationBit + column, BitAt(in, sourceBit + column));
    }
  }
}

void FillMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset, int8_t value) {
  bitOffset &= 7;
  for (int32_t row = 0; row < rows; ++row) {
    uint8_t* out = bits + intptr_t(row) * rowBytes;
    for (int32_t column = 0; column < columns; ++column) SetBit(out, bitOffset + column, value >= 0);
  }
}

void InvertMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset) {
  bitOffset &= 7;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = bits + intptr_t(r) * rowBytes;
    for (int32_t c = 0; c < columns; ++c) SetBit(row, bitOffset + c, !BitAt(row, bitOffset + c));
  }
}

void ExtractMaskOutline(int32_t rows, int32_t columns, const uint8_t* source, uint8_t* destination,
                        int32_t sourceRowBytes, int32_t destinationRowBytes) {
  if (rows < 3 || columns < 3) return;
  const int32_t bytes = (columns + 7) / 8;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = source + intptr_t(r) * sourceRowBytes;
    uint8_t* out = destination + intptr_t(r) * destinationRowBytes;
    if (r == 0 || r == rows - 1) {
      for (int32_t k = 0; k < bytes; ++k) out[k] = in[k];
      ClearTail(out, columns);
      continue;
    }
    const uint8_t* above = in - sourceRowBytes;
    const uint8_t* below = in + sourceRowBytes;
    for (int32_t k = 0; k < bytes; ++k) out[k] = 0;
    for (int32_t c = 0; c < columns; ++c) {
      if (!BitAt(in, c)) continue;
      const bool inner =
          c > 0 && c < columns - 1 && BitAt(in, c - 1) && BitAt(in, c + 1) && BitAt(above, c) && BitAt(below, c);
      if (!inner) SetBit(out, c, true);
    }
  }
}

void DissolveFillMaskBits(int32_t rows, int32_t columns, const uint8_t* coverage, int32_t coverageRowBytes,
                          uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, int8_t value, int32_t seed,
                          int32_t xPhase, int32_t yPhase, const uint8_t* noiseTile) {
  bitOffset &= 7;
  const detail::NoisePlace place(noiseTile, seed, xPhase, yPhase);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* cover = coverage + intptr_t(r) * coverageRowBytes;
    const uint8_t* noise = place.Row(r);
    uint8_t* out = bits + intptr_t(r) * bitsRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (place.At(noise, c) < cover[c]) SetBit(out, bitOffset + c, value >= 0);
    }
  }
}

}  // namespace lm::pixelkit

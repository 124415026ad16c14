#include "pixelkit/mask_selectors.h"

#include "bit_access.h"
#include "noise_tile.h"
#include "pixelkit/mask_bits.h"

namespace lm::pixelkit {

using detail::BitAt;
using detail::SetBit;

namespace {

// Calls pick(row, column) -> bit for every pixel of a destination
// rectangle at its bit offset.
template <typename Pick>
void WriteEachBit(int32_t rows, int32_t columns, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                  Pick pick) {
  dstBitOffset &= 7;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* out = dstBits + intptr_t(r) * dstRowBytes;
    for (int32_t c = 0; c < columns; ++c) SetBit(out, dstBitOffset + c, pick(r, c));
  }
}

// A bit of a mask rectangle, by row and column.
struct MaskAt {
  const uint8_t* bits;
  int32_t rowBytes;
  int32_t offset;
  bool operator()(int32_t r, int32_t c) const { return BitAt(bits + intptr_t(r) * rowBytes, (offset & 7) + c); }
};

// A byte of a plane, by row and column.
struct ByteAt {
  const uint8_t* bytes;
  int32_t rowBytes;
  uint8_t operator()(int32_t r, int32_t c) const { return bytes[intptr_t(r) * rowBytes + c]; }
};

}  // namespace

void MergeInvertedBytesIntoMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes,
                                    uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, int8_t mode) {
  detail::SetBitsWhereBytes(rows, columns, bytes, bytesRowBytes, bits, bitsRowBytes, bitOffset, mode >= 0,
                            [](uint8_t v) { return v < 128; });
}

void ClearMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset) {
  FillMaskBits(rows, columns, bits, rowBytes, bitOffset, -1);
}

void SetMaskBits(int32_t rows, int32_t columns, uint8_t* bits, int32_t rowBytes, int32_t bitOffset) {
  FillMaskBits(rows, columns, bits, rowBytes, bitOffset, 0);
}

void SetMaskBitsAboveThreshold(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes,
                               uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset, uint8_t threshold) {
  detail::SetBitsWhereBytes(rows, columns, bytes, bytesRowBytes, bits, bitsRowBytes, bitOffset, true,
                            [threshold](uint8_t v) { return v > threshold; });
}

void ScaleBytesToMaskBits(int32_t rows, int32_t columns, const uint8_t* bytes, int32_t bytesRowBytes, uint8_t* bits,
                          int32_t bitsRowBytes, const uint32_t* rowIndex, const uint32_t* colIndex, int32_t originRow,
                          int32_t originCol, int32_t bitOffset) {
  WriteEachBit(rows, columns, bits, bitsRowBytes, bitOffset, [&](int32_t r, int32_t c) {
    const int64_t y = int64_t(rowIndex[r]) - originRow, x = int64_t(colIndex[c]) - originCol;
    return bytes[y * bytesRowBytes + x] >= 128;
  });
}

void CopyMaskBitsWithStep(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                          int32_t srcBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                          int32_t step) {
  const MaskAt src{srcBits, srcRowBytes, srcBitOffset};
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return src(r, step * c); });
}

void CopyMaskBitsBelowSelector(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                               int32_t srcBitOffset, const uint8_t* selector, int32_t selectorRowBytes,
                               uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset, int32_t fill) {
  const MaskAt src{srcBits, srcRowBytes, srcBitOffset};
  const ByteAt select{selector, selectorRowBytes};
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return select(r, c) < 128 ? src(r, c) : (fill & 0x80) != 0; });
}

void CopyMaskBitsAboveSelector(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                               int32_t srcBitOffset, const uint8_t* selector, int32_t selectorRowBytes,
                               uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset, int32_t fill) {
  const MaskAt src{srcBits, srcRowBytes, srcBitOffset};
  const ByteAt select{selector, selectorRowBytes};
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return select(r, c) >= 128 ? src(r, c) : (fill & 0x80) != 0; });
}

void MergeMaskBitsBySelector(int32_t rows, int32_t columns, const uint8_t* aBits, int32_t aRowBytes, int32_t aBitOffset,
                             const uint8_t* selector, int32_t selectorRowBytes, const uint8_t* bBits, int32_t bRowBytes,
                             int32_t bBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset) {
  const MaskAt a{aBits, aRowBytes, aBitOffset}, b{bBits, bRowBytes, bBitOffset};
  const ByteAt select{selector, selectorRowBytes};
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return select(r, c) >= 128 ? b(r, c) : a(r, c); });
}

void DissolveMergeMaskBits(int32_t rows, int32_t columns, const uint8_t* aBits, int32_t aRowBytes, int32_t aBitOffset,
                           const uint8_t* coverage, int32_t coverageRowBytes, const uint8_t* bBits, int32_t bRowBytes,
                           int32_t bBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                           int32_t seed, int32_t xPhase, int32_t yPhase, const uint8_t* noiseTile) {
  const MaskAt a{aBits, aRowBytes, aBitOffset}, b{bBits, bRowBytes, bBitOffset};
  const ByteAt cover{coverage, coverageRowBytes};
  const detail::NoisePlace place(noiseTile, seed, xPhase, yPhase);
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return place.At(place.Row(r), c) < cover(r, c) ? b(r, c) : a(r, c); });
}

void DissolveCopyMaskBits(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                          int32_t srcBitOffset, const uint8_t* coverage, int32_t coverageRowBytes, uint8_t* dstBits,
                          int32_t dstRowBytes, int32_t dstBitOffset, int8_t value, int32_t seed, int32_t xPhase,
                          int32_t yPhase, const uint8_t* noiseTile) {
  const MaskAt src{srcBits, srcRowBytes, srcBitOffset};
  const ByteAt cover{coverage, coverageRowBytes};
  const detail::NoisePlace place(noiseTile, seed, xPhase, yPhase);
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return place.At(place.Row(r), c) < cover(r, c) ? value >= 0 : src(r, c); });
}

void DissolveCopyMaskBitsOpacity(int32_t rows, int32_t columns, const uint8_t* srcBits, int32_t srcRowBytes,
                                 int32_t srcBitOffset, uint8_t* dstBits, int32_t dstRowBytes, int32_t dstBitOffset,
                                 int8_t value, uint8_t opacity, int32_t seed, int32_t xPhase, int32_t yPhase,
                                 const uint8_t* noiseTile) {
  const MaskAt src{srcBits, srcRowBytes, srcBitOffset};
  const detail::NoisePlace place(noiseTile, seed, xPhase, yPhase);
  WriteEachBit(rows, columns, dstBits, dstRowBytes, dstBitOffset,
               [&](int32_t r, int32_t c) { return place.At(place.Row(r), c) < opacity ? value >= 0 : src(r, c); });
}

void MarkBytesFromMaskBits(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes, int32_t bitOffset,
                           uint8_t* bytes, int32_t bytesRowBytes, int32_t polarity) {
  const MaskAt mask{bits, bitsRowBytes, bitOffset};
  const bool marked = (polarity & 0x80) != 0;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* out = bytes + intptr_t(r) * bytesRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (mask(r, c) == marked) out[c] = 255;
    }
  }
}

void WriteValueUnderMaskBits(int32_t rows, int32_t columns, const uint8_t* bits, int32_t bitsRowBytes,
                             int32_t bitOffset, uint8_t* bytes, int32_t bytesRowBytes, int32_t byteStep,
                             uint8_t value) {
  const MaskAt mask{bits, bitsRowBytes, bitOffset};
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* out = bytes + intptr_t(r) * bytesRowBytes;
    for (int32_t c = 0; c < columns; ++c) {
      if (mask(r, c)) out[intptr_t(c) * byteStep] = value;
    }
  }
}

void SetupBitmapOps(BitmapOpProc* table) {
  const BitmapOpProc ops[kBitmapOpCount] = {
      reinterpret_cast<BitmapOpProc>(&ExpandMaskBitsToBytes),
      reinterpret_cast<BitmapOpProc>(&PackBytesToMaskBits),
      reinterpret_cast<BitmapOpProc>(&MergeBytesIntoMaskBits),
      reinterpret_cast<BitmapOpProc>(&MergeInvertedBytesIntoMaskBits),
      reinterpret_cast<BitmapOpProc>(&ClearMaskBits),
      reinterpret_cast<BitmapOpProc>(&SetMaskBits),
      reinterpret_cast<BitmapOpProc>(&ExtractMaskOutline),
      reinterpret_cast<BitmapOpProc>(&SetMaskBitsAboveThreshold),
      reinterpret_cast<BitmapOpProc>(&ScaleBytesToMaskBits),
      reinterpret_cast<BitmapOpProc>(&CopyMaskBitsBelowSelector),
      reinterpret_cast<BitmapOpProc>(&CopyMaskBitsAboveSelector),
      reinterpret_cast<BitmapOpProc>(&FillMaskBits),
      reinterpret_cast<BitmapOpProc>(&CopyMaskBits),
      reinterpret_cast<BitmapOpProc>(&MergeMaskBitsBySelector),
      reinterpret_cast<BitmapOpProc>(&InvertMaskBits),
      reinterpret_cast<BitmapOpProc>(&CopyMaskBitsWithStep),
      reinterpret_cast<BitmapOpProc>(&DissolveMergeMaskBits),
      reinterpret_cast<BitmapOpProc>(&DissolveFillMaskBits),
      reinterpret_cast<BitmapOpProc>(&DissolveCopyMaskBits),
      reinterpret_cast<BitmapOpProc>(&DissolveCopyMaskBitsOpacity),
      reinterpret_cast<BitmapOpProc>(&MarkBytesFromMaskBits),
      reinterpret_cast<BitmapOpProc>(&WriteValueUnderMaskBits),
  };
  for (int32_t i = 0; i < kBitmapOpCount; ++i) table[i] = ops[i];
}

}  // namespace lm::pixelkit

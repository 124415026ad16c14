// The one-bit wrap mask as the module reads and changes it: one pixel per
// point, bit 1 covered (text may not go there), rows from the top, the most
// significant bit of a row's first byte its leftmost pixel, an even number of
// bytes a row with padding bits after the last pixel. These operations work
// on the bits alone; the host makes the mask and paints objects into it.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::flowwrap {

struct WrapBitmap {
  uint8_t* base = nullptr;
  int16_t rowBytes = 0;
  Rect16 bounds{};

  int32_t rows() const { return int32_t(bounds.bottom) - bounds.top; }
  int32_t width() const { return int32_t(bounds.right) - bounds.left; }
  uint8_t* row(int32_t y) const { return base + intptr_t(y) * rowBytes; }
  bool Pixel(int32_t y, int32_t x) const { return (row(y)[x >> 3] & (0x80 >> (x & 7))) != 0; }
  void SetPixel(int32_t y, int32_t x, bool on) const {
    uint8_t& byte = row(y)[x >> 3];
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
  }
  uint64_t byteSize() const { return uint64_t(rowBytes) * uint64_t(rows() > 0 ? rows() : 0); }
};

// Grows (a positive stand-off) or trims (a negative one) what `source` covers
// into `destination` along the columns: towards the top or the bottom. Only
// the low 8 bits of the stand-off's magnitude count. 0, or -1 without memory
// for the counters.
int32_t SpreadRows(const WrapBitmap& source, const WrapBitmap& destination, int32_t standoff, bool towardsTop);
// The same along the rows: towards the left or the right.
int32_t SpreadColumns(const WrapBitmap& source, const WrapBitmap& destination, int32_t standoff, bool towardsLeft);

// Free becomes covered and covered free, for every pixel of the mask.
void InvertWrapMask(const WrapBitmap& mask);
// `turned` (bounds: the mask's turned a quarter, top = left, left = top ...)
// receives the mask turned a quarter to the left: its right column becomes
// the first row and its top row the first column, so that the columns of a
// vertical text, which follow each other leftwards from the frame's right
// edge, run along its rows from the first.
void TurnWrapMask(const WrapBitmap& mask, const WrapBitmap& turned);
// Whether any pixel is covered.
bool WrapMaskCovers(const WrapBitmap& mask);

}  // namespace lm::flowwrap

// Small rectangle, point, text and checkerboard helpers that palettes and
// previews share.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::palettekit {

// A rectangle of four 32-bit values in the order top, left, bottom, right.
struct Rect32Tlbr {
  int32_t top, left, bottom, right;
  friend bool operator==(const Rect32Tlbr&, const Rect32Tlbr&) = default;
};

// A window rectangle: left, top, right, bottom.
struct WinRect {
  int32_t left, top, right, bottom;
  friend bool operator==(const WinRect&, const WinRect&) = default;
};

// The top-left corner moves to (left, top); width and height stay.
Rect16 MoveRect16To(Rect16 rect, int16_t left, int16_t top);
Rect32Tlbr MoveRectTo(Rect32Tlbr rect, int32_t left, int32_t top);
Rect16 OffsetRect16(Rect16 rect, int16_t dh, int16_t dv);
Rect16 SetRect16Width(Rect16 rect, int16_t width);
Rect16 SetRect16Height(Rect16 rect, int16_t height);
inline int16_t Rect16Width(const Rect16& rect) { return int16_t(rect.right - rect.left); }
inline int16_t Rect16Height(const Rect16& rect) { return int16_t(rect.bottom - rect.top); }
// Top and left stay; width and height are scaled by the 16.16 factors.
Rect32Tlbr ScaleRectSize(Rect32Tlbr rect, Fixed sx, Fixed sy);
// The window rectangle from corner A to corner B.
WinRect MakeRectFromPoints(Point16 a, Point16 b);
// A <= P <= B on both axes, edges included.
bool PointInRect16(Point16 a, Point16 b, Point16 p);

// True when `pattern` occurs in `text`, comparing letters upper-cased (the
// pattern's own case is kept when `keepPatternCase`); with `wholeOnly` the
// lengths must be equal. An empty pattern is never found.
bool FindTextInText(const char* pattern, const char* text, bool keepPatternCase, bool wholeOnly);

// Fills the pixels of the rectangle whose mask byte is 0 with 8-pixel
// squares: colour B where (x / 8 + y / 8) is even, colour A where it is odd.
void FillCheckerboard(Rect32Tlbr rect, uint8_t* destination, const uint8_t* mask, int32_t rowBytes, uint8_t colourA,
                      uint8_t colourB);

}  // namespace lm::palettekit

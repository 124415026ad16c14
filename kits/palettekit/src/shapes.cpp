#include "palettekit/shapes.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "palettekit/checkerboard.h"

namespace lm::palettekit {

Rect16 MoveRect16To(Rect16 rect, int16_t left, int16_t top) {
  const int16_t width = Rect16Width(rect), height = Rect16Height(rect);
  return {top, left, int16_t(top + height), int16_t(left + width)};
}

Rect32Tlbr MoveRectTo(Rect32Tlbr rect, int32_t left, int32_t top) {
  return {top, left, top + (rect.bottom - rect.top), left + (rect.right - rect.left)};
}

Rect16 OffsetRect16(Rect16 rect, int16_t dh, int16_t dv) {
  return {int16_t(rect.top + dv), int16_t(rect.left + dh), int16_t(rect.bottom + dv), int16_t(rect.right + dh)};
}

Rect16 SetRect16Width(Rect16 rect, int16_t width) {
  rect.right = int16_t(rect.left + width);
  return rect;
}

Rect16 SetRect16Height(Rect16 rect, int16_t height) {
  rect.bottom = int16_t(rect.top + height);
  return rect;
}

Rect32Tlbr ScaleRectSize(Rect32Tlbr rect, Fixed sx, Fixed sy) {
  const auto mul = [](int32_t value, Fixed factor) { return int32_t((int64_t(value) * factor) >> 16); };
  rect.right = rect.left + mul(rect.right - rect.left, sx);
  rect.bottom = rect.top + mul(rect.bottom - rect.top, sy);
  return rect;
}

WinRect MakeRectFromPoints(Point16 a, Point16 b) { return {a.h, a.v, b.h, b.v}; }

bool PointInRect16(Point16 a, Point16 b, Point16 p) { return a.h <= p.h && p.h <= b.h && a.v <= p.v && p.v <= b.v; }

bool FindTextInText(const char* pattern, const char* text, bool keepPatternCase, bool wholeOnly) {
  if (pattern == nullptr || text == nullptr) return false;
  const size_t patternLength = std::strlen(pattern), textLength = std::strlen(text);
  if (patternLength == 0 || patternLength > textLength) return false;
  if (wholeOnly && patternLength != textLength) return false;
  const auto upper = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
  for (size_t start = 0; start + patternLength <= textLength; ++start) {
    size_t i = 0;
    while (i < patternLength && upper(text[start + i]) == (keepPatternCase ? pattern[i] : upper(pattern[i]))) ++i;
    if (i == patternLength) return true;
  }
  return false;
}

void FillCheckerboard(Rect32Tlbr rect, uint8_t* destination, const uint8_t* mask, int32_t rowBytes, uint8_t colourA,
                      uint8_t colourB) {
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    uint8_t* row = destination + std::ptrdiff_t(y - rect.top) * rowBytes;
    const uint8_t* maskRow = mask + std::ptrdiff_t(y - rect.top) * rowBytes;
    for (int32_t x = rect.left; x < rect.right; ++x) {
      const int32_t i = x - rect.left;
      if (maskRow[i] != 0) continue;
      row[i] = CheckerLevel(x, y, colourB, colourA);
    }
  }
}

}  // namespace lm::palettekit

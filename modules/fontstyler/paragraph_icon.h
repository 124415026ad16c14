// The picture of the Type dialog's paragraph-level tabs (Indent, Hyphens,
// Spacing): a small paragraph sign in the upper right corner, on the key
// colour the tab leaves out.
#pragma once

#include <cstdint>
#include <iterator>

#include "sdk/resource_bitmap.h"

namespace lm::fontstyler {

inline constexpr int32_t kParagraphIcon = 900;
inline constexpr int32_t kParagraphIconSize = 16;
inline constexpr uint32_t kIconKey = 0xFF00FF;

// The sign: a filled bowl left of two stems, its top left at (9, 1).
inline constexpr int32_t kSignLeft = 9;
inline constexpr int32_t kSignTop = 1;
inline constexpr const char* kSignRows[] = {".#####", "####.#", "####.#", ".###.#", "...#.#",
                                            "...#.#", "...#.#", "...#.#", "...#.#"};

constexpr bool InParagraphSign(int32_t x, int32_t y) {
  const int32_t row = y - kSignTop;
  const int32_t column = x - kSignLeft;
  if (row < 0 || row >= int32_t(std::size(kSignRows)) || column < 0 || column >= 6) return false;
  return kSignRows[row][column] == '#';
}

constexpr auto MakeParagraphIcon() {
  return MakeResourceBitmap<kParagraphIconSize, kParagraphIconSize>(
      [](int32_t x, int32_t y) { return InParagraphSign(x, y) ? 0x000000u : kIconKey; });
}

}  // namespace lm::fontstyler

// The pictures of the tab kind menu (bitmap 2330): five 16 x 16 markers side
// by side, Left, Center, Right, Decimal and Comma, each a stem with its foot
// drawn as the ruler draws its tab stops, on the key colour the menu leaves out.
#pragma once

#include <cstdint>

#include "sdk/resource_bitmap.h"

namespace lm::fontstyler {

inline constexpr int32_t kTabKindPictures = 2330;
inline constexpr int32_t kTabKindPictureSize = 16;
inline constexpr int32_t kTabKindCount = 5;
inline constexpr uint32_t kTabKindKey = 0xFF00FF;
inline constexpr int32_t kTabKindStem = 7;     // the stem's column in each picture
inline constexpr int32_t kTabKindFoot = 13;    // the foot's row
inline constexpr int32_t kTabKindStemTop = 3;  // the stem runs from here to the foot

// Whether the marker of `kind` (0 Left ... 4 Comma) covers (x, y) of its picture.
constexpr bool InTabKindMarker(int32_t kind, int32_t x, int32_t y) {
  if (x == kTabKindStem && y >= kTabKindStemTop && y <= kTabKindFoot) return true;
  if (y == kTabKindFoot) {
    switch (kind) {
      case 0: return x > kTabKindStem && x <= kTabKindStem + 5;
      case 2: return x < kTabKindStem && x >= kTabKindStem - 4;
      default: return x >= kTabKindStem - 3 && x <= kTabKindStem + 3;
    }
  }
  const bool dot = x == kTabKindStem + 2 && y == kTabKindFoot - 4;
  if (kind == 3) return dot;
  if (kind == 4)
    return dot || (x == kTabKindStem + 2 && y == kTabKindFoot - 3) || (x == kTabKindStem + 1 && y == kTabKindFoot - 2);
  return false;
}

constexpr auto MakeTabKindPictures() {
  return MakeResourceBitmap<kTabKindPictureSize * kTabKindCount, kTabKindPictureSize>([](int32_t x, int32_t y) {
    return InTabKindMarker(x / kTabKindPictureSize, x % kTabKindPictureSize, y) ? 0x000000u : kTabKindKey;
  });
}

}  // namespace lm::fontstyler

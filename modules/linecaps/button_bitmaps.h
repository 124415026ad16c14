// The faces of the panel's Center and Flip buttons, kept as the module's
// bitmap resources: 117 the button at rest, 118 held down.
#pragma once

#include <cstdint>

#include "sdk/resource_bitmap.h"

namespace lm::linecaps {

inline constexpr int32_t kButtonUpBitmap = 117;
inline constexpr int32_t kButtonDownBitmap = 118;
inline constexpr int32_t kButtonFaceSize = 12;

using ButtonBitmap = ResourceBitmap<kButtonFaceSize, kButtonFaceSize>;

// The face's grey at (x, y), y from the top: a raised face lit from the
// top left; held down, the edges swap and the face darkens.
constexpr uint8_t ButtonFaceGrey(int32_t x, int32_t y, bool down) {
  constexpr int32_t last = kButtonFaceSize - 1;
  if (x == last || y == last) return down ? 255 : 0;
  if (x == 0 || y == 0) return down ? 0 : 255;
  if (x == last - 1 || y == last - 1) return down ? 223 : 128;
  return down ? 160 : 192;
}

constexpr ButtonBitmap MakeButtonBitmap(bool down) {
  return MakeResourceBitmap<kButtonFaceSize, kButtonFaceSize>(
      [down](int32_t x, int32_t y) { return uint32_t(ButtonFaceGrey(x, y, down)) * 0x010101u; });
}

}  // namespace lm::linecaps

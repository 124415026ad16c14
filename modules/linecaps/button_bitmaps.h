// The faces of the panel's Center and Flip buttons, kept as the module's
// bitmap resources: 117 the button at rest, 118 held down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lm::linecaps {

inline constexpr int32_t kButtonUpBitmap = 117;
inline constexpr int32_t kButtonDownBitmap = 118;
inline constexpr int32_t kButtonFaceSize = 12;

// A device-independent bitmap: its 40-byte header, then bottom-up rows of
// 24-bit pixels padded to whole words.
inline constexpr size_t kButtonRowBytes = (kButtonFaceSize * 3 + 3) / 4 * 4;
inline constexpr size_t kButtonBitmapBytes = 40 + kButtonRowBytes * kButtonFaceSize;
using ButtonBitmap = std::array<uint8_t, kButtonBitmapBytes>;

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
  ButtonBitmap out{};
  auto put = [&out](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
  };
  put(0, 40, 4);  // the header's size
  put(4, kButtonFaceSize, 4);
  put(8, kButtonFaceSize, 4);  // positive: rows bottom-up
  put(12, 1, 2);               // planes
  put(14, 24, 2);              // bits a pixel
  put(20, uint32_t(kButtonRowBytes * kButtonFaceSize), 4);
  for (int32_t row = 0; row < kButtonFaceSize; ++row) {
    const size_t line = 40 + size_t(kButtonFaceSize - 1 - row) * kButtonRowBytes;
    for (int32_t x = 0; x < kButtonFaceSize; ++x) {
      for (size_t c = 0; c < 3; ++c) out[line + size_t(x) * 3 + c] = ButtonFaceGrey(x, row, down);
    }
  }
  return out;
}

}  // namespace lm::linecaps

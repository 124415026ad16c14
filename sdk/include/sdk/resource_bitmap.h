// A bitmap resource a module builds at compile time: a device-independent
// bitmap of its 40-byte header, then bottom-up rows of 24-bit pixels padded
// to whole words, as LoadBitmapA and the host's bitmap drawing read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lm {

inline constexpr size_t kResourceBitmapHeader = 40;

constexpr size_t ResourceBitmapRowBytes(int32_t width) { return (size_t(width) * 3 + 3) / 4 * 4; }

template <int32_t Width, int32_t Height>
using ResourceBitmap = std::array<uint8_t, kResourceBitmapHeader + ResourceBitmapRowBytes(Width) * Height>;

// `pixel`(x, y), y from the top, gives each pixel as 0xRRGGBB.
template <int32_t Width, int32_t Height, typename Pixel>
constexpr ResourceBitmap<Width, Height> MakeResourceBitmap(Pixel pixel) {
  ResourceBitmap<Width, Height> out{};
  auto put = [&out](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
  };
  constexpr size_t row = ResourceBitmapRowBytes(Width);
  put(0, uint32_t(kResourceBitmapHeader), 4);
  put(4, uint32_t(Width), 4);
  put(8, uint32_t(Height), 4);  // positive: rows bottom-up
  put(12, 1, 2);                // planes
  put(14, 24, 2);               // bits a pixel
  put(20, uint32_t(row * Height), 4);
  for (int32_t y = 0; y < Height; ++y) {
    const size_t line = kResourceBitmapHeader + size_t(Height - 1 - y) * row;
    for (int32_t x = 0; x < Width; ++x) {
      const uint32_t rgb = pixel(x, y);
      out[line + size_t(x) * 3] = uint8_t(rgb);            // blue
      out[line + size_t(x) * 3 + 1] = uint8_t(rgb >> 8);   // green
      out[line + size_t(x) * 3 + 2] = uint8_t(rgb >> 16);  // red
    }
  }
  return out;
}

}  // namespace lm

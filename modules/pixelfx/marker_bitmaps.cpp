#include "marker_bitmaps.h"

#include <algorithm>

namespace lm::pixelfx {
namespace {

constexpr int32_t kWidth = 5, kHeight = 18;
enum Colour : uint8_t { kBlack = 0, kWhite = 1, kMidGray = 2, kLightGray = 3 };
constexpr uint8_t kPalette[4][3] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};

uint8_t PixelOf(int32_t x, int32_t y, uint8_t fill) {
  if (y == 0) return x == 2 ? kBlack : kLightGray;
  if (y == 1) return x == 0 || x == 4 ? kLightGray : kBlack;
  if (y == kHeight - 1 || x == 0 || x == 4) return kBlack;
  return fill;
}

// A 4-bit bitmap resource (header, 16-colour palette, bottom-up rows padded
// to 32 bits) of the palette's colours and the colour index of each pixel.
template <typename PixelFn>
std::vector<uint8_t> FourBitBitmap(int32_t width, int32_t height, const uint8_t (*palette)[3], int32_t colours,
                                   PixelFn pixel) {
  const int32_t rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
  std::vector<uint8_t> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  u32(40);
  u32(uint32_t(width));
  u32(uint32_t(height));  // bottom-up rows
  u16(1);
  u16(4);
  u32(0);
  u32(uint32_t(rowBytes * height));
  u32(0);
  u32(0);
  u32(16);
  u32(0);
  for (int32_t i = 0; i < 16; ++i) {
    const uint8_t* c = palette[i < colours ? i : 0];
    bytes.insert(bytes.end(), {c[2], c[1], c[0], 0});
  }
  std::vector<uint8_t> line(static_cast<size_t>(rowBytes));
  for (int32_t row = height - 1; row >= 0; --row) {
    std::fill(line.begin(), line.end(), uint8_t(0));
    for (int32_t x = 0; x < width; ++x) line[size_t(x / 2)] |= uint8_t(pixel(x, row) << (x % 2 == 0 ? 4 : 0));
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  return bytes;
}

// Color Range's tools: three cells of 25 rows from row 3, each a dropper
// (a slanted shaft with a bulb) and, for add and subtract, a plus or a
// minus beside it.
uint8_t StripPixelOf(int32_t x, int32_t y, uint8_t ink) {
  if (x == 0 || y == 0 || x == 27 || y == 81) return kMidGray;
  const int32_t cell = (y - 3) / 25;
  const int32_t cy = (y - 3) % 25;
  if (y < 3 || cell > 2) return kLightGray;
  const bool shaft = cy >= 6 && cy <= 19 && x == 26 - cy && x >= 7;
  const bool bulb = cy >= 4 && cy <= 7 && x >= 18 && x <= 21;
  const bool plus = cell == 1 && ((cy == 17 && x >= 15 && x <= 21) || (x == 18 && cy >= 14 && cy <= 20));
  const bool minus = cell == 2 && cy == 17 && x >= 15 && x <= 21;
  return shaft || bulb || plus || minus ? ink : uint8_t(kLightGray);
}

}  // namespace

std::vector<uint8_t> MarkerBitmap(size_t which) {
  const uint8_t fill = which == 0 ? kBlack : which == 1 ? kWhite : kMidGray;
  return FourBitBitmap(kWidth, kHeight, kPalette, 4, [&](int32_t x, int32_t y) { return PixelOf(x, y, fill); });
}

std::vector<uint8_t> ColorRangeToolsBitmap(bool enabled) {
  const uint8_t ink = enabled ? kBlack : kMidGray;
  return FourBitBitmap(28, 82, kPalette, 4, [&](int32_t x, int32_t y) { return StripPixelOf(x, y, ink); });
}

}  // namespace lm::pixelfx

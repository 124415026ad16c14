#include "marker_bitmaps.h"

#include <algorithm>
#include <cstdlib>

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

// The mode buttons: a frame round each half, a rising curve with three
// point marks on the left, a slanted pencil with its tip on the right.
uint8_t ModePixelOf(int32_t x, int32_t y) {
  if (y == 0 || y == 24 || x == 0 || x == 24 || x == 48) return kBlack;
  if (x < 24) {
    // The curve y = 20 - (x - 4)^2 / 16 on the left half, with its points.
    const int32_t curve = 20 - (x - 4) * (x - 4) / 20;
    const bool onCurve = x >= 4 && x <= 20 && (y == curve || y == curve + 1);
    const bool point = (x == 4 || x == 12 || x == 20) && std::abs(y - (20 - (x - 4) * (x - 4) / 20)) <= 1;
    return onCurve || point ? kBlack : kLightGray;
  }
  // The pencil from (29, 20) to (43, 6): a shaft two pixels wide, a white tip.
  const int32_t along = x - 29, across = (20 - y) - along;
  if (along >= 0 && along <= 14 && across >= -1 && across <= 1) return along <= 2 ? kWhite : kBlack;
  return kLightGray;
}

// The ramp marker: an arrow pointing right (values) or left (percent).
uint8_t RampMarkerPixelOf(int32_t x, int32_t y, bool percent) {
  const int32_t ax = percent ? 13 - x : x;
  const bool shaft = y >= 5 && y <= 6 && ax >= 1 && ax <= 8;
  const bool head = ax >= 8 && ax <= 12 && std::abs(2 * y - 11) <= 2 * (12 - ax) + 1;
  return shaft || head ? kBlack : kLightGray;
}

}  // namespace

std::vector<uint8_t> CurvesModeBitmap() { return FourBitBitmap(49, 25, kPalette, 4, &ModePixelOf); }

std::vector<uint8_t> CurvesRampMarker(bool percent) {
  return FourBitBitmap(14, 12, kPalette, 4, [&](int32_t x, int32_t y) { return RampMarkerPixelOf(x, y, percent); });
}

std::vector<uint8_t> MarkerBitmap(size_t which) {
  const uint8_t fill = which == 0 ? kBlack : which == 1 ? kWhite : kMidGray;
  return FourBitBitmap(kWidth, kHeight, kPalette, 4, [&](int32_t x, int32_t y) { return PixelOf(x, y, fill); });
}

std::vector<uint8_t> ColorRangeToolsBitmap(bool enabled) {
  const uint8_t ink = enabled ? kBlack : kMidGray;
  return FourBitBitmap(28, 82, kPalette, 4, [&](int32_t x, int32_t y) { return StripPixelOf(x, y, ink); });
}

}  // namespace lm::pixelfx

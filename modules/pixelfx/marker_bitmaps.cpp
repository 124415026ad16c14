#include "marker_bitmaps.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kWidth = 5, kHeight = 18, kRowBytes = 4;  // 4 bits a pixel, rows padded to 32 bits
enum Colour : uint8_t { kBlack = 0, kWhite = 1, kMidGray = 2, kLightGray = 3 };
constexpr uint8_t kPalette[4][3] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};

uint8_t PixelOf(int32_t x, int32_t y, uint8_t fill) {
  if (y == 0) return x == 2 ? kBlack : kLightGray;
  if (y == 1) return x == 0 || x == 4 ? kLightGray : kBlack;
  if (y == kHeight - 1 || x == 0 || x == 4) return kBlack;
  return fill;
}

}  // namespace

std::vector<uint8_t> MarkerBitmap(size_t which) {
  const uint8_t fill = which == 0 ? kBlack : which == 1 ? kWhite : kMidGray;
  std::vector<uint8_t> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  u32(40);
  u32(kWidth);
  u32(kHeight);  // bottom-up rows
  u16(1);
  u16(4);
  u32(0);
  u32(kRowBytes * kHeight);
  u32(0);
  u32(0);
  u32(16);
  u32(0);
  for (int32_t i = 0; i < 16; ++i) {
    const uint8_t* c = kPalette[i < 4 ? i : 0];
    bytes.insert(bytes.end(), {c[2], c[1], c[0], 0});
  }
  for (int32_t row = kHeight - 1; row >= 0; --row) {
    uint8_t line[kRowBytes] = {};
    for (int32_t x = 0; x < kWidth; ++x) line[x / 2] |= uint8_t(PixelOf(x, row, fill) << (x % 2 == 0 ? 4 : 0));
    bytes.insert(bytes.end(), line, line + kRowBytes);
  }
  return bytes;
}

}  // namespace lm::pixelfx

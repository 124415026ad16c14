// Bitmaps of paint records read without a document: row sizes, palettes,
// the one-bit colours, the resolution and data that does not hold the rows.
#include <gtest/gtest.h>

#include <vector>

#include "objects/paint_objects.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm::legacydoc;
using Bytes = std::vector<uint8_t>;

ObjectRecord BlackOnWhite() {
  ObjectRecord r{};
  r.kind = kStoredPaint;
  r.mode = 8;
  r.foreColor = {0, 0, 0};
  r.backColor = {65535, 65535, 65535};
  return r;
}

// A Windows bitmap block of `width` x `height` at `depth` with `table`
// entries and rows of `stride` bytes, every row byte `fill`.
Bytes Block(int32_t width, int32_t height, uint16_t depth, uint32_t table, uint32_t stride, uint8_t fill) {
  Bytes b(52 + 4 * table + size_t(stride) * size_t(height), fill);
  std::fill(b.begin(), b.begin() + 52 + 4 * table, 0);
  lm::StoreLE32(b.data(), 52 + 4 * table);
  lm::StoreLE32(b.data() + 16, uint32_t(width));
  lm::StoreLE32(b.data() + 20, uint32_t(height));
  lm::StoreLE16(b.data() + 26, depth);
  for (uint32_t i = 0; i < table; ++i) lm::StoreLE32(b.data() + 52 + 4 * i, 0x102030 * (i + 1) & 0xFFFFFF);
  return b;
}

TEST(PaintObjects, RowsArePaddedToTheirAlignment) {
  EXPECT_EQ(RowBytes(3, 24, 4), 12u);
  EXPECT_EQ(RowBytes(5, 8, 4), 8u);
  EXPECT_EQ(RowBytes(33, 1, 4), 8u);
  EXPECT_EQ(RowBytes(9, 8, 2), 10u);
  EXPECT_EQ(RowBytes(9, 8, 1), 72u);
  EXPECT_EQ(PixelsPerInch(300, 144 << 16), 150 << 16);
}

TEST(PaintObjects, WindowsDepthsBecomeHostModesAndPalettes) {
  StoredBitmap b;
  // 24 bits, width 3: 12-byte rows, the last stored row on top, blue first stored.
  Bytes rgb = Block(3, 2, 24, 0, 12, 0);
  rgb[52] = 1, rgb[53] = 2, rgb[54] = 3;  // bottom row, first pixel (blue, green, red)
  ASSERT_TRUE(DecodeWindowsBitmap(rgb.data(), uint32_t(rgb.size()), BlackOnWhite(), &b));
  EXPECT_EQ(b.mode, 3);
  EXPECT_EQ(b.rowBytes, 9u);
  EXPECT_EQ(Bytes(b.pixels.begin() + 9, b.pixels.begin() + 12), (Bytes{3, 2, 1}));
  // 4 bits: indices of both nibbles, a palette of 16 colours and white past them.
  const Bytes four = Block(2, 1, 4, 16, 4, 0x1F);
  ASSERT_TRUE(DecodeWindowsBitmap(four.data(), uint32_t(four.size()), BlackOnWhite(), &b));
  EXPECT_EQ(b.mode, 2);
  EXPECT_EQ(b.pixels, (Bytes{1, 15}));
  ASSERT_EQ(b.palette.size(), 768u);
  EXPECT_EQ(b.palette[1], 0x20);  // red of entry 1: 0x204060
  EXPECT_EQ(b.palette[256 + 15], (0x102030 * 16 >> 8) & 0xFF);
  for (int i = 16; i < 256; ++i) EXPECT_EQ(b.palette[i] & b.palette[256 + i] & b.palette[512 + i], 0xFF) << i;
  // One bit, black on white: packed bits as they are.
  const Bytes one = Block(9, 1, 1, 2, 4, 0xA5);
  ASSERT_TRUE(DecodeWindowsBitmap(one.data(), uint32_t(one.size()), BlackOnWhite(), &b));
  EXPECT_EQ(b.mode, 0);
  EXPECT_EQ(b.pixels, (Bytes{0xA5, 0xA5}));
  // Red on white: one index a pixel, white and red.
  ObjectRecord red = BlackOnWhite();
  red.foreColor = {65535, 0, 0};
  ASSERT_TRUE(DecodeWindowsBitmap(one.data(), uint32_t(one.size()), red, &b));
  EXPECT_EQ(b.mode, 2);
  EXPECT_EQ(b.pixels, (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 1}));
  EXPECT_EQ(b.palette[0], 0xFF);
  EXPECT_EQ(b.palette[1], 0xFF);
  EXPECT_EQ(b.palette[256 + 1], 0);
}

TEST(PaintObjects, BitmapsTheDataDoesNotHoldAreRefused) {
  StoredBitmap b;
  struct Case {
    const char* what;
    int32_t width, height;
    uint16_t depth;
    uint32_t table, stride;
  } const cases[] = {
      {"depth 2", 4, 2, 2, 0, 4},
      {"depth 32", 4, 2, 32, 0, 16},
      {"no width", 0, 2, 8, 256, 4},
      {"negative height", 4, -2, 8, 256, 4},
      {"rows past the data", 3, 2, 24, 0, 8},
      {"a palette past the data", 1, 1, 8, 2, 0},
      {"width times height beyond 32 bits", 0x7FFF, 0x7FFF, 24, 0, 4},
  };
  for (const Case& c : cases) {
    const Bytes data = Block(c.width, c.height < 0 ? 1 : c.height, c.depth, c.table, c.stride, 0);
    Bytes stored = data;
    lm::StoreLE32(stored.data() + 20, uint32_t(c.height));
    EXPECT_FALSE(DecodeWindowsBitmap(stored.data(), uint32_t(stored.size()), BlackOnWhite(), &b)) << c.what;
  }
  // A Macintosh pixel map whose rows run past the data, or shorter than its pixels.
  ObjectRecord mac = BlackOnWhite();
  mac.boundsWhole[0] = 0, mac.boundsWhole[1] = 0, mac.boundsWhole[2] = 4, mac.boundsWhole[3] = 10;
  mac.param1 = 8;
  const Bytes rows(39, 0);
  mac.dashNumber = 10;
  EXPECT_FALSE(DecodeMacintoshBitmap(rows.data(), uint32_t(rows.size()), mac, nullptr, &b));
  mac.dashNumber = 8;
  const Bytes colors(1536, 0);
  EXPECT_FALSE(DecodeMacintoshBitmap(rows.data(), uint32_t(rows.size()), mac, colors.data(), &b));
  // The row size's sign is a flag: -10 holds the rows.
  mac.dashNumber = -10;
  const Bytes whole(40, 7);
  ASSERT_TRUE(DecodeMacintoshBitmap(whole.data(), uint32_t(whole.size()), mac, colors.data(), &b));
  EXPECT_EQ(b.mode, 2);
  EXPECT_EQ(b.pixels.size(), 40u);
}

}  // namespace

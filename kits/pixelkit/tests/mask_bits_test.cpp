// The one-bit mask routines on small masks worked out by hand: bytes to
// bits and back, merging at a bit offset, inverting, the outline of a
// shape and the dissolve fill through a noise tile.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "pixelkit/mask_bits.h"

namespace lm::pixelkit {
namespace {

// A mask from rows of '#' (set) and '.' (clear), each row in `rowBytes` bytes.
std::vector<uint8_t> Bits(const std::vector<std::string>& rows, int32_t rowBytes) {
  std::vector<uint8_t> bits(rows.size() * size_t(rowBytes), 0);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '#') bits[r * size_t(rowBytes) + c / 8] |= uint8_t(0x80 >> (c % 8));
    }
  }
  return bits;
}

std::vector<std::string> Picture(const std::vector<uint8_t>& bits, int32_t rows, int32_t columns, int32_t rowBytes) {
  std::vector<std::string> out(size_t(rows), std::string(size_t(columns), '.'));
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if ((bits[size_t(r * rowBytes + c / 8)] >> (7 - c % 8)) & 1) out[size_t(r)][size_t(c)] = '#';
    }
  }
  return out;
}

TEST(MaskBits, BytesAndBitsConvertBothWays) {
  const std::vector<uint8_t> bits = Bits({"#.##......", ".#.......#"}, 2);
  std::vector<uint8_t> bytes(20, 7);
  ExpandMaskBitsToBytes(2, 10, bits.data(), 2, bytes.data(), 10, 0);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[19], 0);
  // Back again: whole bytes, the six bits after the tenth pixel cleared.
  std::vector<uint8_t> packed(4, 0xFF);
  PackBytesToMaskBits(2, 10, bytes.data(), 10, packed.data(), 2);
  EXPECT_EQ(packed, bits);
  EXPECT_EQ(packed[1] & 0x3F, 0);
  // 127 packs as set, 128 as clear.
  const uint8_t edge[2] = {127, 128};
  uint8_t one = 0;
  PackBytesToMaskBits(1, 2, edge, 2, &one, 1);
  EXPECT_EQ(one, 0x80);
  // Expanding from an offset reads the bits after it.
  uint8_t shifted[3] = {};
  const uint8_t source = 0x20;  // bit 2 from the top
  ExpandMaskBitsToBytes(1, 3, &source, 1, shifted, 3, 1);
  EXPECT_EQ(std::vector<uint8_t>(shifted, shifted + 3), (std::vector<uint8_t>{255, 0, 255}));
}

TEST(MaskBits, MergeAndInvertTouchOnlyTheirRectangle) {
  // Two columns from bit offset 3, in each of two rows one stride apart.
  std::vector<uint8_t> bits(4, 0);
  const uint8_t full[4] = {255, 200, 255, 128};
  MergeBytesIntoMaskBits(2, 2, full, 2, bits.data(), 2, 3, 0);
  EXPECT_EQ(bits, (std::vector<uint8_t>{0x18, 0, 0x18, 0}));
  const uint8_t partly[2] = {127, 255};
  MergeBytesIntoMaskBits(1, 2, partly, 2, bits.data(), 2, 3, -1);
  EXPECT_EQ(bits[0], 0x10) << "only the byte of 128 or more clears";
  InvertMaskBits(2, 2, bits.data(), 2, 3);
  EXPECT_EQ(bits, (std::vector<uint8_t>{0x08, 0, 0x00, 0}));
}

TEST(MaskBits, TheOutlineKeepsTheEdgeOfEachShape) {
  const std::vector<uint8_t> square = Bits({"#####", "#####", "#####", "#####", "#####"}, 1);
  std::vector<uint8_t> out(5, 0xAA);
  ExtractMaskOutline(5, 5, square.data(), out.data(), 1, 1);
  EXPECT_EQ(Picture(out, 5, 5, 1), (std::vector<std::string>{"#####", "#...#", "#...#", "#...#", "#####"}));
  EXPECT_EQ(out[0] & 0x07, 0) << "the bits after the row are cleared";

  const std::vector<uint8_t> plus = Bits({"..#..", ".###.", "#####", ".###.", "..#.."}, 1);
  ExtractMaskOutline(5, 5, plus.data(), out.data(), 1, 1);
  EXPECT_EQ(Picture(out, 5, 5, 1), (std::vector<std::string>{"..#..", ".#.#.", "#...#", ".#.#.", "..#.."}));

  std::vector<uint8_t> untouched(2, 0x5A);
  ExtractMaskOutline(2, 5, square.data(), untouched.data(), 1, 1);
  EXPECT_EQ(untouched, (std::vector<uint8_t>(2, 0x5A)));
}

TEST(MaskBits, DissolveFillFollowsTheNoiseAndStaysFixedToTheImage) {
  std::vector<uint8_t> tile(kNoiseTileSide * kNoiseTileSide);
  std::iota(tile.begin(), tile.end(), uint8_t(0));  // byte = column + 128 x row, low 8 bits

  // Coverage 0 never sets, 255 sets wherever the noise is below 255.
  const std::vector<uint8_t> none(16, 0), full(16, 255);
  std::vector<uint8_t> bits(2, 0);
  DissolveFillMaskBits(1, 16, none.data(), 16, bits.data(), 2, 0, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(bits, (std::vector<uint8_t>{0, 0}));
  DissolveFillMaskBits(1, 16, full.data(), 16, bits.data(), 2, 0, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(bits, (std::vector<uint8_t>{0xFF, 0xFF}));

  // Coverage 8 over noise 0..15: the first eight pixels; a negative value clears.
  const std::vector<uint8_t> eight(16, 8);
  std::vector<uint8_t> set(2, 0);
  DissolveFillMaskBits(1, 16, eight.data(), 16, set.data(), 2, 0, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(set, (std::vector<uint8_t>{0xFF, 0x00}));
  std::vector<uint8_t> cleared(2, 0xFF);
  DissolveFillMaskBits(1, 16, eight.data(), 16, cleared.data(), 2, 0, -1, 0, 0, 0, tile.data());
  EXPECT_EQ(cleared, (std::vector<uint8_t>{0x00, 0xFF}));

  // Two halves with their own left as phase give the pattern of the whole
  // (seed 130: one tile row down, two columns across).
  std::vector<uint8_t> coverage(2 * 20);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = uint8_t(i * 37 % 256);
  // Bits 5 to 24 of rows of four bytes.
  std::vector<uint8_t> whole(8, 0), halves(8, 0);
  DissolveFillMaskBits(2, 20, coverage.data(), 20, whole.data(), 4, 5, 0, 130, 5, 9, tile.data());
  DissolveFillMaskBits(2, 7, coverage.data(), 20, halves.data(), 4, 5, 0, 130, 5, 9, tile.data());
  DissolveFillMaskBits(2, 13, coverage.data() + 7, 20, halves.data() + 1, 4, 12, 0, 130, 12, 9, tile.data());
  EXPECT_EQ(halves, whole);
  EXPECT_NE(whole, (std::vector<uint8_t>(8, 0)));
}

}  // namespace
}  // namespace lm::pixelkit

// The rest of the mask routines on small masks worked out by hand: fills at
// an offset, shifted copies, selector thresholds, the dissolve members'
// extremes and seams, marking and writing bytes, and the operation table.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "pixelkit/mask_bits.h"
#include "pixelkit/mask_selectors.h"
#include "sdk/services/image_map_suites.h"

namespace lm::pixelkit {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(MaskFills, TwoColumnsAtOffsetThreeChangeMasks16And8OfEveryRow) {
  struct Case {
    const char* name;
    void (*run)(uint8_t* bits);
    uint8_t start, want;
  };
  const Case cases[] = {
      {"fill -1", [](uint8_t* b) { FillMaskBits(3, 2, b, 2, 3, -1); }, 0xFF, 0xE7},
      {"fill 0", [](uint8_t* b) { FillMaskBits(3, 2, b, 2, 3, 0); }, 0x00, 0x18},
      {"clear", [](uint8_t* b) { ClearMaskBits(3, 2, b, 2, 3); }, 0xFF, 0xE7},
      {"set", [](uint8_t* b) { SetMaskBits(3, 2, b, 2, 3); }, 0x00, 0x18},
      {"invert", [](uint8_t* b) { InvertMaskBits(3, 2, b, 2, 3); }, 0x90, 0x88},
      {"offset 11 counts as 3", [](uint8_t* b) { SetMaskBits(3, 2, b, 2, 11); }, 0x00, 0x18},
  };
  for (const Case& c : cases) {
    Bytes bits(6, c.start);
    for (size_t k = 1; k < 6; k += 2) bits[k] = 0x5A;  // the bytes between rows
    c.run(bits.data());
    EXPECT_EQ(bits, (Bytes{c.want, 0x5A, c.want, 0x5A, c.want, 0x5A})) << c.name;
  }
}

TEST(MaskCopies, ShiftedStepAndSelectorCopies) {
  // 20 bits from offset 5 of a three-byte source row to offset 2.
  const Bytes src{0b00000101, 0b10011100, 0b11110011};
  Bytes dst(3, 0);
  CopyMaskBits(1, 19, src.data(), 3, 5, dst.data(), 3, 2);
  // Source bits 5..23: 101 10011100 11110011 moved three places left.
  EXPECT_EQ(dst, (Bytes{0b00101100, 0b11100111, 0b10011000}));
  Bytes outside(3, 0xFF);
  CopyMaskBits(1, 19, src.data(), 3, 5, outside.data(), 3, 2);
  EXPECT_EQ(outside[0] & 0xC0, 0xC0);
  EXPECT_EQ(outside[2] & 0x07, 0x07);

  // Every other source bit.
  const uint8_t alternate = 0b10101010;
  uint8_t stepped = 0;
  CopyMaskBitsWithStep(1, 4, &alternate, 1, 0, &stepped, 1, 0, 2);
  EXPECT_EQ(stepped, 0xF0);

  // Selector bytes 127 and 128 sit on either side of the top bit.
  const uint8_t a = 0xF0, b = 0x0F;
  const uint8_t selector[8] = {128, 127, 255, 0, 128, 127, 255, 0};
  uint8_t merged = 0;
  MergeMaskBitsBySelector(1, 8, &a, 1, 0, selector, 8, &b, 1, 0, &merged, 1, 0);
  EXPECT_EQ(merged, 0b01011010);
  uint8_t below = 0, above = 0;
  CopyMaskBitsBelowSelector(1, 8, &a, 1, 0, selector, 8, &below, 1, 0, 0x80);
  CopyMaskBitsAboveSelector(1, 8, &a, 1, 0, selector, 8, &above, 1, 0, 0x7F);
  EXPECT_EQ(below, 0b11111010);  // 128 and more: the fill's bit 7 (set)
  EXPECT_EQ(above, 0b10100000);  // below 128: the fill's bit 7 (clear)
}

TEST(MaskFromBytes, InvertedMergesThresholdsAndScaling) {
  const uint8_t bytes[4] = {0, 127, 128, 255};
  uint8_t bits = 0x0F;
  MergeInvertedBytesIntoMaskBits(1, 4, bytes, 4, &bits, 1, 4, -1);
  EXPECT_EQ(bits, 0x03);  // bytes below 128 clear their bits
  bits = 0;
  MergeInvertedBytesIntoMaskBits(1, 4, bytes, 4, &bits, 1, 0, 0);
  EXPECT_EQ(bits, 0xC0);
  bits = 0x01;
  SetMaskBitsAboveThreshold(1, 4, bytes, 4, &bits, 1, 0, 127);
  EXPECT_EQ(bits, 0x31);  // above 127 only; the bit outside stays
  // Nearest neighbour: rows 10 and 11 of a plane whose origin is row 10,
  // columns from the tables.
  const uint8_t plane[2 * 3] = {0, 200, 0, 255, 0, 128};
  const uint32_t rowIndex[3] = {11, 10, 11};
  const uint32_t colIndex[4] = {5, 6, 7, 5};
  uint8_t scaled[3] = {};
  ScaleBytesToMaskBits(3, 4, plane, 3, scaled, 1, rowIndex, colIndex, 10, 5, 2);
  EXPECT_EQ(Bytes(scaled, scaled + 3), (Bytes{0b00101100, 0b00010000, 0b00101100}));
}

TEST(MaskToBytes, MarkingAndWritingUnderTheMask) {
  const uint8_t bits[2] = {0b01100000, 0b10000000};
  Bytes bytes(6, 9);
  MarkBytesFromMaskBits(2, 3, bits, 1, 0, bytes.data(), 3, 0x80);
  EXPECT_EQ(bytes, (Bytes{9, 255, 255, 255, 9, 9}));
  bytes.assign(6, 9);
  MarkBytesFromMaskBits(2, 3, bits, 1, 0, bytes.data(), 3, 0x7F);
  EXPECT_EQ(bytes, (Bytes{255, 9, 9, 9, 255, 255}));
  // Every third byte (one channel of RGB), rows 9 bytes apart.
  Bytes rgb(18, 1);
  WriteValueUnderMaskBits(2, 3, bits, 1, 0, rgb.data() + 2, 9, 3, 77);
  Bytes want(18, 1);
  want[5] = want[8] = want[11] = 77;
  EXPECT_EQ(rgb, want);
}

TEST(MaskDissolves, CoverageExtremesAndSeamlessNeighbours) {
  Bytes tile(kNoiseTileSide * kNoiseTileSide);
  std::iota(tile.begin(), tile.end(), uint8_t(0));
  tile[3] = 255;  // the one place 255 cannot reach
  const uint8_t a[2] = {0x00, 0x00}, b[2] = {0xFF, 0xFF};
  const Bytes none(16, 0), full(16, 255);
  uint8_t out[2];
  DissolveMergeMaskBits(1, 16, a, 2, 0, none.data(), 16, b, 2, 0, out, 2, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0, 0}));
  DissolveMergeMaskBits(1, 16, a, 2, 0, full.data(), 16, b, 2, 0, out, 2, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xEF, 0xFF}));
  DissolveCopyMaskBits(1, 16, b, 2, 0, none.data(), 16, out, 2, 0, -1, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xFF, 0xFF}));
  DissolveCopyMaskBits(1, 16, b, 2, 0, full.data(), 16, out, 2, 0, -1, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x10, 0x00}));
  DissolveCopyMaskBitsOpacity(1, 16, a, 2, 0, out, 2, 0, 0, 0, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0, 0}));
  DissolveCopyMaskBitsOpacity(1, 16, a, 2, 0, out, 2, 0, 0, 255, 0, 0, 0, tile.data());
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xEF, 0xFF}));

  // Two neighbours with their own left as phase make the whole's pattern.
  Bytes coverage(2 * 20);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = uint8_t(i * 37 % 256);
  const Bytes first{0xA5, 0x3C, 0x0F, 0xF0, 0x5A, 0xC3, 0x99, 0x66};
  const Bytes second(8, 0xFF);
  Bytes whole(8, 0), halves(8, 0);
  DissolveMergeMaskBits(2, 20, first.data(), 4, 5, coverage.data(), 20, second.data(), 4, 5, whole.data(), 4, 5, 130, 5,
                        9, tile.data());
  DissolveMergeMaskBits(2, 7, first.data(), 4, 5, coverage.data(), 20, second.data(), 4, 5, halves.data(), 4, 5, 130, 5,
                        9, tile.data());
  DissolveMergeMaskBits(2, 13, first.data() + 1, 4, 4, coverage.data() + 7, 20, second.data() + 1, 4, 4,
                        halves.data() + 1, 4, 4, 130, 12, 9, tile.data());
  EXPECT_EQ(halves, whole);
}

TEST(SetupBitmapOps, TheTableOrder) {
  BitmapOpProc table[kBitmapOpCount + 1] = {};
  const BitmapOpProc guard = reinterpret_cast<BitmapOpProc>(&SetupBitmapOps);
  table[kBitmapOpCount] = guard;
  SetupBitmapOps(table);
  EXPECT_EQ(table[0], reinterpret_cast<BitmapOpProc>(&ExpandMaskBitsToBytes));
  EXPECT_EQ(table[1], reinterpret_cast<BitmapOpProc>(&PackBytesToMaskBits));
  EXPECT_EQ(table[6], reinterpret_cast<BitmapOpProc>(&ExtractMaskOutline));
  EXPECT_EQ(table[11], reinterpret_cast<BitmapOpProc>(&FillMaskBits));
  EXPECT_EQ(table[12], reinterpret_cast<BitmapOpProc>(&CopyMaskBits));
  EXPECT_EQ(table[14], reinterpret_cast<BitmapOpProc>(&InvertMaskBits));
  EXPECT_EQ(table[17], reinterpret_cast<BitmapOpProc>(&DissolveFillMaskBits));
  EXPECT_EQ(table[21], reinterpret_cast<BitmapOpProc>(&WriteValueUnderMaskBits));
  EXPECT_EQ(table[kBitmapOpCount], guard);
  for (int32_t i = 0; i < kBitmapOpCount; ++i) {
    for (int32_t j = i + 1; j < kBitmapOpCount; ++j) EXPECT_NE(table[i], table[j]) << i << " " << j;
  }
}

// Other modules reach the same routines through the host's suite.
TEST(SetupBitmapOps, TheHostsSuiteCarriesTheLibrarysRoutines) {
  testing::ModuleHost modules;
  host::Broker& broker = modules.host().broker();
  ImageMapBitmapOpsSuite* suite = nullptr;
  ASSERT_EQ(broker.Acquire(kBitmapOpsSuiteName, 1, reinterpret_cast<void**>(&suite)), 0);
  const auto pack = reinterpret_cast<decltype(&PackBytesToMaskBits)>(suite->PackBytesToMaskBits);
  const uint8_t bytes[10] = {0, 255, 0, 0, 200, 127, 128, 0, 3, 255};
  uint8_t bits[2] = {0xFF, 0xFF};
  pack(1, 10, bytes, 10, bits, 2);
  EXPECT_EQ(Bytes(bits, bits + 2), (Bytes{0b10110101, 0b10000000}));
  const auto write = reinterpret_cast<decltype(&WriteValueUnderMaskBits)>(suite->WriteValueUnderMaskBits);
  uint8_t plane[3] = {1, 1, 1};
  write(1, 3, bits, 2, 0, plane, 3, 1, 9);
  EXPECT_EQ(Bytes(plane, plane + 3), (Bytes{9, 1, 9}));
  broker.Release(kBitmapOpsSuiteName, 1);
}

}  // namespace
}  // namespace lm::pixelkit

// The wrap mask's bits turned into a margin table, and stand-offs growing and
// trimming a member's outline, on masks painted by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wrap_margins.h"
#include "wrap_mask.h"

namespace {

using namespace lm::flowwrap;

// A mask of width x rows points with even row bytes, all free.
struct TestMask {
  TestMask(int width, int rows) : bytes(size_t(((width + 15) / 16) * 2 * rows), 0) {
    bitmap = {bytes.data(), int16_t(((width + 15) / 16) * 2), {0, 0, int16_t(rows), int16_t(width)}};
  }
  // Covers columns [left, right) of rows [top, bottom).
  void Cover(int top, int bottom, int left, int right) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) bitmap.SetPixel(y, x, true);
  }
  // The row as '#' covered and '.' free, its padding included.
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < bitmap.rowBytes * 8; ++x) s += bitmap.Pixel(y, x) ? '#' : '.';
    return s;
  }
  std::string Column(int x) const {
    std::string s;
    for (int y = 0; y < bitmap.rows(); ++y) s += bitmap.Pixel(y, x) ? '#' : '.';
    return s;
  }
  std::vector<uint8_t> bytes;
  WrapBitmap bitmap;
};

double Points(lm::Fixed value) { return value / 65536.0; }

TEST(WrapMarginTable, EachRowKeepsItsWidestFreeRunTheLeftOfEqualOnes) {
  // 112 points: free runs of 30 and 40 points, then of 40 and 40.
  TestMask mask(112, 4);
  mask.Cover(1, 2, 0, 2), mask.Cover(1, 2, 32, 40), mask.Cover(1, 2, 80, 112);  // runs 2..32 and 40..80
  mask.Cover(2, 3, 0, 8), mask.Cover(2, 3, 48, 56), mask.Cover(2, 3, 96, 112);  // runs 8..48 and 56..96
  KeepWidestGap(mask.bitmap);
  EXPECT_EQ(mask.Row(0), std::string(112, '.'));  // the edge rows are never covered
  EXPECT_EQ(mask.Row(3), std::string(112, '.'));
  EXPECT_EQ(mask.Row(1), std::string(40, '#') + std::string(40, '.') + std::string(32, '#'));
  EXPECT_EQ(mask.Row(2), std::string(8, '#') + std::string(40, '.') + std::string(64, '#'));
}

TEST(WrapMarginTable, ACoveredBlockAtTheRightLeavesTheRestLessTwoPoints) {
  TestMask mask(100, 12);
  mask.Cover(1, 11, 70, 100);
  KeepWidestGap(mask.bitmap);
  EXPECT_EQ(mask.Row(5), std::string(70, '.') + std::string(42, '#'));  // the padding is covered too
  MarginTable table;
  ASSERT_TRUE(ComputeMarginTable(mask.bitmap, kWrapBandHeight, &table));
  EXPECT_EQ(table.maskWidth, 100);
  EXPECT_EQ(Points(table.firstRow), 1);
  EXPECT_EQ(Points(table.endRow), 11);
  ASSERT_EQ(table.bands.size(), 2u);
  for (const lm::WrapBand& band : table.bands) {
    EXPECT_EQ(Points(band.leftIndent), 0);
    EXPECT_EQ(Points(band.lineWidth), 68);
  }
}

TEST(WrapMarginTable, BandsOfFiveRowsTakeTheirMostConstrainedRow) {
  // 64 points wide (no padding): 12 rows with a block in the middle, the last
  // two of them with the block further left, and one with a covered left end.
  TestMask mask(64, 20);
  mask.Cover(3, 13, 40, 48);
  mask.Cover(13, 15, 10, 16);
  mask.Cover(6, 7, 0, 4);
  KeepWidestGap(mask.bitmap);
  // The wider side stays free, the other is covered up to the edge.
  EXPECT_EQ(mask.Row(4), std::string(40, '.') + std::string(24, '#'));
  EXPECT_EQ(mask.Row(13), std::string(16, '#') + std::string(48, '.'));
  MarginTable table;
  ASSERT_TRUE(ComputeMarginTable(mask.bitmap, kWrapBandHeight, &table));
  EXPECT_EQ(Points(table.firstRow), 3);
  EXPECT_EQ(Points(table.endRow), 15);
  ASSERT_EQ(table.bands.size(), 3u);  // 5, 5 and 2 rows
  EXPECT_EQ(Points(table.bands[0].leftIndent), 4);
  EXPECT_EQ(Points(table.bands[0].lineWidth), 64 - 24 - 4 - 2);
  EXPECT_EQ(Points(table.bands[1].leftIndent), 0);
  EXPECT_EQ(Points(table.bands[1].lineWidth), 38);
  EXPECT_EQ(Points(table.bands[2].leftIndent), 16);
  EXPECT_EQ(Points(table.bands[2].lineWidth), 48);  // the last word is free: no gap taken off
}

TEST(WrapMarginTable, AMaskWithNothingCoveredGivesNoTable) {
  TestMask mask(64, 10);
  mask.Cover(0, 1, 0, 64);  // only the edge rows, which never count
  mask.Cover(9, 10, 0, 64);
  KeepWidestGap(mask.bitmap);
  MarginTable table;
  EXPECT_FALSE(ComputeMarginTable(mask.bitmap, kWrapBandHeight, &table));
  EXPECT_EQ(FindFirstMarkedRow(mask.bitmap.base, mask.bitmap.rowBytes, 10), -1);
}

// A column with two runs of covered pixels: rows 5..9 and 14..17.
struct StandoffCase {
  int32_t standoff;
  bool towardsTop;
  const char* column;
};

TEST(WrapStandoffs, VerticalStandoffsGrowOrTrimEveryRunOfAColumn) {
  const StandoffCase cases[] = {
      {3, true, "...#######..######...."},    // 2 rows more above each run
      {1, true, ".....#####....####...."},    // nothing added
      {3, false, ".....#######..######.."},   // 2 rows more below each run
      {-3, true, "........##.......#...."},   // the first 3 rows of each run cleared
      {-3, false, ".....##.......#......."},  // the last 3
  };
  for (const StandoffCase& c : cases) {
    TestMask own(16, 22), live(16, 22);
    own.Cover(5, 10, 3, 4), own.Cover(14, 18, 3, 4);
    live.bytes = own.bytes;
    ASSERT_EQ(SpreadRows(own.bitmap, live.bitmap, c.standoff, c.towardsTop), 0);
    EXPECT_EQ(live.Column(3), c.column) << c.standoff << " towards top " << c.towardsTop;
    EXPECT_EQ(live.Column(4), std::string(22, '.'));
  }
}

TEST(WrapStandoffs, SideStandoffsGrowOrTrimAlongTheRows) {
  TestMask own(32, 3), live(32, 3);
  own.Cover(1, 2, 10, 20);
  live.bytes = own.bytes;
  ASSERT_EQ(SpreadColumns(own.bitmap, live.bitmap, 4, true), 0);
  ASSERT_EQ(SpreadColumns(own.bitmap, live.bitmap, -2, false), 0);
  EXPECT_EQ(live.Row(1), std::string(7, '.') + std::string(11, '#') + std::string(14, '.'));
  EXPECT_EQ(live.Row(0), std::string(32, '.'));
}

// Turned a quarter to the left: the mask's right column is the first row,
// its top row the first column.
TEST(WrapMask, TurningExchangesRowsAndColumnsAndInvertingFlipsEveryPixel) {
  TestMask mask(40, 20), turned(20, 40);
  mask.Cover(2, 4, 30, 31);
  mask.Cover(0, 1, 39, 40);
  TurnWrapMask(mask.bitmap, turned.bitmap);
  EXPECT_EQ(turned.Row(0), "#" + std::string(31, '.'));
  EXPECT_EQ(turned.Row(9), std::string(2, '.') + "##" + std::string(28, '.'));
  EXPECT_EQ(turned.Row(30), std::string(32, '.'));
  InvertWrapMask(turned.bitmap);
  EXPECT_EQ(turned.Row(9), "##..################" + std::string(12, '.'));  // the padding stays free
  EXPECT_TRUE(WrapMaskCovers(turned.bitmap));
}

}  // namespace

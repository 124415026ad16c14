// The cell filters' shared routines, called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "../cell_routines.h"
#include "../module_random.h"
#include "sdk/image_records.h"

namespace lm::pixelfx {
namespace {

TEST(CellRoutinesTest, RandomDrawsStayInTheirRangeAndRepeatFromOneSeed) {
  SeedRandom(7);
  EXPECT_EQ(RandomInt(0, 0), 0);
  EXPECT_EQ(RandomInt(5, 5), 5);
  std::vector<double> first;
  SeedRandom(4242);
  for (int i = 0; i < 200; ++i) {
    const int32_t n = RandomInt(-3, 9);
    EXPECT_GE(n, -3);
    EXPECT_LE(n, 9);
    const double d = RandomDouble(0.5, 2.5);
    EXPECT_GE(d, 0.5);
    EXPECT_LE(d, 2.5);
    first.push_back(n + d);
  }
  SeedRandom(4242);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomInt(-3, 9) + RandomDouble(0.5, 2.5), first[size_t(i)]);
  // The draw is the generator's value scaled: the same formula by hand.
  SeedRandom(99);
  const int32_t raw = NextRandom();
  SeedRandom(99);
  EXPECT_EQ(RandomInt(0, 100), int32_t(raw / 32767.0 * 100));
}

TEST(CellRoutinesTest, ShuffledOrderIsAPermutationFixedByItsLength) {
  uint32_t one = 77;
  ShuffleCellOrder(&one, 1);
  EXPECT_EQ(one, 0u);
  std::vector<uint32_t> a(500), b(500);
  SeedRandom(1);
  ShuffleCellOrder(a.data(), 500);
  SeedRandom(12345);  // the shuffle reseeds: the prior state does not matter
  ShuffleCellOrder(b.data(), 500);
  EXPECT_EQ(a, b);
  std::vector<uint32_t> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<uint32_t> identity(500);
  std::iota(identity.begin(), identity.end(), 0u);
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(a, identity);
}

TEST(CellRoutinesTest, RotationGrowthAndBounds) {
  CellVertex p{2.0, 1.0};
  RotatePoint(p, 0.0, 1.0);  // a quarter turn
  EXPECT_DOUBLE_EQ(p.x, -1.0);
  EXPECT_DOUBLE_EQ(p.y, 2.0);

  Rect16 pixel{10, 20, 10, 20};
  GrowRect(pixel, {0, 0, 100, 100}, 3);
  EXPECT_EQ(pixel, (Rect16{7, 17, 14, 24}));
  Rect16 corner{1, 98, 1, 98};
  GrowRect(corner, {0, 0, 100, 100}, 5);
  EXPECT_EQ(corner, (Rect16{0, 93, 7, 100}));

  const CellVertex points[] = {{1.9, 2.9}, {-0.5, 4.2}};
  EXPECT_EQ(PolygonBounds(points, 2), (Rect16{2, 0, 4, 1}));
  // A cell inside one pixel column still meets the area; one beyond it does not.
  const CellVertex thin[] = {{5.1, 1.2}, {5.8, 1.2}, {5.8, 3.5}};
  EXPECT_TRUE(BoundsMeet({0, 0, 10, 10}, PolygonBounds(thin, 3)));
  EXPECT_FALSE(BoundsMeet({0, 0, 10, 5}, PolygonBounds(thin, 3)));
  const CellVertex far[] = {{1e9, 1e9}, {2e9, 2e9}};
  EXPECT_FALSE(BoundsMeet({0, 0, 10, 10}, PolygonBounds(far, 2)));
}

TEST(CellRoutinesTest, ClampedFetchAndLuminance) {
  // 3 x 2 pixels of RGB, the area's top-left at (v 4, h 10).
  const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  const Rect16 area{4, 10, 6, 13};
  uint8_t out[3];
  Point16 p{-5, -7};
  FetchClampedPixel(p, area, data, 12, out, 3);
  EXPECT_EQ(p, (Point16{4, 10}));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{1, 2, 3}));
  p = {50, 50};
  FetchClampedPixel(p, area, data, 12, out, 3);
  EXPECT_EQ(p, (Point16{5, 12}));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{17, 18, 19}));

  const uint8_t white[] = {255, 255, 255, 0};
  const uint8_t colour[] = {200, 100, 50, 9};
  EXPECT_EQ(PixelLuminance(white, 2), 0);
  EXPECT_EQ(PixelLuminance(white, 3), 255);
  EXPECT_EQ(PixelLuminance(colour, 1), 200);
  EXPECT_EQ(PixelLuminance(colour, 4), (77 * 200 + 150 * 100 + 29 * 50) >> 8);
}

TEST(CellRoutinesTest, BackgroundFillsOnlyTheRowsPixels) {
  struct Case {
    int16_t mode;
    bool white;
    uint8_t expected[3];
  };
  const Case cases[] = {{kModeRGB, true, {255, 255, 255}},
                        {kModeRGB, false, {0, 0, 0}},
                        {kModeLab, true, {0, 128, 128}},
                        {kModeLab, false, {0, 128, 128}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer(3 * 8, 77);  // 2 rows of 8 bytes, 2 pixels each
    FilterRecord record{};
    record.imageMode = c.mode;
    record.outRect = {0, 0, 2, 2};
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    record.outRowBytes = 8;
    record.outData = buffer.data();
    FillOutputBackground(record, c.white);
    for (int row = 0; row < 2; ++row) {
      for (int b = 0; b < 6; ++b) EXPECT_EQ(buffer[size_t(row * 8 + b)], c.expected[b % 3]) << c.mode;
      EXPECT_EQ(buffer[size_t(row * 8 + 6)], 77);
      EXPECT_EQ(buffer[size_t(row * 8 + 7)], 77);
    }
    EXPECT_EQ(buffer[16], 77);  // the row below the rectangle
  }
}

}  // namespace
}  // namespace lm::pixelfx

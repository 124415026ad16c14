// The histogram's statistics and display ceiling against figures worked out
// by hand, and the empty histogram.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixelkit/histogram.h"

namespace lm::pixelkit {
namespace {

HistogramRecord Counted(const std::vector<uint8_t>& levels, int32_t step = 1) {
  HistogramRecord h{};
  ResetHistogram(&h);
  AccumulateHistogram(1, int32_t(levels.size()) / step, levels.data(), int32_t(levels.size()), step, &h);
  FinishHistogram(&h);
  return h;
}

TEST(Histogram, StatisticsCeilingAndMedians) {
  // 50 pixels at 0 and 50 at 255.
  std::vector<uint8_t> halves(100, 0);
  std::fill(halves.begin() + 50, halves.end(), 255);
  HistogramRecord h = Counted(halves);
  EXPECT_EQ(h.total, 100);
  EXPECT_EQ(h.counts[0], 50u);
  EXPECT_DOUBLE_EQ(h.mean, 127.5);
  EXPECT_DOUBLE_EQ(h.deviation, 127.5);
  EXPECT_EQ(h.ceiling, 55u);            // the 26th-largest count is 0: the largest, 50 x 10 / 9
  EXPECT_DOUBLE_EQ(h.medianFigure, 0);  // one level holds half the pixels
  EXPECT_EQ(MedianLevel(h), 0);

  // Every level once, then level 9 nine times more: the 26th-largest count is 1.
  std::vector<uint8_t> ramp;
  for (int v = 0; v < 256; ++v) ramp.push_back(uint8_t(v));
  for (int i = 0; i < 9; ++i) ramp.push_back(9);
  h = Counted(ramp);
  EXPECT_EQ(h.ceiling, 1u);  // 1 x 10 / 9
  EXPECT_EQ(MedianLevel(h), 123);
  EXPECT_DOUBLE_EQ(h.medianFigure, 122);  // 10 and 122 ones reach half of 265 (132): 123 levels, less one

  // Every other byte (a pixel step of 2).
  h = Counted({7, 200, 7, 200}, 2);
  EXPECT_EQ(h.total, 2);
  EXPECT_EQ(h.counts[7], 2u);
  EXPECT_EQ(h.counts[200], 0u);

  // Empty: the ceiling is never 0 and the figures are 0, not divisions by 0.
  h = Counted({});
  EXPECT_EQ(h.ceiling, 1u);
  EXPECT_EQ(h.mean, 0.0);
  EXPECT_EQ(h.deviation, 0.0);
  EXPECT_EQ(h.binSpread, 0.0);
  EXPECT_EQ(h.mode, 0);
  EXPECT_EQ(MedianLevel(h), 0);
}

TEST(Histogram, ModeSpreadAndTwoAccumulations) {
  // All 7: mode, mean and median 7, no deviation; the 231st smallest count
  // is 0, so the ceiling comes from the largest.
  const std::vector<uint8_t> sevens(90, 7);
  HistogramRecord h = Counted(sevens);
  EXPECT_EQ(h.mode, 7);
  EXPECT_EQ(h.mean, 7.0);
  EXPECT_EQ(h.deviation, 0.0);
  EXPECT_EQ(MedianLevel(h), 7);
  EXPECT_EQ(h.ceiling, 100u);  // 90 x 10 / 9
  EXPECT_EQ(h.binSpread, 0.0);

  // Two rectangles add up; the lowest of two equal counts is the mode.
  ResetHistogram(&h);
  const uint8_t first[4] = {9, 3, 9, 3};
  const uint8_t second[6] = {3, 200, 9, 5, 5, 5};
  AccumulateHistogram(2, 2, first, 2, 1, &h);
  AccumulateHistogram(2, 2, second, 3, 1, &h);  // 3, 200 / 5, 5
  FinishHistogram(&h);
  EXPECT_EQ(h.total, 8);
  EXPECT_EQ(h.counts[3], 3u);
  EXPECT_EQ(h.counts[9], 2u);
  EXPECT_EQ(h.counts[5], 2u);
  EXPECT_EQ(h.mode, 3);
  EXPECT_DOUBLE_EQ(h.mean, (9 * 2 + 3 * 3 + 200 + 5 * 2) / 8.0);

  // Every level once and level 0 a hundred times more: the sorted counts
  // at 64 and 192 are both 1.
  std::vector<uint8_t> ramp(100, 0);
  for (int v = 0; v < 256; ++v) ramp.push_back(uint8_t(v));
  EXPECT_EQ(Counted(ramp).binSpread, 0.0);
  // 128 levels twice, 128 once: 1.5 x (2 - 1).
  std::vector<uint8_t> uneven;
  for (int v = 0; v < 256; ++v) uneven.insert(uneven.end(), v < 128 ? 2 : 1, uint8_t(v));
  EXPECT_EQ(Counted(uneven).binSpread, 1.5);
}

TEST(Histogram, GrayOfRgbAndCmyk) {
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 10, 20, 30};
  uint8_t gray[3];
  RgbToGray(1, 3, rgb, 9, 3, 1, gray, 3);
  EXPECT_EQ(gray[0], 77);
  EXPECT_EQ(gray[1], 150);
  EXPECT_EQ(gray[2], (77 * 10 + 150 * 20 + 28 * 30) / 255);
  // No ink gives the black byte itself; full ink in c, m, y darkens it to 0.
  const uint8_t cmyk[] = {255, 255, 255, 200, 0, 0, 0, 200};
  CmykToGray(1, 2, cmyk, 8, 4, 1, gray, 2);
  EXPECT_EQ(gray[0], 200);
  EXPECT_EQ(gray[1], 0);
}

}  // namespace
}  // namespace lm::pixelkit

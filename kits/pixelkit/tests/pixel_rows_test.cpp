// The row primitives on cases worked out by hand: copies with word
// remainders and steps, the overlapping copy down a buffer, the host's
// accelerated copy taking the job, ramps, bands and cubic interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "pixelkit/pixel_rows.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/services/accelerator_service.h"
#include "shell/module_globals.h"

namespace lm::pixelkit {
namespace {

TEST(CopyPixelRows, RemaindersStepsAndTheCopyDownABuffer) {
  for (int32_t columns : {3, 7}) {
    std::vector<uint8_t> src(2 * 9), dst(2 * 9, 0xEE);
    std::iota(src.begin(), src.end(), uint8_t(1));
    CopyPixelRows(2, columns, src.data(), 9, 1, dst.data(), 9, 1);
    for (int32_t r = 0; r < 2; ++r) {
      for (int32_t c = 0; c < 9; ++c) EXPECT_EQ(dst[size_t(r * 9 + c)], c < columns ? src[size_t(r * 9 + c)] : 0xEE);
    }
  }
  // One channel of interleaved RGB: the others stay.
  std::vector<uint8_t> rgb(12, 5), out(12, 9);
  for (int32_t c = 0; c < 4; ++c) rgb[size_t(3 * c + 1)] = uint8_t(100 + c);
  CopyPixelRows(1, 4, rgb.data() + 1, 12, 3, out.data() + 1, 12, 3);
  for (int32_t k = 0; k < 12; ++k) EXPECT_EQ(out[size_t(k)], k % 3 == 1 ? 100 + k / 3 : 9);
  // rows - 1 rows from row 0 onto row 1 of one buffer repeat row 0.
  std::vector<uint8_t> plane(5 * 6);
  std::iota(plane.begin(), plane.end(), uint8_t(0));
  CopyPixelRows(4, 6, plane.data(), 6, 1, plane.data() + 6, 6, 1);
  for (int32_t k = 0; k < 30; ++k) EXPECT_EQ(plane[size_t(k)], k % 6);
}

int32_t gAcceleratorCalls = 0;
int32_t TakesTheJob(...) {
  ++gAcceleratorCalls;
  return 1;
}

TEST(CopyPixelRows, TheHostsAcceleratedCopyLeavesTheLibraryOut) {
  AcceleratorService accelerator{};
  accelerator.CopyPixelRows = &TakesTheJob;
  accelerator.CopyPixelRect = &TakesTheJob;
  HostServices services{};
  services.accelerator = &accelerator;
  HostGlobals globals{};
  globals.hostServices = &services;
  HostGlobals* const saved = ModuleHostGlobals;
  ModuleHostGlobals = &globals;
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[4] = {};
  CopyPixelRows(1, 4, src, 4, 1, dst, 4, 1);
  EXPECT_EQ(gAcceleratorCalls, 0);  // the flag is clear: the library copies
  EXPECT_EQ(dst[3], 4);
  globals.useHostAccelerator = 1;
  uint8_t untouched[4] = {};
  CopyPixelRows(1, 4, src, 4, 1, untouched, 4, 1);
  CopyPixelRect(1, 2, src, 4, 1, untouched, 4, 1, 2);
  EXPECT_EQ(gAcceleratorCalls, 2);
  EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 4), std::vector<uint8_t>(4, 0));
  ModuleHostGlobals = saved;
}

TEST(CopyPixelRect, ContiguousPixelsIgnoreTheSteps) {
  const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t dst[8] = {};
  CopyPixelRect(2, 1, src, 4, 9, dst, 4, 9, 3);  // 3 bytes a row, steps ignored
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 3, 0, 5, 6, 7, 0}));
}

TEST(FillLinearRamp, RoundsEachStepToTheNearestLevel) {
  struct Case {
    int32_t count;
    uint8_t first, last;
    std::vector<uint8_t> want;  // empty: checked as the identity or its reverse
  };
  const Case cases[] = {{4, 0, 255, {0, 85, 170, 255}},
                        {3, 10, 0, {10, 5, 0}},
                        {5, 0, 10, {0, 3, 5, 8, 10}},
                        {256, 0, 255, {}},
                        {256, 255, 0, {}},
                        {1, 42, 7, {42}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out(size_t(c.count) + 1, 0xAB);
    FillLinearRamp(c.count, c.first, c.last, out.data());
    EXPECT_EQ(out.back(), 0xAB);  // nothing past the ramp
    for (int32_t i = 0; i < c.count; ++i) {
      const int32_t want = !c.want.empty() ? c.want[size_t(i)] : c.first == 0 ? i : 255 - i;
      EXPECT_EQ(out[size_t(i)], want) << c.count << " " << i;
    }
  }
}

TEST(BiasCurve, RunsFromZeroToOneThroughTheBias) {
  for (double bias : {0.2, 0.5, 0.8}) {
    EXPECT_DOUBLE_EQ(BiasCurve(bias, 0), 0);
    EXPECT_DOUBLE_EQ(BiasCurve(bias, 1), 1);
    EXPECT_NEAR(BiasCurve(bias, 0.5), bias, 1e-12);
  }
}

TEST(SplitRectIntoBands, CeilingBandsOneRowStripsAndEmptyTails) {
  struct Case {
    int32_t byRows, count;
    Rect16 rect;
    int32_t answer;
    std::vector<Rect16> want;
  };
  const Case cases[] = {
      {1, 4, {0, 2, 10, 5}, 4, {{0, 2, 3, 5}, {3, 2, 6, 5}, {6, 2, 9, 5}, {9, 2, 10, 5}}},
      {1, 6, {0, 0, 10, 1}, 6, {{0, 0, 2, 1}, {2, 0, 4, 1}, {4, 0, 6, 1}, {6, 0, 8, 1}, {8, 0, 10, 1}, {10, 0, 10, 1}}},
      {1, 8, {4, 0, 7, 3}, 3, {{4, 0, 5, 3}, {5, 0, 6, 3}, {6, 0, 7, 3}}},
      {0, 2, {1, 10, 3, 13}, 2, {{1, 10, 3, 12}, {1, 12, 3, 13}}},
      {1, 3, {5, 0, 5, 4}, 0, {}},
  };
  for (const Case& c : cases) {
    Rect16 out[8];
    std::fill(std::begin(out), std::end(out), Rect16{-1, -1, -1, -1});
    ASSERT_EQ(SplitRectIntoBands(c.byRows, c.count, &c.rect, out), c.answer);
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(out[i], c.want[i]) << i;
    EXPECT_EQ(out[c.want.size()], (Rect16{-1, -1, -1, -1}));  // nothing past the strips
  }
}

TEST(CubicInterpolate, FractionsClampingAndTruncation) {
  uint8_t samples[16];
  std::iota(samples, samples + 16, uint8_t(10));
  EXPECT_EQ(CubicInterpolate(samples, 0, 0, -0.5), samples[5]);
  // fy 0 reads row 1 only: other rows changed change nothing.
  const uint8_t rowOnly = CubicInterpolate(samples, 0.5f, 0, -0.5);
  uint8_t noisy[16];
  std::copy(samples, samples + 16, noisy);
  noisy[0] = noisy[15] = 255;
  EXPECT_EQ(CubicInterpolate(noisy, 0.5f, 0, -0.5), rowOnly);
  EXPECT_EQ(rowOnly, 15);  // a linear row: 14 + 0.5 between 15 and 16 lands on 15.5, truncated
  // The outer weights are negative (-0.125 each at a half with a = -1): a
  // bump sums to 318.75 and a dip to -63.75, held at 255 and 0.
  const uint8_t bump[16] = {0, 0, 0, 0, 0, 255, 255, 0};
  EXPECT_EQ(CubicInterpolate(bump, 0.5f, 0, -1.0), 255);
  const uint8_t dip[16] = {0, 0, 0, 0, 255, 0, 0, 255};
  EXPECT_EQ(CubicInterpolate(dip, 0.5f, 0, -1.0), 0);
  // Both fractions: the kernel at quarter points, worked out by hand, on a
  // lone 200 at sample 5 (a = 0: weights 27/32 at 1/4 and 5/32 at 3/4).
  uint8_t lone[16] = {};
  lone[5] = 200;
  EXPECT_EQ(CubicInterpolate(lone, 0.25f, 0.75f, 0.0), 26);  // 200 x 27/32 x 5/32 = 26.37
  // Row weights of fy alone (fx 0): a = 0 makes the kernel the smoothstep
  // 1 - 3t^2 + 2t^3; 254.9999 is found as 255 x w with a fraction just short.
  uint8_t column[16] = {};
  column[5] = 255;
  const double w = 1 - 3 * 0.001 * 0.001 + 2 * 0.001 * 0.001 * 0.001;
  EXPECT_LT(255 * w, 255.0);
  EXPECT_EQ(CubicInterpolate(column, 0, 0.001f, 0.0), 254);
}

}  // namespace
}  // namespace lm::pixelkit

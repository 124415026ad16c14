// Stroke adjustment: the rounding of band edges to pixel edges, which paths
// it takes and which it leaves to the smooth road, and the raster painting
// frames and rules of smooth edges as whole pixels.
#include <gtest/gtest.h>

#include <vector>

#include "host/draw_raster.h"
#include "host/host.h"
#include "host/stroke_adjust.h"
#include "sdk/fixed.h"

namespace {

using lm::DoublePoint;
using lm::host::PixelRectangle;
using lm::host::StrokeEnds;

TEST(StrokeAdjust, EdgesRoundToPixelEdgesAndABandKeepsOnePixel) {
  struct Case {
    double from, to;
    int32_t low, high;
  } cases[] = {
      {17.5, 22.5, 18, 23},          // a five-pixel band on half pixels
      {-2.5, 2.5, -2, 3},            // across the picture's edge
      {104.635, 104.755, 105, 106},  // thinner than a pixel: the pixel it lies on
      {10.0, 10.0, 10, 11},          // no width at all
      {3.2, 7.9, 3, 8},
  };
  for (const Case& c : cases) {
    int32_t low = 0, high = 0;
    lm::host::SnapSpan(c.from, c.to, &low, &high);
    EXPECT_EQ(low, c.low) << c.from << ".." << c.to;
    EXPECT_EQ(high, c.high) << c.from << ".." << c.to;
  }
}

TEST(StrokeAdjust, OnlyRectanglesAlongTheAxesSnap) {
  const std::vector<DoublePoint> closed{{9.6, 4.4}, {30.2, 4.4}, {30.2, 20.5}, {9.6, 20.5}, {9.6, 4.4}};
  const auto box = lm::host::SnappedRectangle(closed.data(), 5);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->left, 10);
  EXPECT_EQ(box->right, 30);
  EXPECT_EQ(box->top, 4);
  EXPECT_EQ(box->bottom, 21);
  EXPECT_TRUE(lm::host::SnappedRectangle(closed.data(), 4));
  const std::vector<DoublePoint> slanted{{0, 0}, {10, 0.5}, {10, 10}, {0, 10}};
  EXPECT_FALSE(lm::host::SnappedRectangle(slanted.data(), 4));
  const std::vector<DoublePoint> fivePoints{{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}};
  EXPECT_FALSE(lm::host::SnappedRectangle(fivePoints.data(), 5));
}

TEST(StrokeAdjust, AStrokeIsARectangleASegmentOrNothing) {
  const StrokeEnds mitred{3, StrokeEnds::Cap::kButt, true};
  // A closed square: four bands whose ends reach over the bands they meet.
  const std::vector<DoublePoint> square{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
  const int32_t five = 5;
  const auto bands = lm::host::SnappedStroke(square.data(), &five, 1, mitred);
  ASSERT_TRUE(bands);
  ASSERT_EQ(bands->size(), 4u);
  const PixelRectangle top = (*bands)[0];
  EXPECT_EQ(top.left, 9);
  EXPECT_EQ(top.right, 32);
  EXPECT_EQ(top.top, 9);
  EXPECT_EQ(top.bottom, 12);

  // An open line: butt ends stop at the points, square ones reach beyond.
  const std::vector<DoublePoint> line{{5.2, 20.5}, {15.2, 20.5}};
  const int32_t two = 2;
  const auto butt = lm::host::SnappedStroke(line.data(), &two, 1, mitred);
  ASSERT_TRUE(butt);
  EXPECT_EQ((*butt)[0].left, 5);
  EXPECT_EQ((*butt)[0].right, 15);
  const auto square2 = lm::host::SnappedStroke(line.data(), &two, 1, {3, StrokeEnds::Cap::kSquare, true});
  ASSERT_TRUE(square2);
  EXPECT_EQ((*square2)[0].left, 4);
  EXPECT_EQ((*square2)[0].right, 17);
  // A single segment has no corner, so its join does not matter.
  EXPECT_TRUE(lm::host::SnappedStroke(line.data(), &two, 1, {3, StrokeEnds::Cap::kButt, false}));

  // What rectangles do not draw is left to the smooth road.
  const std::vector<DoublePoint> slanted{{0, 0}, {10, 1}};
  const std::vector<DoublePoint> turnsBack{{0, 0}, {10, 0}, {4, 0}};
  const int32_t three = 3;
  EXPECT_FALSE(lm::host::SnappedStroke(slanted.data(), &two, 1, mitred));
  EXPECT_FALSE(lm::host::SnappedStroke(turnsBack.data(), &three, 1, mitred));
  EXPECT_FALSE(lm::host::SnappedStroke(line.data(), &two, 1, {3, StrokeEnds::Cap::kRound, true}));
  EXPECT_FALSE(lm::host::SnappedStroke(square.data(), &five, 1, {3, StrokeEnds::Cap::kButt, false}));
}

// Fitted to the device grid, the raster draws a frame on half pixels and a
// rule thinner than a pixel with whole pixels of the ink and of the paper
// only; not fitted, both keep their smooth, grey edges.
TEST(StrokeAdjust, TheFittedRasterPaintsFramesAndThinRulesAsWholePixels) {
  for (const bool fitted : {true, false}) {
    SCOPED_TRACE(fitted ? "fitted" : "not fitted");
    const lm::FixedRect area{0, 0, 40 << 16, 40 << 16};
    lm::host::RasterTarget raster(area, 72);
    raster.SetDeviceFitting(fitted);
    lm::DrawState state{};
    state.penColor.model = lm::FourCC("rgb ");
    state.penColor.tint = 65535;
    state.penInkKind = 1;
    state.penJoin = 2;
    state.penCap = 2;
    state.miterLimit = 10 << 16;
    state.penWidth = state.penHeight = 3 << 16;
    const std::vector<DoublePoint> frame{{10, 10}, {10, 30}, {30, 30}, {30, 10}, {10, 10}};
    const int32_t five = 5, two = 2;
    raster.PaintPath(state, frame.data(), &five, 1, false, lm::kPathStroke);
    state.penWidth = state.penHeight = lm::DoubleToFixed(0.12);
    const std::vector<DoublePoint> rule{{35.3, 2}, {35.3, 38}};  // down column 35
    raster.PaintPath(state, rule.data(), &two, 1, false, lm::kPathStroke);
    int32_t greys = 0;
    for (int32_t y = 0; y < raster.height(); ++y) {
      for (int32_t x = 0; x < raster.width(); ++x) {
        const auto p = raster.Rgb(x, y);
        greys += p.r != 0 && p.r != 255;
        if (!fitted) continue;
        const bool frameInk = x >= 9 && x < 32 && y >= 9 && y < 32 && !(x >= 12 && x < 29 && y >= 12 && y < 29);
        const bool ruleInk = x == 35 && y >= 2 && y < 38;
        EXPECT_EQ(p.r, frameInk || ruleInk ? 0 : 255) << x << "," << y;
      }
    }
    if (!fitted) {
      EXPECT_GT(greys, 100);
    }
  }
}

// An image along the axes covers each pixel its box reaches into and the
// one past its far edges.
TEST(StrokeAdjust, AFittedImageCoversThePixelsItsBoxReachesAndOneMore) {
  struct Case {
    double from, to;
    int32_t low, high;
  } cases[] = {
      {10.0, 30.0, 10, 31},  // on pixel edges: one more at the far edge
      {10.3, 30.3, 10, 31},  // from within a pixel
      {10.2, 30.8, 10, 31},  // to near the next edge
      {10.6, 10.9, 10, 11},  // within one pixel
      {10.5, 11.5, 10, 12},  // one pixel wide across two
      {-3.5, 2.0, -4, 3},    // across the picture's edge
  };
  for (const Case& c : cases) {
    int32_t low = 0, high = 0;
    ASSERT_TRUE(lm::host::ImageSpan(c.from, c.to, &low, &high));
    EXPECT_EQ(low, c.low) << c.from << ".." << c.to;
    EXPECT_EQ(high, c.high) << c.from << ".." << c.to;
  }
  int32_t low = 0, high = 0;
  EXPECT_FALSE(lm::host::ImageSpan(0, 1e300, &low, &high));

  // Two columns, black then grey, placed at 10.3 points on both axes, four
  // and a half points a pixel.
  const std::vector<uint8_t> rgba{0, 0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 255, 128, 128, 128, 255};
  lm::host::Host host;  // whose images know how each object blends
  for (const bool fitted : {true, false}) {
    SCOPED_TRACE(fitted ? "fitted" : "not fitted");
    lm::host::RasterTarget raster(lm::FixedRect{0, 0, 40 << 16, 40 << 16}, 72);
    raster.SetDeviceFitting(fitted);
    const lm::DrawState state{};
    raster.PaintImage(state, rgba, 2, 2, lm::DoubleToFixed(10.3), lm::DoubleToFixed(10.3), 4.5);
    // 10.3 to 19.3: pixels 10 to 19, the black column on 10 to 14.
    for (int32_t x = 8; x < 21; ++x) {
      const uint8_t want = x < 10 || x > 19 ? 255 : x < 15 ? 0 : 128;
      if (fitted) {
        EXPECT_EQ(raster.Rgb(x, 12).r, want) << x;
      }
    }
    if (!fitted) {
      EXPECT_NE(raster.Rgb(10, 12).r, 0) << "a pixel the image covers in part";
    }
  }
}

// Stretched less than four times, a fitted image is interpolated between
// its pixels from the first pixel of the span on (as pdftoppm draws three
// grey levels over ten pixels), the last level kept to the far edge.
TEST(StrokeAdjust, AFittedImageStretchedLessThanFourTimesIsInterpolated) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < 3; ++y) {
    for (const uint8_t level : {0, 60, 120}) rgba.insert(rgba.end(), {level, level, level, 255});
  }
  lm::host::Host host;
  lm::host::RasterTarget raster(lm::FixedRect{0, 0, 40 << 16, 40 << 16}, 72);
  raster.SetDeviceFitting(true);
  raster.PaintImage(lm::DrawState{}, rgba, 3, 3, 10 << 16, 10 << 16, 3.0);
  const int want[] = {255, 0, 18, 36, 54, 72, 90, 108, 120, 120, 120, 255};
  for (int32_t x = 9; x < 21; ++x) EXPECT_NEAR(raster.Rgb(x, 15).r, want[x - 9], 1) << x;
}

}  // namespace

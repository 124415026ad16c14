// The drawers of gradient fills called directly: the index-buffer
// primitives, the kind rasterizers, the pixel renderer (its pixel maps
// caught at the port) and the band drawers (read through the recording port).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "directional_ramp.h"
#include "gradient_bands.h"
#include "gradient_fixture.h"
#include "gradient_raster.h"
#include "gradient_state.h"
#include "gradient_steps.h"
#include "host/draw_recording.h"
#include "index_primitives.h"
#include "sdk/services/document_service.h"
#include "transform_kind.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;
using lm::host::DrawCall;
using lm::host::RecordingPort;

// --- index-buffer primitives

struct Buffer {
  Buffer(int32_t w, int32_t h) : bytes(size_t(w * h), 0), view{bytes.data(), w, h} {}
  uint8_t At(int32_t x, int32_t y) const { return bytes[size_t(y * view.width + x)]; }
  int32_t Count(uint8_t v) const { return int32_t(std::count(bytes.begin(), bytes.end(), v)); }
  std::vector<uint8_t> bytes;
  IndexBuffer view;
};

TEST(IndexPrimitives, EllipsesLinesAndClipping) {
  ResetPixelOrigin();
  {
    Buffer b(40, 40);
    FillEllipseIndex(10, 20, 30, 20, 7, b.view);  // no width: a vertical line, grown 1.4 times
    EXPECT_EQ(b.Count(7), 29);
    EXPECT_EQ(b.At(20, 6), 7);
    EXPECT_EQ(b.At(20, 34), 7);
  }
  {
    Buffer b(40, 40);
    FillEllipseIndex(15, 5, 15, 25, 7, b.view);  // no height: a horizontal line, grown 1.4 times
    EXPECT_EQ(b.At(15, 15), 7);
    EXPECT_EQ(b.Count(7), 29);  // half 10 grown by 4 on each side
  }
  {
    // A box of half-axes 10 about (50, 50) fills out to 14 each way.
    Buffer b(100, 100);
    FillEllipseIndex(40, 40, 60, 60, 9, b.view);
    EXPECT_EQ(b.At(50, 36), 9);
    EXPECT_EQ(b.At(50, 64), 9);
    EXPECT_EQ(b.At(36, 50), 9);
    EXPECT_EQ(b.At(50, 34), 0);
    EXPECT_EQ(b.At(66, 50), 0);
    EXPECT_EQ(b.At(40, 40), 9);  // the box's own corner lies inside
  }
  {
    // Figures far outside the buffer write nothing; the origin moves them.
    Buffer b(10, 10);
    FillRectIndex(-1000000, -1000000, -5, -5, 1, b.view);
    FillSpanH(20, 2000000000, 3, 1, b.view);
    EXPECT_EQ(b.Count(1), 0);
    SetPixelOrigin(5, 5);
    FillRectIndex(0, 0, 100, 100, 2, b.view);
    ResetPixelOrigin();
    EXPECT_EQ(b.Count(2), 25);
    EXPECT_EQ(b.At(4, 4), 0);
  }
  EXPECT_EQ(ClampToPixel(1e9), 32767);
  EXPECT_EQ(ClampToPixel(-1e9), -32767);
  EXPECT_EQ(ClampToPixel(std::nan("")), 0);
  EXPECT_EQ(LerpByFraction(10, 20, 0.0f), 10);
  EXPECT_EQ(LerpByFraction(10, 20, 1.0f), 20);
  EXPECT_EQ(LerpByFraction(0, 256, 0.5f), 128);
}

TEST(IndexPrimitives, PolygonsFillFromFirstToLastCrossing) {
  ResetPixelOrigin();
  struct Case {
    const char* name;
    std::vector<PixelPoint> points;
    std::vector<std::pair<int, int>> filled, empty;  // (x, y)
  };
  const Case cases[] = {
      {"two points", {{5, 5}, {20, 20}}, {}, {{5, 5}, {10, 10}}},
      // A square with a square hole, as one polygon: the hole is filled.
      {"compound",
       {{2, 2}, {2, 30}, {30, 30}, {30, 2}, {2, 2}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}},
       {{15, 15}, {5, 5}, {25, 25}},
       {{35, 15}}},
      // A U: the notch between its arms is filled.
      {"notch",
       {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {2, 22}, {20, 22}, {20, 10}, {2, 10}},
       {{15, 5}, {15, 25}},
       {{15, 35}}},
      // Coordinates at the 16-bit ends: the row stays bounded and whole.
      {"huge", {{-32767, -32767}, {-32767, 32767}, {32767, 32767}, {32767, -32767}}, {{0, 0}, {39, 39}}, {}},
  };
  for (const Case& c : cases) {
    Buffer b(40, 40);
    EXPECT_EQ(FillPolygonIndex(c.points, 3, b.view), 0) << c.name;
    for (auto [x, y] : c.filled) EXPECT_EQ(b.At(x, y), 3) << c.name << " " << x << "," << y;
    for (auto [x, y] : c.empty) EXPECT_EQ(b.At(x, y), 0) << c.name << " " << x << "," << y;
  }
}

// --- kind rasterizers

class Rasterizers : public EngineTest {
 protected:
  struct Run {
    std::vector<uint8_t> bytes;
    int32_t w, h;
    uint8_t At(int32_t x, int32_t y) const { return bytes[size_t(y * w + x)]; }
  };
  Run Rasterize(const lm::GradientInk& ink, int32_t w, int32_t h, int32_t n = 256) {
    Run run{std::vector<uint8_t>(size_t(w * h), 0), w, h};
    const RenderContext context{&ink, {}, {0, 0, w, h}, {0, 0, w, h}, {run.bytes.data(), w, h}, nullptr, n};
    ResetPixelOrigin();
    EXPECT_EQ(RasterizerOf(ink.header.kind)(context), 0);
    return run;
  }
  static lm::GradientInk Points(int32_t kind, lm::FixedPoint p0, lm::FixedPoint p1, uint32_t flags = 0) {
    lm::GradientInk ink = Ink(kind, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, flags);
    ink.header.startPoint = p0, ink.header.endPoint = p1;
    return ink;
  }
};

TEST_F(Rasterizers, BoxKindsStopShortOfTheLastStep) {
  for (int32_t kind : {lm::kGradientRectangular, lm::kGradientElliptical}) {
    const Run r = Rasterize(Points(kind, {0x8000, 0x8000}, {0x8000, 0x8000}), 60, 40);
    EXPECT_EQ(*std::max_element(r.bytes.begin(), r.bytes.end()), 254) << kind;
    // Insets below a pixel leave the first steps on the frame's corner.
    EXPECT_LE(r.At(0, 0), 12) << kind;
    EXPECT_GT(r.At(30, 20), 200) << kind;
  }
}

TEST_F(Rasterizers, DirectionalRowsColumnsAndDiagonal) {
  const uint32_t fromPoints = lm::kGradientEditorPoints;
  // Points sharing x: every row one value, growing downwards.
  const Run down = Rasterize(Points(2, {0, 0x4000}, {0x10000, 0x4000}, fromPoints), 30, 50);
  for (int32_t y = 0; y < 50; ++y)
    EXPECT_EQ(std::count(down.bytes.begin() + y * 30, down.bytes.begin() + y * 30 + 30, down.At(0, y)), 30);
  EXPECT_LT(down.At(0, 0), down.At(0, 49));
  // Points sharing y: every row the same, growing to the right.
  const Run across = Rasterize(Points(2, {0x4000, 0}, {0x4000, 0x10000}, fromPoints), 50, 30);
  for (int32_t y = 1; y < 30; ++y)
    EXPECT_TRUE(std::equal(across.bytes.begin(), across.bytes.begin() + 50, across.bytes.begin() + y * 50));
  EXPECT_EQ(across.At(0, 0), 0);
  EXPECT_EQ(across.At(49, 0), 49 * 256 / 50);  // the end lies at the frame's right edge
  // Automatic, pointing 45 degrees down-right on a square: corner to corner.
  const Run diagonal = Rasterize(Points(2, {0x8000, 0x8000}, {0x10000, 0x10000}), 64, 64);
  EXPECT_EQ(diagonal.At(0, 0), 0);
  EXPECT_GE(diagonal.At(63, 63), 250);
  EXPECT_NEAR(diagonal.At(63, 0), 128, 3);
  EXPECT_EQ(diagonal.At(63, 0), diagonal.At(0, 63));
}

TEST(DirectionalRamp, RunsGiveEveryPixelTheRulesStep) {
  // A row holds, pixel for pixel, the step the ramp's rule gives that
  // pixel, whether written in runs (steps of many pixels) or pixel by
  // pixel: fractional starts, starts before and past the row, ramps shorter
  // than their steps, reversed ramps.
  struct Case {
    double start, length;
    int32_t n;
    bool reversed;
    int32_t width;
  };
  const Case cases[] = {
      {0, 2000, 256, false, 2000},           {-0.37, 1999, 256, false, 2000},   {12.5, 333, 256, true, 400},
      {-700.25, 2828, 256, false, 900},      {350.9, 40, 256, false, 500},      {3.3, 1000, 7, true, 1200},
      {-5000, 100, 256, false, 300},         {5000, 100, 256, true, 300},       {0.999999, 1, 256, false, 10},
      {-1e-9, 4096.0 / 3, 256, false, 1500}, {-0.37, 40000, 256, false, 41000}, {12.5, 5000, 256, true, 5100},
      {-700.25, 9000.5, 37, false, 8000},
  };
  for (const Case& c : cases) {
    const RampRow ramp{c.start, c.length, c.n, c.reversed ? c.n - 1 : 0};
    std::vector<uint8_t> row(size_t(c.width), 0xAA);
    ramp.Fill(row.data(), c.width);
    int32_t wrong = 0;
    for (int32_t x = 0; x < c.width; ++x) wrong += row[size_t(x)] != ramp.ValueAt(x);
    EXPECT_EQ(wrong, 0) << "start " << c.start << " length " << c.length;
  }
}

TEST_F(Rasterizers, RadialSweepSymmetryAndFullTurn) {
  // End straight right of the centre: the mirrored sweep is symmetric about that axis.
  const Run mirrored = Rasterize(Points(1, {0x8000, 0x8000}, {0x8000, 0x10000}), 81, 81);
  // The centre lies at pixel (41, 41): rows 41 - d and 41 + d mirror each other.
  for (int32_t y = 2; y < 41; ++y)
    for (int32_t x = 0; x < 81; x += 7) EXPECT_NEAR(mirrored.At(x, y), mirrored.At(x, 82 - y), 2) << x << "," << y;
  EXPECT_LT(mirrored.At(80, 41), 10);  // colour 0 at the right
  EXPECT_GT(mirrored.At(0, 40), 245);  // the last half a turn away
  const Run full = Rasterize(Points(1, {0x8000, 0x8000}, {0x8000, 0x10000}, lm::kGradientFullTurn), 81, 81);
  const Run back = Rasterize(
      Points(1, {0x8000, 0x8000}, {0x8000, 0x10000}, lm::kGradientFullTurn | lm::kGradientCounterClockwise), 81, 81);
  for (int32_t x = 0; x < 81; x += 5) EXPECT_EQ(full.At(x, 10) + back.At(x, 10), 255) << x;
  // Once round from the right, a quarter turn a quadrant: below, left, above.
  EXPECT_NEAR(full.At(41, 80), 64, 4);
  EXPECT_NEAR(full.At(0, 41), 128, 4);
  EXPECT_NEAR(full.At(41, 0), 191, 4);
}

TEST_F(Rasterizers, SpiralWrapsRoundTheByte) {
  const Run r = Rasterize(Points(6, {0x8000, 0x8000}, {0x8000, 0x10000}), 80, 80);
  // Somewhere a neighbour steps from the top of the byte back to its bottom.
  int32_t wraps = 0;
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 1; x < 80; ++x) wraps += r.At(x - 1, y) >= 240 && r.At(x, y) <= 15;
  EXPECT_GT(wraps, 0);
  EXPECT_GT(*std::max_element(r.bytes.begin(), r.bytes.end()), 250);
  const Run reversed = Rasterize(
      Points(6, {0x8000, 0x8000}, {0x8000, 0x10000}, lm::kGradientFullTurn | lm::kGradientCounterClockwise), 80, 80);
  const Run once = Rasterize(Points(6, {0x8000, 0x8000}, {0x8000, 0x10000}, lm::kGradientFullTurn), 80, 80);
  for (size_t i = 0; i < once.bytes.size(); i += 97) EXPECT_EQ(once.bytes[i] ^ 0xFF, reversed.bytes[i]);
}

TEST_F(Rasterizers, ShapeFollowsTheOutlineInward) {
  // A 100 x 100 square outline, inner copy at its middle half.
  const std::vector<lm::DoublePoint> outline = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const int32_t counts[] = {4};
  lm::DrawFillRecord fill{};
  fill.area = {0, 0, 100 << 16, 100 << 16};
  fill.points = outline.data(), fill.counts = counts, fill.subpaths = 1;
  lm::GradientInk ink = Points(3, {0x4000, 0x4000}, {0xC000, 0xC000});
  std::vector<uint8_t> bytes(100 * 100, 0);
  const RenderContext context{&ink,  fill.area, {0, 0, 100, 100}, {0, 0, 100, 100}, {bytes.data(), 100, 100},
                              &fill, 256};
  ResetPixelOrigin();
  ASSERT_EQ(RasterizeShape(context), 0);
  EXPECT_EQ(bytes[50 * 100 + 50], 255);  // the inner outline is the last step
  EXPECT_EQ(bytes[50 * 100 + 30], 255);
  EXPECT_LE(bytes[50 * 100 + 1], 25);
  EXPECT_NEAR(bytes[50 * 100 + 12], 128, 8);  // half of the 25 pixels toward the inner outline
}

// --- turning views: the box kinds along the shape rule

TEST(TransformKind, PlainScalesMirrorAndEverythingElseTurns) {
  const double c = std::cos(0.5), s = std::sin(0.5);
  struct Case {
    const char* name;
    lm::Matrix matrix;
    bool offscreen;
    bool rotating, flipH, flipV;
  } cases[] = {
      {"identity", {{1, 0, 0, 0, 1, 0, 7, 9, 1}}, false, false, false, false},
      {"mirror h", {{-1, 0, 0, 0, 1, 0, 0, 0, 1}}, false, false, true, false},
      {"mirror v", {{1, 0, 0, 0, -1, 0, 0, 0, 0}}, false, false, false, true},
      {"turned", {{c, s, 0, -s, c, 0, 0, 0, 1}}, false, true, false, false},
      {"scaled", {{2, 0, 0, 0, 2, 0, 0, 0, 1}}, false, true, false, false},
      {"projective", {{1, 0, 0.5, 0, 1, 0, 0, 0, 1}}, false, true, false, false},
      {"offscreen mirror", {{-1, 0, 0, 0, 1, 0, 0, 0, 1}}, true, true, false, false},
      {"offscreen identity", {{1, 0, 0, 0, 1, 0, 0, 0, 1}}, true, false, false, false},
  };
  for (const Case& k : cases) {
    const TransformKind t = ClassifyTransform(k.matrix, k.offscreen);
    EXPECT_EQ(t.rotating, k.rotating) << k.name;
    EXPECT_EQ(t.flipHorizontal, k.flipH) << k.name;
    EXPECT_EQ(t.flipVertical, k.flipV) << k.name;
  }
}

TEST(EllipsePolygon, PointsLieOnTheInscribedEllipseAtTheViewsResolution) {
  struct Case {
    const char* name;
    lm::FixedRect rect;
    double zoom;
    double tolerance;  // points off the ellipse, in points
  } cases[] = {
      {"circle at 100 %", {0, 0, 100 << 16, 100 << 16}, 1.0, 0.2},
      {"wide oval at 400 %", {10 << 16, -20 << 16, 40 << 16, 180 << 16}, 4.0, 0.1},
      {"no zoom", {0, 0, 50 << 16, 80 << 16}, 0.0, 0.3},
      {"huge at high zoom", {0, 0, 20000 << 16, 30000 << 16}, 200.0, 60.0},
      {"zero wide", {0, 5 << 16, 100 << 16, 5 << 16}, 1.0, 0.01},
  };
  for (const Case& k : cases) {
    std::vector<lm::DoublePoint> points;
    ASSERT_EQ(MakeEllipsePolygon(k.rect, k.zoom, points), 0) << k.name;
    ASSERT_GE(points.size(), 5u) << k.name;
    EXPECT_LE(points.size(), kEllipsePolygonCapacity) << k.name;
    const double top = lm::FixedToDouble(k.rect.top), left = lm::FixedToDouble(k.rect.left);
    const double a = lm::FixedToDouble(k.rect.right - k.rect.left) / 2;
    const double b = lm::FixedToDouble(k.rect.bottom - k.rect.top) / 2;
    double worst = 0;
    for (const lm::DoublePoint& p : points) {
      const double dx = p.h - (left + a), dy = p.v - (top + b);
      if (a == 0) {
        EXPECT_NEAR(dx, 0, 1e-3) << k.name;
        EXPECT_LE(std::abs(dy), b + 1e-3) << k.name;
        continue;
      }
      // The distance to the ellipse along the ray through the centre.
      const double r = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
      worst = std::max(worst, std::abs(r - 1) * std::max(a, b));
    }
    EXPECT_LE(worst, k.tolerance) << k.name;
    // Closed: it ends where it started.
    EXPECT_NEAR(points.back().h, points.front().h, 1e-3) << k.name;
    EXPECT_NEAR(points.back().v, points.front().v, 1e-3) << k.name;
  }
  // The same ellipse comes in more points at a higher zoom.
  std::vector<lm::DoublePoint> coarse, fine;
  ASSERT_EQ(MakeEllipsePolygon(cases[1].rect, 1.0, coarse), 0);
  ASSERT_EQ(MakeEllipsePolygon(cases[1].rect, 8.0, fine), 0);
  EXPECT_GT(fine.size(), coarse.size());
}

// A turned view draws the box kinds along the shape rule: the innermost
// step is reached and each pixel shows its nested box, checked against the
// boxes' own formula (a pixel's step is 256 x (1 - its relative distance
// from the centre), that distance the larger of the two axes' for
// rectangles and the elliptical radius in the grown box for ellipses).
TEST_F(Rasterizers, TurnedViewsDrawBoxKindsAlongTheShapeRule) {
  lm::DrawState* state = lm::ModuleHostGlobals->hostContext->drawState;
  const lm::DrawState saved = *state;
  state->viewTransformed = 1;
  state->viewMatrix = {{std::cos(0.5), std::sin(0.5), 0, -std::sin(0.5), std::cos(0.5), 0, 0, 0, 1}};
  constexpr int32_t w = 80, h = 60;
  struct Case {
    int32_t kind;
    double (*distance)(double dx, double dy);
  } cases[] = {
      {lm::kGradientRectangular, [](double dx, double dy) { return std::max(std::abs(dx) / 40, std::abs(dy) / 30); }},
      {lm::kGradientElliptical, [](double dx, double dy) { return std::sqrt((dx * dx / 1600 + dy * dy / 900) / 2); }},
  };
  for (const Case& k : cases) {
    const lm::GradientInk ink = Points(k.kind, {0x8000, 0x8000}, {0x8000, 0x8000});
    std::vector<uint8_t> bytes(size_t(w * h), 0);
    const RenderContext context{
        &ink, {0, 0, h << 16, w << 16}, {0, 0, w, h}, {0, 0, w, h}, {bytes.data(), w, h}, nullptr, 256};
    ResetPixelOrigin();
    ASSERT_EQ(RasterizerOf(k.kind)(context), 0) << k.kind;
    EXPECT_EQ(*std::max_element(bytes.begin(), bytes.end()), 255) << k.kind;
    int32_t off = 0;
    double total = 0;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const double r = k.distance(x + 0.5 - 40, y + 0.5 - 30);
        const double expected = std::clamp(std::floor(256 * (1 - r)), 0.0, 255.0);
        const double diff = std::abs(bytes[size_t(y * w + x)] - expected);
        total += diff;
        off += diff > 10;  // more than a pixel's step
      }
    }
    EXPECT_LE(off, w * h / 100) << k.kind;
    // Whole-pixel outlines put a pixel half a step (3 to 4 levels) off on average.
    EXPECT_LT(total / (w * h), 4.5) << k.kind;
  }
  *state = saved;
}

// --- the pixel renderer

struct CaughtMap {
  lm::PixelMapRecord record;
  std::vector<uint8_t> bytes, table, mask;
  int32_t v, h;
};
std::vector<CaughtMap>& Maps() {
  static std::vector<CaughtMap> maps;
  return maps;
}
int32_t CatchPixmap(const lm::PixelMapRecord* image, int32_t, int32_t v, int32_t h, const uint8_t* table,
                    const lm::PixelMapRecord* mask, int16_t) {
  CaughtMap caught{*image, {}, {}, {}, v, h};
  const size_t size = size_t(image->rowBytes) * size_t(image->bottom - image->top);
  caught.bytes.assign(image->baseAddr, image->baseAddr + size);
  if (table) caught.table.assign(table, table + 768);
  if (mask)
    caught.mask.assign(mask->baseAddr,
                       mask->baseAddr + size_t(image->right - image->left) * size_t(image->bottom - image->top));
  Maps().push_back(std::move(caught));
  return 0;
}

class PixelRenderer : public EngineTest {
 protected:
  PixelRenderer() : port_(false) {
    lm::ModuleHostGlobals->hostContext->drawPort->DrawPixmap = &CatchPixmap;
    Maps().clear();
  }
  int32_t Render(const lm::GradientInk& ink, lm::FixedRect area, bool buildTable = true) {
    if (BuildGradientSteps(ink, 256, steps_, buildTable) != 0) return -1;
    fill_ = {};
    fill_.area = area;
    const DrawerArguments a{ink, fill_, {0, 0, area.bottom - area.top, area.right - area.left}, steps_, 256, true};
    return RenderGradientPixels(a);
  }
  RecordingPort port_;
  GradientSteps steps_;
  lm::DrawFillRecord fill_{};
};

TEST_F(PixelRenderer, DrawsOneIndexedMapOfTheArea) {
  const lm::GradientInk ink = Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, lm::kGradientEditorPoints);
  lm::GradientInk across = ink;
  across.header.startPoint = {0, 0}, across.header.endPoint = {0, 0x10000};
  ASSERT_EQ(Render(across, {10 << 16, 20 << 16, 40 << 16, 120 << 16}), 0);
  ASSERT_EQ(Maps().size(), 1u);
  const CaughtMap& m = Maps()[0];
  EXPECT_EQ(m.record.mode, lm::kModeIndexed);
  EXPECT_EQ(m.record.right - m.record.left, 100);
  EXPECT_EQ(m.record.bottom - m.record.top, 30);
  EXPECT_EQ(m.v, 10);
  EXPECT_EQ(m.h, 20);
  EXPECT_EQ(m.table[0], 255);          // red at index 0
  EXPECT_EQ(m.table[512 + 255], 255);  // blue at 255
  EXPECT_EQ(m.bytes[0], 0);
  EXPECT_GE(m.bytes[99], 252);
  // Width or height 0: nothing drawn, result 0.
  Maps().clear();
  EXPECT_EQ(Render(across, {10 << 16, 20 << 16, 10 << 16, 120 << 16}), 0);
  EXPECT_TRUE(Maps().empty());
}

std::vector<CaughtMap>& Rows() {
  static std::vector<CaughtMap> rows;
  return rows;
}
int32_t CatchRow(const lm::PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* table, int16_t) {
  CaughtMap caught{*image, {image->baseAddr, image->baseAddr + image->rowBytes}, {}, {}, v, h};
  if (table) caught.table.assign(table, table + 768);
  Rows().push_back(std::move(caught));
  return 0;
}

// A ramp whose rows are alike reaches a port with the repeated-row road as
// its one row, and draws what the whole map draws where the port has none.
TEST_F(PixelRenderer, AlikeRowsReachThePortAsOneRow) {
  struct Case {
    const char* name;
    lm::FixedPoint start, end;
    uint32_t flags;
    bool oneRow;
  };
  const Case cases[] = {
      {"points across", {0x4000, 0x1000}, {0x4000, 0xE000}, lm::kGradientEditorPoints, true},
      {"points across, reversed", {0x4000, 0xE000}, {0x4000, 0x1000}, lm::kGradientEditorPoints, true},
      {"automatic across", {0x8000, 0x8000}, {0x8000, 0x10000}, 0, true},
      {"points down", {0x1000, 0x4000}, {0xE000, 0x4000}, lm::kGradientEditorPoints, false},
      {"automatic, 17 degrees", {0x8000, 0x8000}, {0x9000, 0xF000}, 0, false},
  };
  auto* port = lm::ModuleHostGlobals->hostContext->drawPort;
  const lm::FixedRect area{10 << 16, 20 << 16, 47 << 16, 151 << 16};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::GradientInk ink =
        Ink(2, {{0, Rgb(65535, 0, 0)}, {30, Rgb(0, 65535, 0)}, {70, Rgb(9, 9, 9)}, {100, Rgb(0, 0, 65535)}}, c.flags);
    ink.header.startPoint = c.start, ink.header.endPoint = c.end;
    Maps().clear(), Rows().clear();
    port->DrawPixmapRows = &CatchRow;
    ASSERT_EQ(Render(ink, area), 0);
    port->DrawPixmapRows = nullptr;
    ASSERT_EQ(Rows().size() + Maps().size(), 1u);
    ASSERT_EQ(Rows().size(), c.oneRow ? 1u : 0u);
    if (!c.oneRow) continue;
    const CaughtMap row = Rows()[0];
    ASSERT_EQ(Render(ink, area), 0);
    ASSERT_EQ(Maps().size(), 1u);
    const CaughtMap& whole = Maps()[0];
    EXPECT_EQ(row.record.top, whole.record.top);
    EXPECT_EQ(row.record.bottom, whole.record.bottom);
    EXPECT_EQ(row.record.left, whole.record.left);
    EXPECT_EQ(row.record.right, whole.record.right);
    EXPECT_EQ(row.record.rowBytes, whole.record.rowBytes);
    EXPECT_EQ(row.record.mode, whole.record.mode);
    EXPECT_EQ(std::tie(row.v, row.h, row.table), std::tie(whole.v, whole.h, whole.table));
    const size_t width = row.bytes.size();
    int32_t rowsDiffering = 0;
    for (int32_t y = 0; y < whole.record.bottom - whole.record.top; ++y)
      rowsDiffering += !std::equal(row.bytes.begin(), row.bytes.end(), whole.bytes.begin() + ptrdiff_t(y * width));
    EXPECT_EQ(rowsDiffering, 0);
    EXPECT_NE(row.bytes.front(), row.bytes.back());
  }
}

TEST_F(PixelRenderer, MirrorWorksOnTheDrawingsCopy) {
  lm::GradientInk ink = Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, lm::kGradientEditorPoints);
  ink.header.startPoint = {0, 0x3333}, ink.header.endPoint = {0, 0xCCCC};  // 0.2 to 0.8
  const lm::GradientInk before = ink;
  State().flipHorizontal = true;
  ASSERT_EQ(Render(ink, {0, 0, 10 << 16, 100 << 16}), 0);
  State().flipHorizontal = false;
  ASSERT_EQ(Maps().size(), 1u);
  // Mirrored, the ramp starts at 0.8 and ends at 0.2.
  EXPECT_EQ(Maps()[0].bytes[85], 0);
  EXPECT_EQ(Maps()[0].bytes[10], 255);
  EXPECT_LT(Maps()[0].bytes[30], Maps()[0].bytes[29]);
  EXPECT_EQ(ink.header.startPoint, before.header.startPoint);
  EXPECT_EQ(ink.header.endPoint, before.header.endPoint);
}

// The render is cut to the page as the drawing's matrices bring the area
// there: an object whose own box lies off the page still shows whole.
TEST_F(PixelRenderer, TheCutToThePageFollowsTheDrawingsMatrices) {
  host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);  // a viewed page to cut to
  lm::Rect16 page{};
  host_.host().procs().GetViewRect(&page);
  ASSERT_GT(page.right, 300);
  ASSERT_GT(page.bottom, 300);
  lm::DrawState* state = lm::ModuleHostGlobals->hostContext->drawState;
  const lm::DrawState saved = *state;
  const lm::GradientInk ink = Ink(4, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
  struct Case {
    const char* name;
    bool object, view;
    lm::Matrix objectMatrix, viewMatrix;
    int32_t width;  // of the map drawn, 0 for none
  } cases[] = {
      {"moved onto the page", true, false, {{1, 0, 0, 0, 1, 0, 1100, 0, 1}}, lm::kIdentityMatrix, 100},
      {"moved and turned a quarter",
       true,
       true,
       {{1, 0, 0, 0, 1, 0, 1100, 0, 1}},
       {{0, 1, 0, -1, 0, 0, 300, 0, 1}},
       100},
      {"moved past the page", true, false, {{1, 0, 0, 0, 1, 0, -5000, 0, 1}}, lm::kIdentityMatrix, 0},
      {"flat: not cut", true, false, {{0, 0, 0, 0, 0, 0, 0, 0, 1}}, lm::kIdentityMatrix, 100},
  };
  for (const Case& k : cases) {
    state->transformed = k.object, state->objectMatrix = k.objectMatrix;
    state->viewTransformed = k.view, state->viewMatrix = k.viewMatrix;
    Maps().clear();
    EXPECT_EQ(Render(ink, {100 << 16, -1000 << 16, 200 << 16, -900 << 16}), 0) << k.name;
    if (k.width == 0) {
      EXPECT_TRUE(Maps().empty()) << k.name;
    } else {
      ASSERT_EQ(Maps().size(), 1u) << k.name;
      EXPECT_EQ(Maps()[0].record.right - Maps()[0].record.left, k.width) << k.name;
      EXPECT_EQ(Maps()[0].record.bottom - Maps()[0].record.top, 100) << k.name;
    }
  }
  *state = saved;
}

TEST_F(PixelRenderer, HighZoomAnswersAnErrorInsteadOfGigabytes) {
  // 500 points at 20000 %: far above the cap; the fill drawing then draws bands.
  lm::ModuleHostGlobals->screenResolution = 72 * 200;
  const lm::GradientInk ink = Ink(4, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
  EXPECT_EQ(Render(ink, {0, 0, 500 << 16, 500 << 16}), kRenderTooLarge);
  lm::ModuleHostGlobals->screenResolution = 72;
  EXPECT_TRUE(Maps().empty());
}

TEST_F(PixelRenderer, TransparentStopsDrawAMaskedMap) {
  const lm::GradientInk ink =
      Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 0, lm::kStopTransparent)}}, lm::kGradientEditorPoints);
  lm::GradientInk across = ink;
  across.header.startPoint = {0, 0}, across.header.endPoint = {0, 0x10000};
  ASSERT_EQ(Render(across, {0, 0, 10 << 16, 200 << 16}, false), 0);
  ASSERT_EQ(Maps().size(), 1u);
  ASSERT_EQ(Maps()[0].mask.size(), 2000u);
  EXPECT_EQ(Maps()[0].mask[0], 255);
  EXPECT_NEAR(Maps()[0].mask[100], 128, 3);
  EXPECT_LE(Maps()[0].mask[199], 2);
}

TEST_F(PixelRenderer, PreviewShowsACheckerboardBehindTransparency) {
  lm::GradientInk ink = Ink(3, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 0, lm::kStopTransparent)}});
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps_, true), 0);
  const std::vector<uint8_t> table = steps_.rgbTable;
  ASSERT_EQ(RenderGradientPreview({0, 0, 20, 40}, ink, steps_), 0);
  ASSERT_EQ(Maps().size(), 2u);
  const CaughtMap& board = Maps()[0];
  EXPECT_EQ(board.bytes[0], 255);  // square (0, 0): mid grey
  EXPECT_EQ(board.bytes[5], 0);    // square (1, 0): white
  EXPECT_EQ(board.bytes[5 * 40 + 5], 255);
  EXPECT_EQ(board.table[0], 255);
  EXPECT_EQ(board.table[255], 127);
  const CaughtMap& gradient = Maps()[1];
  EXPECT_EQ(std::count(gradient.bytes.begin(), gradient.bytes.end(), 0), 0);
  EXPECT_EQ(std::count(gradient.bytes.begin(), gradient.bytes.end(), 255), 0);
  EXPECT_FALSE(gradient.mask.empty());
  // A shape previews as a rectangle: the innermost box holds the highest step.
  EXPECT_GT(gradient.bytes[10 * 40 + 20], 200);
  EXPECT_EQ(steps_.rgbTable, table);  // the step table's own table is untouched
}

TEST_F(PixelRenderer, RampStripLeavesTheCallersTableAlone) {
  const lm::GradientInk ink = Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 0, lm::kStopTransparent)}});
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps_, true), 0);
  const std::vector<uint8_t> table = steps_.rgbTable;
  ASSERT_EQ(DrawRampStrip({0, 0, 4, 64}, ink, steps_.rgbTable.data()), 0);
  EXPECT_EQ(steps_.rgbTable, table);
  ASSERT_EQ(Maps().size(), 2u);
  EXPECT_EQ(Maps()[1].bytes[0], 1);
  EXPECT_EQ(Maps()[1].bytes[63], 252);
  EXPECT_EQ(Maps()[1].mask[0], 255);
  EXPECT_EQ(DrawRampStrip({0, 0, 0, 0}, ink, table.data()), 0);
}

// --- band drawing

std::vector<uint32_t>& SeparationFlagsSeen() {
  static std::vector<uint32_t> seen;
  return seen;
}
std::vector<std::string>& FillNames() {
  static std::vector<std::string> names;
  return names;
}
int32_t NoteSeparationFlags(int32_t, const lm::FixedRect*) {
  SeparationFlagsSeen().push_back(State().separationFlags);
  return 0;
}
int32_t NoteFillName(uint32_t, const void*, const char* name) {
  FillNames().push_back(name ? name : "");
  return 0;
}

class Bands : public EngineTest {
 protected:
  Bands() : port_(false) {}
  int32_t Draw(const lm::GradientInk& ink, int32_t n, lm::FixedRect area = {0, 0, 100 << 16, 100 << 16}) {
    if (BuildGradientSteps(ink, n, steps_, false) != 0) return -1;
    fill_ = {};
    fill_.area = area;
    port_.Clear();
    const DrawerArguments a{ink, fill_, {0, 0, area.bottom - area.top, area.right - area.left}, steps_, n, false};
    return DrawGradientBands(a);
  }
  static lm::GradientInk Box(int32_t kind, double p0, double p1, uint32_t flags = 0) {
    lm::GradientInk ink = Ink(kind, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, flags);
    ink.header.startPoint = {lm::DoubleToFixed(p0), lm::DoubleToFixed(p0)};
    ink.header.endPoint = {lm::DoubleToFixed(p1), lm::DoubleToFixed(p1)};
    return ink;
  }
  std::vector<DrawCall> Figures(const char* proc) { return port_.Of(proc); }
  RecordingPort port_;
  GradientSteps steps_;
  lm::DrawFillRecord fill_{};
};

TEST_F(Bands, InsetBandsByTheirPoints) {
  struct Case {
    double p0, p1;
    double lastLeft, lastRight;  // the last band's edges
  };
  const Case cases[] = {{0.5, 0.5, 50 - 50.0 / 20, 50 + 50.0 / 20}, {0, 1, 0, 100}, {0.25, 0.75, 25 - 1.25, 75 + 1.25}};
  for (const Case& c : cases) {
    ASSERT_EQ(Draw(Box(4, c.p0, c.p1), 20), 0);
    const std::vector<DrawCall> rects = Figures("DrawRect");
    ASSERT_EQ(rects.size(), 22u) << c.p0;
    EXPECT_EQ(rects[0].points[1].h, 100);  // area, frame, then the bands
    EXPECT_EQ(rects[1].points[0].h, 0);
    EXPECT_EQ(rects[0].flags, lm::kVerbFill);
    EXPECT_NEAR(rects.back().points[0].h, c.lastLeft, 0.01) << c.p0;
    EXPECT_NEAR(rects.back().points[1].h, c.lastRight, 0.01) << c.p0;
  }
  ASSERT_EQ(Draw(Box(5, 0.5, 0.5), 20), 0);
  const std::vector<DrawCall> ovals = Figures("DrawOval");
  ASSERT_EQ(ovals.size(), 20u);
  EXPECT_NEAR(ovals[0].points[0].h, 50 - 50 * std::sqrt(2.0), 0.01);  // circumscribing the frame
  EXPECT_NEAR(ovals[0].points[1].v, 50 + 50 * std::sqrt(2.0), 0.01);
}

TEST_F(Bands, ShapeBandsDrawTheConvexHull) {
  // An L: its notch corner (50, 50) is not on the hull.
  const std::vector<lm::DoublePoint> outline = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}};
  const int32_t counts[] = {6};
  lm::GradientInk ink = Box(3, 0.5, 0.5);
  ASSERT_EQ(BuildGradientSteps(ink, 10, steps_, false), 0);
  lm::DrawFillRecord fill{};
  fill.area = {0, 0, 100 << 16, 100 << 16};
  fill.points = outline.data(), fill.counts = counts, fill.subpaths = 1, fill.outlineMode = 1;
  ASSERT_EQ(DrawShapeBands(fill.area, fill, ink, steps_), 0);
  const std::vector<DrawCall> polygons = Figures("DrawPolygon");
  ASSERT_EQ(polygons.size(), 10u);
  EXPECT_EQ(polygons[0].points.size(), 5u);
  for (const lm::DoublePoint& p : polygons[0].points) EXPECT_FALSE(p.h == 50 && p.v == 50);
}

TEST_F(Bands, DirectionalStrips) {
  const lm::GradientInk down = Box(2, 0.5, 0.5);
  lm::GradientInk ink = down;
  ink.header.endPoint = {0xC000, 0x8000};  // straight down
  ASSERT_EQ(Draw(ink, 20), 0);
  std::vector<DrawCall> rects = Figures("DrawRect");
  ASSERT_GE(rects.size(), 20u);
  EXPECT_NEAR(rects[0].points[0].v, 0, 0.01);
  for (size_t i = 1; i < rects.size(); ++i) EXPECT_GE(rects[i].points[0].v, rects[i - 1].points[0].v - 1e-6);
  const std::vector<DrawCall> downFills = Figures("SetPortFill");
  ink.header.endPoint = {0x4000, 0x8000};  // straight up: the same strips numbered from the bottom
  ASSERT_EQ(Draw(ink, 20), 0);
  rects = Figures("DrawRect");
  ASSERT_GE(rects.size(), 20u);
  EXPECT_NEAR(rects[0].points[0].v, 0, 0.01);
  EXPECT_EQ(Figures("SetPortFill").size(), downFills.size());

  // 45 degrees takes the vertical slanted drawer: bands are polygons moving down.
  ink = Box(2, 0, 1, lm::kGradientEditorPoints);
  ASSERT_EQ(Draw(ink, 20), 0);
  const std::vector<DrawCall> polygons = Figures("DrawPolygon");
  ASSERT_EQ(polygons.size(), 22u);
  EXPECT_NEAR(polygons[2].points[2].v - polygons[2].points[1].v, 200.0 / 20, 0.01);  // L = 200 on the diagonal
}

TEST_F(Bands, RadialWedgesFromTheEndPointsDirection) {
  lm::GradientInk ink = Box(1, 0.5, 0.5);
  ink.header.endPoint = {0x8000, 0x10000};  // straight right
  ASSERT_EQ(Draw(ink, 20), 0);
  const std::vector<DrawCall> wedges = Figures("DrawPolygon");
  EXPECT_EQ(wedges.size(), 4u * 11u);  // K + 1 = 11 wedges a quadrant
  for (const DrawCall& w : wedges) ASSERT_EQ(w.points.size(), 4u);
}

TEST_F(Bands, SpotStopDrawsTwiceAndEmptyTableIsOutOfMemory) {
  lm::GradientInk ink = Box(4, 0, 1);
  ink.stops[1].color.flags |= lm::kStopSpotColor;
  std::strcpy(ink.stops[1].name, "Spot Blue");
  ASSERT_EQ(BuildGradientSteps(ink, 10, steps_, false), 0);
  State().separationFlags = 1;
  lm::ModuleHostGlobals->hostContext->drawPort->DrawRect = &NoteSeparationFlags;
  lm::ModuleHostGlobals->hostContext->drawPort->SetPortFill = &NoteFillName;
  SeparationFlagsSeen().clear(), FillNames().clear();
  const lm::FixedRect rect{0, 0, 10 << 16, 10 << 16};
  EXPECT_EQ(DrawStepRect(5, rect, steps_), 0);
  State().separationFlags = 0;
  EXPECT_EQ(SeparationFlagsSeen(), (std::vector<uint32_t>{1, 9}));
  EXPECT_EQ(FillNames(), (std::vector<std::string>{"Spot Blue", "Spot Blue"}));

  GradientSteps empty;
  int32_t error = 0;
  EXPECT_FALSE(SetPortInksForStep(0, empty, false, &error));
  EXPECT_EQ(error, -108);
  port_.Clear();
  EXPECT_EQ(DrawStepRect(0, rect, empty), -108);
  EXPECT_TRUE(Figures("DrawRect").empty());
}

}  // namespace

namespace {

int32_t Interrupted() { return 1; }

class BadInput : public EngineTest {
 protected:
  BadInput() : port_(false) {}
  // Pixels and bands of `ink` over `area`, with the outline when given.
  void DrawBoth(const lm::GradientInk& ink, lm::FixedRect area, int32_t n,
                const lm::DrawFillRecord* outline = nullptr) {
    lm::DrawFillRecord fill = outline ? *outline : lm::DrawFillRecord{};
    fill.area = area;
    GradientSteps steps;
    ASSERT_EQ(BuildGradientSteps(ink, n, steps, true), 0);
    const DrawerArguments a{ink, fill, {0, 0, area.bottom - area.top, area.right - area.left}, steps, n, true};
    EXPECT_EQ(RenderGradientPixels(a), 0) << ink.header.kind;
    EXPECT_EQ(DrawGradientBands(a), 0) << ink.header.kind;
  }
  RecordingPort port_;
};

TEST_F(BadInput, FarPointsEmptyFramesAndOneStepDrawBounded) {
  for (int32_t kind = 1; kind <= 5; ++kind) {
    for (double far : {-1e4, 1e4}) {
      lm::GradientInk ink = Ink(kind, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, lm::kGradientEditorPoints);
      ink.header.startPoint = {lm::DoubleToFixed(far), lm::DoubleToFixed(-far)};
      ink.header.endPoint = {lm::DoubleToFixed(-far), lm::DoubleToFixed(far)};
      DrawBoth(ink, {0, 0, 50 << 16, 80 << 16}, 256);
      ink.header.flags = 0;
      DrawBoth(ink, {0, 0, 50 << 16, 80 << 16}, 256);
    }
    const lm::GradientInk plain = Ink(kind, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
    DrawBoth(plain, {0, 0, 0, 80 << 16}, 256);
    DrawBoth(plain, {0, 0, 50 << 16, 0}, 256);
    DrawBoth(plain, {0, 0, 50 << 16, 80 << 16}, 1);
  }
}

TEST_F(BadInput, OutlinesOfFewManyAndCompoundPaths) {
  const lm::GradientInk shape = Ink(3, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
  std::vector<lm::DoublePoint> points = {{0, 0}, {100, 0}};
  for (int32_t count : {0, 1, 2}) {
    const int32_t counts[] = {count};
    lm::DrawFillRecord fill{};
    fill.points = points.data(), fill.counts = counts, fill.subpaths = 1;
    DrawBoth(shape, {0, 0, 100 << 16, 100 << 16}, 256, &fill);
  }
  // A million points round a circle, and 30,000 small triangles as one outline.
  points.clear();
  for (int32_t i = 0; i < 1000000; ++i) {
    const double a = i * 2 * M_PI / 1000000;
    points.push_back({50 + 50 * std::cos(a), 50 + 50 * std::sin(a)});
  }
  const int32_t million[] = {1000000};
  lm::DrawFillRecord circle{};
  circle.points = points.data(), circle.counts = million, circle.subpaths = 1;
  DrawBoth(shape, {0, 0, 100 << 16, 100 << 16}, 256, &circle);
  points.clear();
  std::vector<int32_t> counts(30000, 3);
  for (int32_t i = 0; i < 30000; ++i) {
    const double x = i % 200 * 0.5, y = i / 200 * 0.6;
    points.insert(points.end(), {{x, y}, {x + 0.4, y}, {x, y + 0.5}});
  }
  lm::DrawFillRecord compound{};
  compound.points = points.data(), compound.counts = counts.data(), compound.subpaths = 30000;
  DrawBoth(shape, {0, 0, 90 << 16, 100 << 16}, 256, &compound);
}

TEST_F(BadInput, InterruptedRedrawDrawsNothing) {
  lm::DocumentService& document = *lm::ModuleHostGlobals->hostServices->document;
  const auto saved = document.IsRedrawInterrupted;
  document.IsRedrawInterrupted = &Interrupted;
  for (int32_t kind = 1; kind <= 5; ++kind) {
    port_.Clear();
    DrawBoth(Ink(kind, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}), {0, 0, 50 << 16, 80 << 16}, 256);
    EXPECT_TRUE(port_.Of("DrawPixmap").empty()) << kind;
  }
  document.IsRedrawInterrupted = saved;
}

}  // namespace

namespace {

// Bands drawn off screen reach the session's pixels, not the hooked port,
// which receives one RGB pixel map of them.
TEST_F(PixelRenderer, OffscreenBandsArriveAsOnePixelMap) {
  lm::GradientInk ink = Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, lm::kGradientEditorPoints);
  ink.header.startPoint = {0, 0}, ink.header.endPoint = {0, 0x10000};
  ASSERT_EQ(BuildGradientSteps(ink, 64, steps_, false), 0);
  fill_ = {};
  fill_.area = {0, 0, 20 << 16, 128 << 16};
  const DrawerArguments a{ink, fill_, {0, 0, 20 << 16, 128 << 16}, steps_, 64, false};
  ASSERT_EQ(RenderBandsOffscreen(a), 0);
  EXPECT_TRUE(port_.Of("DrawRect").empty());
  ASSERT_EQ(Maps().size(), 1u);
  const CaughtMap& m = Maps()[0];
  EXPECT_EQ(m.record.mode, lm::kModeRGB);
  ASSERT_EQ(m.bytes.size(), 20u * 128 * 3);
  const uint8_t* first = &m.bytes[10 * 128 * 3];
  const uint8_t* last = first + 127 * 3;
  EXPECT_GT(first[0], 240);
  EXPECT_LT(first[2], 15);
  EXPECT_LT(last[0], 15);
  EXPECT_GT(last[2], 240);
}

}  // namespace

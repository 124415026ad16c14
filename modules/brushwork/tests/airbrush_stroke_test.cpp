// The Airbrush's stroke selectors on a canvas of their own: advanceState
// delivers the stroke's coverage and the image planes as the host does,
// tile by tile, and checks that no request leaves the image or its tile;
// the host's clock is the test's.
#include <algorithm>
#include <numeric>
#include <vector>

#include "airbrush_stroke.h"
#include "brushwork_fixture.h"
#include "coverage_ops.h"
#include "host/messages.h"
#include "sdk/paint_records.h"

namespace lm::brushwork {
namespace {

bool Empty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

struct Canvas {
  int32_t rows = 0, columns = 0;
  std::vector<uint8_t> image;  // one grey plane
  std::vector<uint8_t> coverage;
  FilterRecord record{};
  PaintParams params{};
  std::vector<uint8_t> brush;
  // What is delivered now.
  Rect16 tile{}, in{}, out{};
  std::vector<uint8_t> tileBytes, inBytes, outBytes;
  int32_t tileRequests = 0;
  bool strayRequest = false;  // a rectangle past the image or its 128 x 128 tile

  void Check(const Rect16& r) {
    if (Empty(r)) return;
    const bool inside = r.top >= 0 && r.left >= 0 && r.bottom <= rows && r.right <= columns;
    const bool oneTile = r.top / 128 == (r.bottom - 1) / 128 && r.left / 128 == (r.right - 1) / 128;
    if (!inside || !oneTile) strayRequest = true;
  }
  void Take(const Rect16& r, const std::vector<uint8_t>& from, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (Empty(r) || strayRequest) return;
    for (int32_t y = r.top; y < r.bottom; ++y)
      bytes.insert(bytes.end(), from.begin() + y * columns + r.left, from.begin() + y * columns + r.right);
  }
  void Put(const Rect16& r, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& to) {
    if (Empty(r) || bytes.empty()) return;
    const int32_t width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::copy_n(bytes.begin() + (y - r.top) * width, width, to.begin() + y * columns + r.left);
  }
  int16_t Advance() {
    Put(tile, tileBytes, coverage);
    Put(out, outBytes, image);
    for (const Rect16* r : {&params.tileRect, &record.inRect, &record.outRect}) Check(*r);
    if (strayRequest) return kFilterBadParameters;
    if (!Empty(params.tileRect)) ++tileRequests;
    tile = params.tileRect;
    in = record.inRect;
    out = record.outRect;
    Take(tile, coverage, tileBytes);
    Take(in, image, inBytes);
    Take(out, image, outBytes);
    params.tileData = tileBytes.empty() ? nullptr : tileBytes.data();
    params.tileRowBytes = tile.right - tile.left;
    record.inData = inBytes.empty() ? nullptr : inBytes.data();
    record.inRowBytes = in.right - in.left;
    record.outData = outBytes.empty() ? nullptr : outBytes.data();
    record.outRowBytes = out.right - out.left;
    return 0;
  }
  // What the entry wrote into the tiles it holds lands at the next
  // advanceState; the tests look at it before then.
  void Settle() {
    Put(tile, tileBytes, coverage);
    Put(out, outBytes, image);
  }
  int32_t CoverageSum() const { return std::accumulate(coverage.begin(), coverage.end(), 0); }
  int32_t ImageSum() const { return std::accumulate(image.begin(), image.end(), 0); }
  // The bounds of the coverage pixels that differ from `before`.
  Rect16 Changed(const std::vector<uint8_t>& before) const {
    Rect16 r{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        if (coverage[size_t(y * columns + x)] == before[size_t(y * columns + x)]) continue;
        r = {std::min<int16_t>(r.top, int16_t(y)), std::min<int16_t>(r.left, int16_t(x)),
             std::max<int16_t>(r.bottom, int16_t(y + 1)), std::max<int16_t>(r.right, int16_t(x + 1))};
      }
    }
    return Empty(r) ? Rect16{} : r;
  }
};

Canvas* gCanvas = nullptr;
int16_t AdvanceCanvas() { return gCanvas->Advance(); }

class AirbrushStrokeTest : public BrushworkTest {
 protected:
  AirbrushStrokeTest() {
    host().messages().SetClock([this] { return now_; });
    gCanvas = &canvas_;
  }
  ~AirbrushStrokeTest() override { gCanvas = nullptr; }

  // A white grey image with a square brush of `size` (255 throughout) whose
  // hot spot is its top left.
  void Make(int32_t rows, int32_t columns, int16_t size, int32_t spacing) {
    Canvas& c = canvas_;
    c.rows = rows;
    c.columns = columns;
    c.image.assign(size_t(rows * columns), 255);
    c.coverage.assign(size_t(rows * columns), 0);
    c.brush.assign(size_t(size * size), 255);
    FilterRecord& r = c.record;
    r.imageSize = {int16_t(rows), int16_t(columns)};
    r.wholeSize = r.imageSize;
    r.filterRect = {0, 0, int16_t(rows), int16_t(columns)};
    r.planes = 1;
    r.imageMode = kModeGray;
    r.advanceState = &AdvanceCanvas;
    r.paintParams = &c.params;
    PaintParams& p = c.params;
    p.brushBounds = {0, 0, size, size};
    p.brushMask = c.brush.data();
    p.brushMaskRowBytes = size;
    p.spacing = spacing;
    stroke_ = AirbrushStroke{};
    stroke_.amount = 128;
    stroke_.head.blendMode = kBlendNormal;
  }
  void Begin() {
    int16_t result = 9;
    intptr_t data = reinterpret_cast<intptr_t>(&stroke_);
    AirbrushEntry(kFilterSelectorStart, &canvas_.record, &data, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(AirbrushStrokeBegin(canvas_.record, stroke_), 0);
  }
  // One pointer sample at (h, v) pixels at `ms`; whether it laid a dab and
  // whether the image changed.
  struct Step {
    bool dab, composited;
  };
  Step Sample(double h, double v, uint64_t ms, int32_t pressure = 0) {
    now_ = ms;
    canvas_.params.pointerH = Fixed(h * 65536);
    canvas_.params.pointerV = Fixed(v * 65536);
    canvas_.params.pressure = pressure;
    const int32_t coverage = canvas_.CoverageSum(), image = canvas_.ImageSum();
    EXPECT_EQ(AirbrushStrokeStep(canvas_.record, stroke_), 0);
    canvas_.Settle();
    return {canvas_.CoverageSum() != coverage, canvas_.ImageSum() != image};
  }
  void End() {
    EXPECT_EQ(AirbrushStrokeEnd(canvas_.record, stroke_), 0);
    canvas_.Settle();
    EXPECT_EQ(stroke_.scaledMask, nullptr);
    EXPECT_FALSE(canvas_.strayRequest);
  }

  uint64_t now_ = 0;
  Canvas canvas_;
  AirbrushStroke stroke_;
};

TEST_F(AirbrushStrokeTest, HeldStillItDabsEveryQuarterSecondAndCompositesEachAtOnce) {
  Make(64, 64, 8, 3);
  stroke_.amount = 30;  // weak enough that every compositing still darkens
  Begin();
  std::vector<uint64_t> dabs, composites;
  for (uint64_t ms = 0; ms <= 1000; ms += 50) {
    const Step step = Sample(20, 20, ms);
    if (step.dab) dabs.push_back(ms);
    if (step.composited) composites.push_back(ms);
  }
  EXPECT_EQ(dabs, (std::vector<uint64_t>{0, 250, 500, 750, 1000}));
  // The press's own dab waits for the next sample; the others go at once.
  EXPECT_EQ(composites, (std::vector<uint64_t>{50, 250, 500, 750, 1000}));
  End();
}

TEST_F(AirbrushStrokeTest, MovingItDabsEverySpacingPositionsAndTwiceThatAfterAStationaryDab) {
  Make(64, 200, 4, 3);
  Begin();
  std::vector<int> dabs;
  uint64_t ms = 0;
  int position = 0;
  const auto move = [&](int count) {
    for (int i = 0; i < count; ++i, ms += 10) {
      ++position;
      if (Sample(position, 30, ms).dab) dabs.push_back(position);
    }
  };
  move(12);
  // The first position is a dab of its own (the counter starts at the spacing).
  EXPECT_EQ(dabs, (std::vector<int>{1, 3, 6, 9, 12}));
  dabs.clear();
  ms += 300;
  ASSERT_TRUE(Sample(position, 30, ms).dab);  // held: a stationary dab
  ms += 10;
  const int held = position;
  move(7);
  EXPECT_EQ(dabs, (std::vector<int>{held + 6}));
  End();
}

TEST_F(AirbrushStrokeTest, FadeShrinksTheDabsAndWeakensThemFromTheFirst) {
  Make(40, 200, 8, 1);
  stroke_.fadeSize = 1;
  stroke_.fadeSteps = 4;
  Begin();
  std::vector<int> sizes;
  for (int i = 0; i < 6; ++i) {
    const std::vector<uint8_t> before = canvas_.coverage;
    Sample(10 + 30 * i, 10, uint64_t(i) * 10);
    const Rect16 r = canvas_.Changed(before);
    sizes.push_back(Empty(r) ? 0 : r.bottom - r.top);
    if (!Empty(r)) {
      EXPECT_EQ(r.bottom - r.top, r.right - r.left);
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{8, 6, 4, 2, 0, 0}));
  EXPECT_EQ(stroke_.fade, 0.0);
  End();

  Make(40, 40, 8, 1);
  stroke_.fadeAmount = 1;
  stroke_.fadeSteps = 4;
  Begin();
  Sample(10, 10, 0);
  EXPECT_EQ(canvas_.coverage[size_t(12 * 40 + 12)], 96) << "128 x 0.75 over nothing";
  End();
}

TEST_F(AirbrushStrokeTest, PressureScalesSizeAndAmountButZeroOrTooMuchChangesNothingUnsafe) {
  const auto dab = [&](bool flags, int32_t pressure) {
    Make(40, 40, 8, 1);
    stroke_.pressureSize = stroke_.pressureAmount = flags ? 1 : 0;
    Begin();
    Sample(10, 10, 0, pressure);
    End();
    return canvas_.coverage;
  };
  const std::vector<uint8_t> plain = dab(false, 0);
  EXPECT_EQ(dab(true, 0), plain) << "no pressure known";
  EXPECT_EQ(dab(true, 65536), plain) << "full pressure";
  EXPECT_EQ(dab(true, 10 * 65536), plain) << "more than full is full";
  const std::vector<uint8_t> half = dab(true, 32768);
  EXPECT_EQ(half[size_t(10 * 40 + 10)], 64);  // amount 128 at half pressure
  EXPECT_EQ(half[size_t(14 * 40 + 14)], 0);   // a 4 x 4 dab
  EXPECT_EQ(plain[size_t(14 * 40 + 14)], 128);
}

TEST_F(AirbrushStrokeTest, FlushThresholdFollowsTheBrushArea) {
  for (const auto& [size, threshold] : {std::pair{1, 4095}, std::pair{10, 4319}, std::pair{64, 13349}}) {
    Make(20, 20, int16_t(size), 1);
    Begin();
    EXPECT_EQ(canvas_.params.flushThreshold, threshold) << size;
    End();
  }
}

TEST_F(AirbrushStrokeTest, ADabOutsideTheFilterAreaChangesNothing) {
  Make(100, 100, 8, 1);
  canvas_.record.filterRect = {0, 0, 50, 50};
  Begin();
  now_ = 500;
  Sample(20, 20, 500);
  const Rect16 pending = stroke_.pending;
  const double composited = stroke_.lastCompositing;
  const std::vector<uint8_t> coverage = canvas_.coverage;
  const int32_t requests = canvas_.tileRequests;
  EXPECT_FALSE(Sample(70, 70, 700).dab);
  EXPECT_EQ(canvas_.coverage, coverage);
  EXPECT_EQ(stroke_.pending.top, pending.top);
  EXPECT_EQ(stroke_.pending.right, pending.right);
  EXPECT_EQ(stroke_.lastCompositing, composited);
  EXPECT_EQ(canvas_.tileRequests, requests);
  End();
}

TEST_F(AirbrushStrokeTest, StrokesOverTheEdgesStayInTheImage) {
  // Images of 1 x 1, 127 x 129 and 300 x 300 pixels; dabs across every edge
  // and the tile lines, with a brush larger than a tile.
  const struct { int32_t rows, columns; } images[] = {{1, 1}, {127, 129}, {300, 300}};
  for (const auto& size : images) {
    Make(size.rows, size.columns, 150, 1);
    canvas_.params.brushHotspot = {75, 75};
    Begin();
    uint64_t ms = 0;
    for (const double at : {-80.0, -5.0, 0.0, 64.0, 127.5, 128.0, 200.0, 299.0, 400.0}) {
      Sample(at, at, ms += 10);
      Sample(size.columns - at, at, ms += 10);
    }
    End();
    EXPECT_FALSE(canvas_.strayRequest) << size.rows << " x " << size.columns;
    EXPECT_LT(canvas_.ImageSum(), 255 * size.rows * size.columns) << "something was painted";
  }
}

TEST_F(AirbrushStrokeTest, OtherSelectorsLeaveTheResultAndTheStrokeAlone) {
  Make(20, 20, 4, 1);
  intptr_t data = reinterpret_cast<intptr_t>(&stroke_);
  std::vector<int16_t> selectors = {0, 26, 27, 29, 100, -1};
  for (int16_t s = 6; s <= 23; ++s) selectors.push_back(s);
  for (const int16_t selector : selectors) {
    int16_t result = 7;
    AirbrushEntry(selector, &canvas_.record, &data, &result);
    EXPECT_EQ(result, 7) << selector;
  }
  EXPECT_EQ(canvas_.params.flushThreshold, 0);
  EXPECT_EQ(canvas_.params.hostRequest1, 0);
  EXPECT_EQ(canvas_.tileRequests, 0);
  int16_t result = 7;
  AirbrushEntry(kFilterSelectorPrepare, &canvas_.record, &data, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(canvas_.params.hostRequest1, 1);
  EXPECT_EQ(canvas_.params.hostRequest2, 1);
  EXPECT_EQ(canvas_.params.hostRequest3, 0);
  EXPECT_EQ(canvas_.params.hostRequest4, 1);
}

TEST(CoverageOps, AWeakDabOverStrongCoverageAddsLittle) {
  uint8_t coverage = 200;
  const uint8_t mask = 255;
  AccumulateCoverage(1, 1, &mask, &coverage, 1, 1, 128);
  EXPECT_EQ(coverage, 227);
}

}  // namespace
}  // namespace lm::brushwork

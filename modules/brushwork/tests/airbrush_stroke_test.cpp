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
#include "stroke_canvas.h"

namespace lm::brushwork {
namespace {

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
    c.Make(rows, columns, 1, kModeGray);
    c.Brush(std::vector<uint8_t>(size_t(size * size), 255), size, spacing);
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

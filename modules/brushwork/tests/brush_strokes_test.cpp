// The stroke selectors of the Paintbrush, Pencil, Eraser, Marker and Neon
// on a canvas of their own, with the host's clock the test's: the worked
// cases of each tool's rules, and dabs at the image's corner that never
// reach past the image or a tile.
#include <algorithm>
#include <vector>

#include "brush_strokes.h"
#include "brushwork_fixture.h"
#include "host/messages.h"
#include "neon_stroke.h"
#include "pencil_stroke.h"
#include "stroke_canvas.h"

namespace lm::brushwork {
namespace {

class BrushStrokesTest : public BrushworkTest {
 protected:
  BrushStrokesTest() {
    host().messages().SetClock([this] { return now_; });
    gCanvas = &canvas_;
  }
  ~BrushStrokesTest() override { gCanvas = nullptr; }

  // A square brush of `size`, 255 throughout, hot spot at its top left.
  void Make(int32_t rows, int32_t columns, int16_t size, int32_t spacing, int32_t planes = 1) {
    canvas_.Make(rows, columns, planes, planes == 1 ? kModeGray : kModeRGB);
    canvas_.Brush(std::vector<uint8_t>(size_t(size * size), 255), size, spacing);
  }
  void Point(double h, double v, uint64_t ms) {
    now_ = ms;
    canvas_.params.pointerH = Fixed(h * 65536);
    canvas_.params.pointerV = Fixed(v * 65536);
  }
  // One sample; whether the image changed (a compositing).
  template <typename Step, typename Stroke>
  bool Sample(Step step, Stroke& stroke, double h, double v, uint64_t ms) {
    Point(h, v, ms);
    const int32_t image = canvas_.ImageSum();
    EXPECT_EQ(step(canvas_.record, stroke), 0);
    canvas_.Settle();
    return canvas_.ImageSum() != image;
  }

  uint64_t now_ = 0;
  Canvas canvas_;
};

TEST_F(BrushStrokesTest, PaintbrushDabsRiseTowardTheAmountWithoutBuildingUp) {
  Make(64, 64, 8, 1);
  PaintbrushStroke stroke;
  stroke.amount = 128;
  ASSERT_EQ(PaintbrushStrokeBegin(canvas_.record, stroke), 0);
  Sample(&PaintbrushStrokeStep, stroke, 10, 10, 0);
  Sample(&PaintbrushStrokeStep, stroke, 13, 10, 10);  // overlaps the first over five columns
  EXPECT_EQ(canvas_.Cover(12, 14), 128);
  EXPECT_EQ(canvas_.Cover(12, 11), 128);
  EXPECT_EQ(canvas_.Cover(12, 19), 128);
  EXPECT_EQ(PaintbrushStrokeEnd(canvas_.record, stroke), 0);
  EXPECT_EQ(stroke.scaledMask, nullptr);
}

TEST_F(BrushStrokesTest, SmallPaintbrushBrushesArePlacedAtTheFractionOfThePointer) {
  const struct {
    int16_t size;
    double fraction;
    uint8_t corner, edge;
  } cases[] = {
      {20, 0.0, 64, 128},   // half a pixel both ways: 8 sixteenths off the first row and column
      {20, 0.5, 255, 255},  // at the half pixel: not shifted
      {33, 0.0, 255, 255},  // 33 pixels: never placed at fractions
  };
  for (const auto& c : cases) {
    Make(100, 100, c.size, 1);
    canvas_.params.placementFlag1 = 1;
    PaintbrushStroke stroke;
    stroke.amount = 255;
    ASSERT_EQ(PaintbrushStrokeBegin(canvas_.record, stroke), 0);
    EXPECT_EQ(stroke.subPixel, c.size < 33 ? 1 : 0);
    Sample(&PaintbrushStrokeStep, stroke, 30 + c.fraction, 30 + c.fraction, 0);
    EXPECT_EQ(canvas_.Cover(30, 30), c.corner) << c.size << " " << c.fraction;
    EXPECT_EQ(canvas_.Cover(30, 35), c.edge) << c.size << " " << c.fraction;
    EXPECT_EQ(canvas_.Cover(35, 35), 255);
    PaintbrushStrokeEnd(canvas_.record, stroke);
  }
}

TEST_F(BrushStrokesTest, APaintbrushFadeTakesItsFirstDabAtFullAmountAndSize) {
  Make(64, 200, 10, 1);
  PaintbrushStroke stroke;
  stroke.amount = 200;
  stroke.fadeSteps = 4;
  stroke.fadeAmount = 1;
  stroke.fadeSize = 1;
  ASSERT_EQ(PaintbrushStrokeBegin(canvas_.record, stroke), 0);
  std::vector<uint8_t> before = canvas_.coverage;
  Sample(&PaintbrushStrokeStep, stroke, 10, 10, 0);
  const Rect16 first = canvas_.Changed(before);
  EXPECT_EQ(first.bottom - first.top, 10);
  EXPECT_EQ(canvas_.Cover(15, 15), 200);
  before = canvas_.coverage;
  Sample(&PaintbrushStrokeStep, stroke, 60, 10, 10);
  const Rect16 second = canvas_.Changed(before);
  EXPECT_EQ(second.bottom - second.top, 8);               // 0.75 of the brush, rounded
  EXPECT_EQ(canvas_.Cover(12, 62), uint8_t(200 * 0.75));  // the fade the first dab lowered
  PaintbrushStrokeEnd(canvas_.record, stroke);
}

TEST_F(BrushStrokesTest, APencilStrokeStartingOnTheForegroundPaintsTheBackground) {
  const struct {
    uint8_t start[3];
    uint8_t painted[3];
  } cases[] = {
      {{10, 20, 30}, {200, 210, 220}},  // exactly the foreground: the background colour
      {{10, 20, 31}, {10, 20, 30}},     // one plane differs: the foreground
  };
  for (const auto& c : cases) {
    Make(20, 40, 1, 1, 3);
    for (int p = 0; p < 3; ++p) {
      canvas_.At(p, 5, 5) = c.start[p];
      canvas_.record.foreColor[p] = uint8_t(10 * (p + 1));
      canvas_.record.backColor[p] = uint8_t(200 + 10 * p);
    }
    PencilStroke stroke;
    Point(5.5, 5.5, 0);
    ASSERT_EQ(PencilStrokeBegin(canvas_.record, stroke), 0);
    for (int x = 5; x <= 30; ++x) Sample(&PencilStrokeStep, stroke, x + 0.5, 5.5, 100);
    EXPECT_EQ(PencilStrokeEnd(canvas_.record, stroke), 0);
    canvas_.Settle();
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(canvas_.At(p, 5, 20), c.painted[p]) << p;
      EXPECT_EQ(canvas_.At(p, 5, 31), 255) << p;
    }
  }
}

TEST_F(BrushStrokesTest, APencilStartOutsideTheImageProbesItsNearestEdgePixel) {
  Make(20, 40, 1, 1, 1);
  canvas_.At(0, 0, 0) = 0;  // the foreground
  canvas_.record.backColor[0] = 90;
  PencilStroke stroke;
  int16_t result = 1;
  intptr_t data = reinterpret_cast<intptr_t>(&stroke);
  PencilEntry(kFilterSelectorPrepare, &canvas_.record, &data, &result);
  EXPECT_EQ(canvas_.record.inputPadding, kFilterPadReplicate);
  Point(-3, -2, 0);
  ASSERT_EQ(PencilStrokeBegin(canvas_.record, stroke), 0);
  EXPECT_EQ(canvas_.record.foreColor[0], 90);
  EXPECT_FALSE(canvas_.strayRequest);
  PencilStrokeEnd(canvas_.record, stroke);
}

TEST_F(BrushStrokesTest, PencilPixelsAreBatchedUntilTheyWouldSpreadTheBatch) {
  for (const auto& [columns, composites] : {std::pair{10, true}, std::pair{9, false}}) {
    Make(20, 40, 1, 1);
    PencilStroke stroke;
    Point(2.5, 5.5, 1000);
    ASSERT_EQ(PencilStrokeBegin(canvas_.record, stroke), 0);
    Sample(&PencilStrokeStep, stroke, 2.5, 5.5, 1000);  // composited at once: the batch was never composited
    EXPECT_FALSE(Sample(&PencilStrokeStep, stroke, 3.5, 5.5, 1001));
    // A single pixel pending; 5 ms later one more, `columns` to its right.
    EXPECT_EQ(Sample(&PencilStrokeStep, stroke, 3.5 + columns, 5.5, 1006), composites) << columns;
    PencilStrokeEnd(canvas_.record, stroke);
  }
}

TEST_F(BrushStrokesTest, EraserOpacityZeroChangesNothing) {
  Make(30, 30, 6, 1, 3);
  canvas_.record.backColor[0] = 0;
  EraserStroke stroke;
  stroke.amount = 0;
  ASSERT_EQ(EraserStrokeBegin(canvas_.record, stroke), 0);
  const std::vector<uint8_t> before = canvas_.image;
  for (int x = 2; x < 25; ++x) Sample(&EraserStrokeStep, stroke, x, 10, uint64_t(x) * 10);
  EXPECT_EQ(EraserStrokeEnd(canvas_.record, stroke), 0);
  canvas_.Settle();
  EXPECT_EQ(canvas_.image, before);
  EXPECT_EQ(canvas_.CoverageSum(), 0);
}

TEST_F(BrushStrokesTest, ErasingTakesTheTransparencyAwayOrPaintsTheBackground) {
  const struct {
    int16_t mode;
    bool transparency;
    uint8_t colours[3];
  } cases[] = {
      {kModeLab, true, {255, 128, 128}},  // the layer's colours toward Lab's white, its transparency to 0
      {kModeRGB, true, {255, 255, 255}},
      {kModeRGB,
       false,
       {9, 8, 7}},  // no transparency plane: the background colour, and no plane written past the colours
  };
  for (const auto& c : cases) {
    Make(20, 20, 6, 1, c.transparency ? 4 : 3);
    canvas_.record.imageMode = c.mode;
    canvas_.record.outTransparencyMask = c.transparency ? 1 : 0;
    canvas_.record.inTransparencyMask = canvas_.record.outTransparencyMask;
    canvas_.record.outLayerPlanes = 3;
    for (int p = 0; p < 3; ++p) {
      canvas_.record.backColor[p] = uint8_t(9 - p);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) canvas_.At(p, y, x) = 60;
    }
    EraserStroke stroke;
    stroke.amount = 255;
    ASSERT_EQ(EraserStrokeBegin(canvas_.record, stroke), 0);
    Sample(&EraserStrokeStep, stroke, 5, 5, 5000);
    EXPECT_EQ(EraserStrokeEnd(canvas_.record, stroke), 0);
    canvas_.Settle();
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(canvas_.At(p, 7, 7), c.colours[p]) << c.mode << " plane " << p;
      EXPECT_EQ(canvas_.At(p, 15, 15), 60);
    }
    if (c.transparency) {
      EXPECT_EQ(canvas_.At(3, 7, 7), 0);
      EXPECT_EQ(canvas_.At(3, 15, 15), 255);
    }
    EXPECT_FALSE(canvas_.strayRequest);
  }
}

TEST_F(BrushStrokesTest, TheEraserFadeEndsAfterItsStepsOnlyWhenAFadeBoxIsTicked) {
  const struct {
    uint8_t fadeAmount, fadeSize;
    int dabsThatPaint;
  } cases[] = {
      {1, 0, 3},   // the opacity takes the fade its dab lowered: 3/4, 2/4, 1/4, then 0
      {0, 1, 4},   // the size fades: 1, 3/4, 1/2, 1/4, then none
      {0, 0, 12},  // no box ticked: no fading
  };
  for (const auto& c : cases) {
    Make(30, 200, 8, 1);
    EraserStroke stroke;
    stroke.amount = 255;
    stroke.fadeSteps = c.fadeAmount != 0 || c.fadeSize != 0 ? 4 : 0;
    stroke.fadeAmount = c.fadeAmount;
    stroke.fadeSize = c.fadeSize;
    ASSERT_EQ(EraserStrokeBegin(canvas_.record, stroke), 0);
    int painting = 0;
    for (int dab = 0; dab < 12; ++dab) {
      const std::vector<uint8_t> before = canvas_.coverage;
      Sample(&EraserStrokeStep, stroke, 5 + dab * 15, 10, uint64_t(dab));
      if (canvas_.coverage != before) ++painting;
      // Four steps of the fade and it is over.
      if (dab == 3) {
        EXPECT_EQ(stroke.fade, c.fadeAmount != 0 || c.fadeSize != 0 ? 0.0 : 1.0);
      }
    }
    EXPECT_EQ(painting, c.dabsThatPaint) << int(c.fadeAmount) << int(c.fadeSize);
    EraserStrokeEnd(canvas_.record, stroke);
  }
}

TEST_F(BrushStrokesTest, MarkerCoverageJumpsToTheOpacityAndStaysThere) {
  Make(64, 64, 8, 1);
  // A soft brush: 255 in the middle, 1 at the edge.
  std::vector<uint8_t> soft(64, 1);
  soft[27] = soft[28] = soft[35] = soft[36] = 255;
  canvas_.Brush(soft, 8, 1);
  MarkerStroke stroke;
  stroke.amount = 128;  // percent 50
  ASSERT_EQ(MarkerStrokeBegin(canvas_.record, stroke), 0);
  Sample(&MarkerStrokeStep, stroke, 10, 10, 0);
  for (int y = 10; y < 18; ++y)
    for (int x = 10; x < 18; ++x) EXPECT_EQ(canvas_.Cover(y, x), 128) << y << "," << x;
  // A second pass over the same pixels in the same stroke.
  Sample(&MarkerStrokeStep, stroke, 11, 10, 10);
  Sample(&MarkerStrokeStep, stroke, 10, 10, 20);
  EXPECT_EQ(canvas_.Cover(12, 12), 128);
  EXPECT_EQ(MarkerStrokeEnd(canvas_.record, stroke), 0);
}

TEST_F(BrushStrokesTest, MarkerCompositesWhenThePendingUnionReachesTheThreshold) {
  Make(300, 300, 10, 1);  // threshold 100 x 2.26 + 4093 = 4319
  MarkerStroke stroke;
  stroke.amount = 255;
  ASSERT_EQ(MarkerStrokeBegin(canvas_.record, stroke), 0);
  EXPECT_EQ(canvas_.params.flushThreshold, 4319);
  // Never composited: the first dab composites what was pending before it, nothing.
  EXPECT_FALSE(Sample(&MarkerStrokeStep, stroke, 0, 0, 5000));
  std::vector<int> composited;
  for (int i = 1; i < 12; ++i) {
    if (Sample(&MarkerStrokeStep, stroke, i * 10, i * 10, 5000 + uint64_t(i))) composited.push_back(i);
  }
  // The union of the dabs at (0, 0) .. (i x 10, i x 10) covers ((i + 1) x 10)^2
  // pixels: 4900 at i = 6 reaches 4319 first.
  EXPECT_EQ(composited, (std::vector<int>{6}));
  MarkerStrokeEnd(canvas_.record, stroke);
}

TEST_F(BrushStrokesTest, NeonRampsRunFromTheBackgroundToTheForegroundByTheGlow) {
  Make(8, 8, 4, 1, 5);
  const uint8_t fore[4] = {10, 20, 30, 40}, back[4] = {250, 240, 230, 220};
  std::copy_n(fore, 4, canvas_.record.foreColor);
  std::copy_n(back, 4, canvas_.record.backColor);
  NeonStroke stroke;
  const auto ramp = [&](int p, int v) { return stroke.ramps[size_t(p * 256 + v)]; };
  stroke.glow = 0;  // a soft foreground stroke
  BuildGlowRamps(canvas_.record, stroke);
  ASSERT_EQ(stroke.ramps.size(), 5u * 256u);
  for (int v : {1, 64, 255}) EXPECT_EQ(ramp(0, v), fore[0]) << v;
  EXPECT_EQ(ramp(0, 0), back[0]);
  stroke.glow = 255;  // only the background
  BuildGlowRamps(canvas_.record, stroke);
  for (int v : {0, 64, 255}) EXPECT_EQ(ramp(1, v), back[1]) << v;
  stroke.glow = 200;
  BuildGlowRamps(canvas_.record, stroke);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(ramp(p, 255), fore[p]) << p;  // full coverage: ramp[p][255]
  // The fifth plane: toward 0 in the core, 255 in the glow.
  EXPECT_EQ(ramp(4, 255), 0);
  EXPECT_EQ(ramp(4, 32), 255 - 9);
  // The telling values of the default glow: u = 9, 21, 55, 116, 251, 255.
  const int u[][2] = {{32, 9}, {64, 21}, {128, 55}, {192, 116}, {254, 251}, {255, 255}};
  for (const auto& [v, expected] : u) EXPECT_EQ(int(255 * BiasCurve(55.0 / 255, v / 255.0)), expected) << v;
  for (const auto& [v, expected] : {std::pair{32, 31}, {128, 127}, {254, 253}})
    EXPECT_EQ(int(255 * BiasCurve(127.0 / 255, v / 255.0)), expected) << v;
}

TEST_F(BrushStrokesTest, ANeonStrokeCompositesThroughItsRampsAndPassesOnItsLastError) {
  Make(40, 40, 6, 1, 3);
  canvas_.record.foreColor[0] = 0;
  canvas_.record.backColor[0] = 100;
  NeonStroke stroke;
  stroke.glow = 128;
  intptr_t data = reinterpret_cast<intptr_t>(&stroke);
  int16_t result = 1;
  NeonEntry(kFilterSelectorPrepare, &canvas_.record, &data, &result);
  NeonEntry(24, &canvas_.record, &data, &result);
  ASSERT_EQ(result, 0);
  Point(10, 10, 5000);
  NeonEntry(25, &canvas_.record, &data, &result);  // composites what is pending first: nothing
  canvas_.Settle();
  EXPECT_EQ(canvas_.At(0, 12, 12), 255);
  Point(10, 10, 5010);
  NeonEntry(25, &canvas_.record, &data, &result);  // resting: the dab goes in
  canvas_.Settle();
  EXPECT_EQ(canvas_.At(0, 12, 12), 0);  // full coverage: the foreground
  EXPECT_EQ(canvas_.At(0, 30, 30), 255);
  // The last compositing fails: the stroke end says so.
  Point(20, 20, 5020);
  NeonEntry(25, &canvas_.record, &data, &result);
  canvas_.strayRequest = true;
  NeonEntry(28, &canvas_.record, &data, &result);
  EXPECT_EQ(result, kFilterBadParameters);
  EXPECT_EQ(stroke.scaledMask, nullptr);
}

TEST_F(BrushStrokesTest, DabsAtTheCornerOfAOnePixelImageStayInsideIt) {
  using Begin = int16_t (*)(FilterRecord&, BrushStroke&);
  using Step = int16_t (*)(FilterRecord&, BrushStroke&);
  const struct {
    Begin begin;
    Step step, end;
  } tools[] = {{&PaintbrushStrokeBegin, &PaintbrushStrokeStep, &PaintbrushStrokeEnd},
               {&EraserStrokeBegin, &EraserStrokeStep, &EraserStrokeEnd},
               {&MarkerStrokeBegin, &MarkerStrokeStep, &MarkerStrokeEnd}};
  for (const auto& tool : tools) {
    Make(1, 1, 64, 1, 1);
    canvas_.record.backColor[0] = 0;
    BrushStroke stroke;
    stroke.amount = 255;
    ASSERT_EQ(tool.begin(canvas_.record, stroke), 0);
    for (const auto& [h, v] : {std::pair{0.0, 0.0}, {-30.0, -30.0}, {0.5, 0.5}, {40.0, 40.0}})
      Sample(tool.step, stroke, h, v, 10);
    EXPECT_EQ(tool.end(canvas_.record, stroke), 0);
    canvas_.Settle();
    EXPECT_FALSE(canvas_.strayRequest);
    EXPECT_EQ(canvas_.Cover(0, 0), 255);
  }
}

}  // namespace
}  // namespace lm::brushwork

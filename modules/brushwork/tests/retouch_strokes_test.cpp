// The retouching tools' stroke selectors on a canvas of their own, with the
// host's clock the test's: the worked cases of the kernels, the tonal
// tables and the Sponge's push, resting pointers, fading dabs, the one-pixel
// margin on tiny images and memory that runs out.
#include <algorithm>
#include <vector>

#include "brushwork_fixture.h"
#include "host/images.h"
#include "host/messages.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "retouch_pixels.h"
#include "retouch_strokes.h"
#include "sdk/paint_records.h"
#include "smudge_stroke.h"
#include "stamp_stroke.h"
#include "stroke_canvas.h"

namespace lm::brushwork {
namespace {

using Entry = void (*)(int16_t, FilterRecord*, intptr_t*, int16_t*);

class RetouchStrokesTest : public BrushworkTest {
 protected:
  RetouchStrokesTest() {
    host().messages().SetClock([this] { return now_; });
    gCanvas = &canvas_;
  }
  ~RetouchStrokesTest() override { gCanvas = nullptr; }

  // A square brush of `size`, 255 throughout, hot spot at its top left.
  void Make(int32_t rows, int32_t columns, int16_t size, int32_t spacing, int32_t planes = 1, uint8_t value = 0,
            int16_t mode = kModeGray) {
    canvas_.Make(rows, columns, planes, mode, value);
    canvas_.Brush(std::vector<uint8_t>(size_t(size * size), 255), size, spacing);
  }
  int16_t Select(Entry entry, int16_t selector, RetouchStroke& stroke) {
    intptr_t word = reinterpret_cast<intptr_t>(&stroke);
    int16_t result = 77;
    entry(selector, &canvas_.record, &word, &result);
    canvas_.Settle();
    return result;
  }
  int16_t Begin(Entry entry, RetouchStroke& stroke) {
    const int16_t prepared = Select(entry, kFilterSelectorPrepare, stroke);
    return prepared != 0 ? prepared : Select(entry, 24, stroke);
  }
  int16_t Step(Entry entry, RetouchStroke& stroke, double h, double v, uint64_t ms) {
    now_ = ms;
    canvas_.params.pointerH = Fixed(h * 65536);
    canvas_.params.pointerV = Fixed(v * 65536);
    return Select(entry, 25, stroke);
  }
  void End(Entry entry, RetouchStroke& stroke) {
    EXPECT_EQ(Select(entry, 28, stroke), 0);
    EXPECT_EQ(Select(entry, kFilterSelectorFinish, stroke), 0);
    EXPECT_EQ(stroke.scaledMask, nullptr);
    EXPECT_EQ(stroke.workBuffer, nullptr);
  }

  uint64_t now_ = 0;
  Canvas canvas_;
};

TEST_F(RetouchStrokesTest, OneFullDabOverASinglePixelBlursAndSharpensAsTheKernelsSay) {
  const struct {
    Entry entry;
    uint8_t centre, edge, corner;
  } cases[] = {{&BlurEntry, 65, 32, 16}, {&SharpenEntry, 255, 0, 0}};
  for (const auto& c : cases) {
    Make(9, 9, 3, 1);
    canvas_.At(0, 4, 4) = 255;
    RetouchStroke stroke;
    stroke.amount = 255;
    ASSERT_EQ(Begin(c.entry, stroke), 0);
    EXPECT_EQ(Step(c.entry, stroke, 3, 3, 5000), 0);  // the dab covers rows and columns 3..5
    End(c.entry, stroke);
    EXPECT_EQ(canvas_.At(0, 4, 4), c.centre);
    for (const auto& [y, x] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}}) EXPECT_EQ(canvas_.At(0, y, x), c.edge);
    for (const auto& [y, x] : {std::pair{3, 3}, {3, 5}, {5, 3}, {5, 5}}) EXPECT_EQ(canvas_.At(0, y, x), c.corner);
    EXPECT_EQ(canvas_.At(0, 2, 4), 0) << "outside the dab";
    EXPECT_FALSE(canvas_.strayRequest);
  }
}

TEST_F(RetouchStrokesTest, KernelsLeaveUniformAreasAndMoveByTheStrengthRoundedTowardZero) {
  const auto blurCentre = [](uint8_t v, uint8_t around, uint8_t strength) {
    std::vector<uint8_t> source(9, around);
    source[4] = v;
    uint8_t out = 0;
    BlurPixels(1, 1, source.data() + 4, 3, &out, 1, strength);
    return out;
  };
  // Neighbours of 86 around 100 make k 90, of 113 make it 110.
  EXPECT_EQ(blurCentre(100, 86, 128), 96);
  EXPECT_EQ(blurCentre(100, 113, 128), 105);
  EXPECT_EQ(blurCentre(100, 86, 0), 100);
  for (const auto kernel : {&BlurPixels, &SharpenPixels}) {
    const std::vector<uint8_t> uniform(25, 173);
    std::vector<uint8_t> out(9, 0);
    kernel(3, 3, uniform.data() + 6, 5, out.data(), 3, 255);
    EXPECT_EQ(out, std::vector<uint8_t>(9, 173));
  }
}

TEST_F(RetouchStrokesTest, ARestingBlurDabsEveryQuarterSecondAndARestingSharpenNoMore) {
  for (const Entry entry : {&BlurEntry, &SharpenEntry}) {
    Make(20, 20, 5, 1);
    canvas_.At(0, 10, 10) = 255;
    RetouchStroke stroke;
    stroke.amount = 255;
    ASSERT_EQ(Begin(entry, stroke), 0);
    Step(entry, stroke, 8, 8, 10000);
    std::vector<uint8_t> before = canvas_.image;
    Step(entry, stroke, 8, 8, 10200);
    EXPECT_EQ(canvas_.image, before) << "0.2 s is too soon";
    Step(entry, stroke, 8, 8, 10250);
    if (entry == &BlurEntry) {
      EXPECT_NE(canvas_.image, before) << "a quarter second after the move";
      EXPECT_EQ(BlurRepeatTime(), 10.25);
      before = canvas_.image;
      Step(entry, stroke, 8, 8, 10400);
      EXPECT_EQ(canvas_.image, before);
      Step(entry, stroke, 8, 8, 10500);
      EXPECT_NE(canvas_.image, before);
    } else {
      EXPECT_EQ(canvas_.image, before);
    }
    End(entry, stroke);
  }
}

TEST_F(RetouchStrokesTest, SharpenInDarkenModeOnlyDeepensTheDarkSideOfAnEdge) {
  Make(12, 12, 8, 1, 1, 200);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 6; ++x) canvas_.At(0, y, x) = 100;
  }
  const std::vector<uint8_t> edge = canvas_.image;
  RetouchStroke stroke;
  stroke.amount = 255;
  stroke.mode = kBlendDarken;
  ASSERT_EQ(Begin(&SharpenEntry, stroke), 0);
  Step(&SharpenEntry, stroke, 2, 2, 5000);
  End(&SharpenEntry, stroke);
  EXPECT_LT(canvas_.At(0, 5, 5), 100) << "the dark side next to the edge";
  EXPECT_EQ(canvas_.At(0, 5, 6), 200) << "the bright side would rise: Darken keeps it";
  EXPECT_EQ(canvas_.At(0, 5, 3), 100) << "away from the edge nothing moves";
  stroke = {};
  canvas_.image = edge;
  stroke.amount = 255;
  ASSERT_EQ(Begin(&SharpenEntry, stroke), 0);
  Step(&SharpenEntry, stroke, 2, 2, 5000);
  End(&SharpenEntry, stroke);
  EXPECT_GT(canvas_.At(0, 5, 6), 200) << "in Normal the bright side rises";
}

TEST_F(RetouchStrokesTest, TheKernelsKeepAOnePixelMarginEvenOnTinyImages) {
  for (const int32_t size : {1, 2, 3, 127}) {
    for (const Entry entry : {&BlurEntry, &SharpenEntry}) {
      Make(size, size + (size == 127 ? 2 : 0), 128, 1);
      for (size_t i = 0; i < canvas_.image.size(); ++i) canvas_.image[i] = uint8_t(i * 37);
      const std::vector<uint8_t> before = canvas_.image;
      RetouchStroke stroke;
      stroke.amount = 255;
      ASSERT_EQ(Begin(entry, stroke), 0);
      for (const double at : {-100.0, -60.0, 0.0, double(size) - 20})
        EXPECT_EQ(Step(entry, stroke, at, at, 5000 + uint64_t(at + 200)), 0);
      End(entry, stroke);
      EXPECT_FALSE(canvas_.strayRequest) << size;
      int32_t changed = 0, edge = 0;
      for (int32_t y = 0; y < canvas_.rows; ++y) {
        for (int32_t x = 0; x < canvas_.columns; ++x) {
          if (canvas_.At(0, y, x) == before[size_t(y * canvas_.columns + x)]) continue;
          ++changed;
          if (y == 0 || x == 0 || y == canvas_.rows - 1 || x == canvas_.columns - 1) ++edge;
        }
      }
      EXPECT_EQ(edge, 0) << size;
      if (size < 3) {
        EXPECT_EQ(changed, 0) << size;
      }
      if (size == 127) {
        EXPECT_GT(changed, 0);
      }
    }
  }
}

TEST_F(RetouchStrokesTest, EveryToolStaysInsideImagesOfAnySizeWithBrushesUpTo128AtTheCorners) {
  const Entry entries[] = {&BlurEntry, &SharpenEntry, &BurnEntry, &DodgeEntry, &SpongeEntry};
  const struct { int32_t rows, columns; } images[] = {{1, 1}, {2, 2}, {3, 3}, {127, 129}, {300, 300}};
  for (const auto& image : images) {
    for (const int16_t brush : {1, 9, 128}) {
      const auto corners = {std::pair{-brush / 2.0, -brush / 2.0},
                            {image.columns - 1.0, 0.0},
                            {0.0, image.rows - 1.0},
                            {image.columns + 3.0, image.rows + 3.0}};
      const auto stroke = [&](Entry entry, RetouchStroke& record) {
        ASSERT_EQ(Begin(entry, record), 0);
        uint64_t ms = 5000;
        for (const auto& [h, v] : corners) EXPECT_EQ(Step(entry, record, h, v, ms += 300), 0);
        End(entry, record);
        EXPECT_FALSE(canvas_.strayRequest) << image.rows << " x " << image.columns << ", brush " << brush;
      };
      for (const Entry entry : entries) {
        Make(image.rows, image.columns, brush, 1, 3, 90, kModeRGB);
        RetouchStroke record;
        record.amount = 255;
        stroke(entry, record);
      }
      Make(image.rows, image.columns, brush, 1, 3, 90, kModeRGB);
      SmudgeStroke smudge;
      smudge.amount = 255;
      stroke(&SmudgeEntry, smudge);
      for (const int16_t style : {kStampAligned, kStampImpressionist}) {
        Make(image.rows, image.columns, brush, 1, 3, 90, kModeRGB);
        StampStroke stamp;
        stamp.amount = 255;
        stamp.style = style;
        stamp.offsetV = stamp.offsetH = int16_t(-brush);
        stroke(&StampEntry, stamp);
      }
    }
  }
}

TEST_F(RetouchStrokesTest, TonalTablesTakeASampleOf100WhereFullCoverageSendsIt) {
  const struct {
    const uint8_t* table;
    uint8_t want;
  } cases[] = {{BurnTable(1), 0},    {BurnTable(2), 39},   {BurnTable(3), 50},
               {DodgeTable(1), 178}, {DodgeTable(2), 159}, {DodgeTable(3), 199}};
  for (const auto& c : cases) {
    const uint8_t source = 100, full = 255, none = 0;
    uint8_t out = 0;
    TableMasked(1, 1, &source, 1, &full, 1, &out, 1, c.table);
    EXPECT_EQ(out, c.want);
    TableMasked(1, 1, &source, 1, &none, 1, &out, 1, c.table);
    EXPECT_EQ(out, 100);
  }
  EXPECT_EQ(BurnTable(1)[255], 255);
  EXPECT_EQ(DodgeTable(3)[0], 0);
  EXPECT_EQ(BurnTable(3)[1], 0);
  EXPECT_EQ(SpongeSaturateTable()[64], 32);
  EXPECT_EQ(SpongeDesaturateTable()[64], 96);
  EXPECT_EQ(SpongeSaturateTable()[128], 128);
  EXPECT_EQ(SpongeDesaturateTable()[128], 128);
}

TEST_F(RetouchStrokesTest, SpongePushesTheChannelsFromOrToTheirMidGrey) {
  const struct {
    uint8_t coverage;
    bool saturate;
    std::vector<uint8_t> want;
  } cases[] = {{255, false, {125, 125, 125}},
               {255, true, {255, 75, 0}},
               {128, false, {163, 112, 87}},
               {128, true, {237, 88, 13}},
               {0, true, {200, 100, 50}}};
  for (const auto& c : cases) {
    const uint8_t pixel[3] = {200, 100, 50};
    std::vector<uint8_t> out(3, 0);
    (c.saturate ? &SaturateRgbMasked : &DesaturateRgbMasked)(1, 1, pixel, 3, &c.coverage, 1, out.data(), 3);
    EXPECT_EQ(out, c.want) << int(c.coverage) << c.saturate;
  }
  const uint8_t grey[3] = {90, 90, 90}, full = 255;
  std::vector<uint8_t> out(3, 0);
  SaturateRgbMasked(1, 1, grey, 3, &full, 1, out.data(), 3);
  EXPECT_EQ(out, std::vector<uint8_t>(3, 90));
}

TEST_F(RetouchStrokesTest, BurnDodgeAndSpongeChangeOnlyThePlanesTheirModesAllow) {
  const struct {
    Entry entry;
    int16_t imageMode, planes, mode;
    std::vector<bool> moves;
  } cases[] = {
      {&SpongeEntry, kModeLab, 3, 1, {false, true, true}},
      {&SpongeEntry, kModeCMYK, 4, 2, {true, true, true, false}},
      {&SpongeEntry, kModeGray, 1, 1, {true}},
      {&BurnEntry, kModeRGB, 3, 2, {true, true, true}},
      {&DodgeEntry, kModeCMYK, 4, 3, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    Make(40, 40, 8, 1, c.planes, 0, c.imageMode);
    const uint8_t values[4] = {90, 60, 200, 30};
    for (int32_t p = 0; p < c.planes; ++p) std::fill_n(canvas_.image.begin() + p * 1600, 1600, values[p]);
    RetouchStroke stroke;
    stroke.amount = 255;
    stroke.mode = c.mode;
    ASSERT_EQ(Begin(c.entry, stroke), 0);
    Step(c.entry, stroke, 10, 10, 5000);
    Step(c.entry, stroke, 12, 10, 5010);
    End(c.entry, stroke);
    for (int32_t p = 0; p < c.planes; ++p)
      EXPECT_EQ(canvas_.At(p, 12, 13) != values[p], c.moves[size_t(p)]) << c.imageMode << " plane " << p;
    EXPECT_EQ(canvas_.At(0, 30, 30), values[0]) << "outside the stroke";
  }
}

TEST_F(RetouchStrokesTest, ExposureZeroLeavesTheImageAndFadingShrinksAndWeakensEachDab) {
  Make(60, 200, 8, 1, 1, 100);
  RetouchStroke stroke;
  stroke.amount = 0;
  ASSERT_EQ(Begin(&BurnEntry, stroke), 0);
  Step(&BurnEntry, stroke, 10, 10, 5000);
  End(&BurnEntry, stroke);
  EXPECT_EQ(canvas_.image, std::vector<uint8_t>(size_t(60 * 200), 100));
  EXPECT_EQ(canvas_.CoverageSum(), 0);

  // Fade within 4 steps, size and amount: each dab lands on fresh pixels.
  stroke = {};
  stroke.amount = 128;
  stroke.fadeSteps = 4;
  stroke.fadeSize = stroke.fadeAmount = 1;
  ASSERT_EQ(Begin(&BurnEntry, stroke), 0);
  const struct {
    int32_t size;
    uint8_t coverage;
  } dabs[] = {{8, 96}, {6, 64}, {4, 32}, {2, 0}, {0, 0}};
  int32_t at = 10;
  for (const auto& d : dabs) {
    const std::vector<uint8_t> before = canvas_.coverage;
    Step(&BurnEntry, stroke, at, 10, 5000 + uint64_t(at));
    const Rect16 changed = canvas_.Changed(before);
    EXPECT_EQ(canvas_.Cover(10, at), d.coverage) << "dab at " << at;
    if (d.coverage != 0) {
      EXPECT_EQ(changed.right - changed.left, d.size) << "dab at " << at;
    } else {
      EXPECT_TRUE(Empty(changed)) << "dab at " << at;
    }
    at += 30;
  }
  EXPECT_EQ(stroke.fade, 0.0);
  End(&BurnEntry, stroke);
}

TEST_F(RetouchStrokesTest, MemoryThatRunsOutAtPrepareOrStrokeBeginAnswers108AndKeepsNothing) {
  HostProcs& procs = host().procs();
  const auto heap = procs.AllocHeapBlock;
  const auto mem = procs.AllocMemBlock;
  Make(20, 20, 8, 1);
  RetouchStroke stroke;
  procs.AllocHeapBlock = [](uint32_t) -> void* { return nullptr; };
  EXPECT_EQ(Select(&BlurEntry, kFilterSelectorPrepare, stroke), kResultOutOfMemory);
  EXPECT_EQ(stroke.workBuffer, nullptr);
  procs.AllocHeapBlock = heap;
  procs.AllocMemBlock = [](uint32_t, uint32_t) -> MemBlock { return nullptr; };
  for (const Entry entry : {&BlurEntry, &BurnEntry, &SpongeEntry}) {
    stroke = {};
    EXPECT_EQ(Select(entry, kFilterSelectorPrepare, stroke), 0);
    EXPECT_EQ(Select(entry, 24, stroke), kResultOutOfMemory);
    EXPECT_EQ(stroke.scaledMask, nullptr);
    EXPECT_EQ(Select(entry, kFilterSelectorFinish, stroke), 0);
    EXPECT_EQ(stroke.workBuffer, nullptr);
  }
  procs.AllocMemBlock = mem;
}

TEST_F(RetouchStrokesTest, SmudgeStrengthFadesInTenStepsToNothing) {
  BrushStroke stroke;
  stroke.amount = 128;
  stroke.fadeSteps = 10;
  stroke.fadeAmount = 1;
  std::vector<int> strengths;
  PaintParams params{};
  for (int dab = 0; dab < 12; ++dab) {
    // The Smudge takes the strength before the dab's fade step.
    strengths.push_back(DabStrength(stroke, params));
    StepFade(stroke);
  }
  EXPECT_EQ(strengths, (std::vector<int>{128, 115, 102, 89, 76, 64, 51, 38, 25, 12, 0, 0}));
  EXPECT_EQ(stroke.fadeSteps, 0);
  EXPECT_EQ(stroke.fade, 0.0);
}

TEST_F(RetouchStrokesTest, SmudgePlacesOnlyBrushesUnder33PixelsBothWaysAtFractions) {
  const struct {
    int16_t rows, columns;
    uint8_t small;
  } cases[] = {{40, 32, 0}, {32, 32, 1}, {20, 33, 0}};
  for (const auto& c : cases) {
    Make(100, 100, 8, 1);
    canvas_.Brush(std::vector<uint8_t>(size_t(c.rows * c.columns), 255), 8, 1);
    canvas_.params.brushBounds = {0, 0, c.rows, c.columns};
    canvas_.params.brushMaskRowBytes = c.columns;
    SmudgeStroke stroke;
    ASSERT_EQ(Begin(&SmudgeEntry, stroke), 0);
    EXPECT_EQ(stroke.subPixel, c.small) << c.rows << " x " << c.columns;
    End(&SmudgeEntry, stroke);
    EXPECT_EQ(stroke.carried, nullptr);
  }
}

TEST_F(RetouchStrokesTest, SmudgeFingerPaintsWithTheForegroundAndLoadsFromTheEdgeOtherwise) {
  // Finger Painting over five planes: the fifth starts at 255.
  Make(30, 30, 6, 1, 5, 100, kModeMultichannel);
  const uint8_t fore[4] = {10, 20, 30, 40};
  std::copy(fore, fore + 4, canvas_.record.foreColor);
  SmudgeStroke stroke;
  stroke.amount = 255;
  stroke.fingerPainting = 1;
  ASSERT_EQ(Begin(&SmudgeEntry, stroke), 0);
  Step(&SmudgeEntry, stroke, 10, 10, 5000);
  End(&SmudgeEntry, stroke);
  const uint8_t want[5] = {10, 20, 30, 40, 255};
  for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(canvas_.At(p, 12, 12), want[p]) << p;

  // Without it the finger is loaded under the pointer, past the image's
  // corner from its edge pixels, and smears them in.
  Make(30, 30, 6, 1, 1, 200);
  canvas_.At(0, 0, 0) = 0;
  stroke = {};
  stroke.amount = 255;
  ASSERT_EQ(Begin(&SmudgeEntry, stroke), 0);
  Step(&SmudgeEntry, stroke, -3, -3, 5000);
  Step(&SmudgeEntry, stroke, 1, 1, 5010);
  End(&SmudgeEntry, stroke);
  EXPECT_FALSE(canvas_.strayRequest);
  EXPECT_EQ(canvas_.record.inputPadding, kFilterPadReplicate);
  EXPECT_LT(canvas_.At(0, 1, 1), 200) << "the corner's dark pixel, repeated past the edge, was carried in";
}

TEST_F(RetouchStrokesTest, BurnAndDodgeStillApplyWhatIsPendingWhenADabsCoverageFails) {
  // The first dab at (5, 5) is pending; the second one's coverage fails.
  // Far apart, the pending area is applied and its result answers; close
  // by, the error answers. Either way the second dab's area joins the
  // pending one.
  const struct {
    Entry entry;
    double h, v;
    int16_t answer;
    bool applied;
  } cases[] = {{&BurnEntry, 30, 30, 0, true},
               {&DodgeEntry, 30, 30, 0, true},
               {&BurnEntry, 7, 7, kCanvasFailure, false},
               {&DodgeEntry, 7, 7, kCanvasFailure, false}};
  for (const auto& c : cases) {
    Make(40, 40, 6, 1, 1, 100);
    RetouchStroke stroke;
    stroke.amount = 255;
    stroke.mode = 1;
    ASSERT_EQ(Begin(c.entry, stroke), 0);
    ASSERT_EQ(Step(c.entry, stroke, 5, 5, 5000), 0);
    EXPECT_EQ(canvas_.At(0, 7, 7), 100) << "the first dab is only pending";
    canvas_.failCoverage = true;
    EXPECT_EQ(Step(c.entry, stroke, c.h, c.v, 5000), c.answer) << c.h;
    EXPECT_EQ(canvas_.At(0, 6, 6) != 100, c.applied) << c.h;
    const Rect16 second{int16_t(c.v), int16_t(c.h), int16_t(c.v + 6), int16_t(c.h + 6)};
    const Rect16 first{5, 5, 11, 11};
    EXPECT_EQ(stroke.pending, c.applied ? second : PendingWith(first, second)) << c.h;
    End(c.entry, stroke);
    EXPECT_NE(canvas_.At(0, 6, 6), 100) << "the first dab reaches the image at the end";
  }
}

TEST_F(RetouchStrokesTest, StampCoverageRisesToTheOpacityThroughItsRampOrToItWhenScaled) {
  const struct {
    int32_t pressure;
    uint8_t coverage;
  } cases[] = {{0, 64}, {32768, 128}};  // unscaled: the ramp halves the mask first; at half size it does not
  for (const auto& c : cases) {
    Make(40, 40, 8, 1, 1, 200);
    canvas_.params.pressure = c.pressure;
    StampStroke stroke;
    stroke.amount = 128;
    stroke.pressureSize = 1;
    ASSERT_EQ(Begin(&StampEntry, stroke), 0);
    Step(&StampEntry, stroke, 10, 10, 5000);
    EXPECT_EQ(canvas_.Cover(11, 11), c.coverage) << c.pressure;
    End(&StampEntry, stroke);
    EXPECT_EQ(stroke.tileBuffer, nullptr);
  }
}

TEST_F(RetouchStrokesTest, StampClonesInEveryPaintModeThroughTheCoverage) {
  // The image 200 at the dab, the source 100 twenty columns to the right;
  // the expected bytes from the modes' rules: mul(200, 100) = 78, screen
  // 255 - mul(55, 155) = 222, then 200 + trunc(64 x (target - 200) / 255)
  // at the coverage 64 of opacity 128.
  const struct {
    int16_t mode;
    uint8_t full, quarter;
  } cases[] = {{kBlendNormal, 100, 175},    {kBlendNormalBlock, 100, 200}, {kBlendDissolve, 100, 0},
               {kBlendMultiply, 78, 170},   {kBlendScreen, 222, 205},      {kBlendDarken, 100, 175},
               {kBlendLighten, 200, 200},   {kBlendDifference, 100, 175},  {kBlendHue, 200, 200},
               {kBlendLuminosity, 200, 200}};
  for (const auto& c : cases) {
    for (const uint8_t amount : {uint8_t(255), uint8_t(128)}) {
      Make(40, 40, 6, 1, 1, 200);
      for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 20; x < 40; ++x) canvas_.At(0, y, x) = 100;
      StampStroke stroke;
      stroke.amount = amount;
      stroke.mode = c.mode;
      stroke.offsetH = 20;
      ASSERT_EQ(Begin(&StampEntry, stroke), 0);
      Step(&StampEntry, stroke, 10, 10, 5000);
      End(&StampEntry, stroke);
      const uint8_t got = canvas_.At(0, 12, 12);
      if (c.mode == kBlendDissolve && amount != 255) {
        // Whole pixels or none: about a quarter of the dab takes the source.
        int32_t taken = 0;
        for (int32_t y = 10; y < 16; ++y)
          for (int32_t x = 10; x < 16; ++x) {
            EXPECT_TRUE(canvas_.At(0, y, x) == 100 || canvas_.At(0, y, x) == 200) << y << "," << x;
            taken += canvas_.At(0, y, x) == 100 ? 1 : 0;
          }
        EXPECT_GT(taken, 0);
        EXPECT_LT(taken, 36);
        continue;
      }
      EXPECT_EQ(got, amount == 255 ? c.full : c.quarter) << "mode " << c.mode << " amount " << int(amount);
      EXPECT_EQ(canvas_.At(0, 9, 12), 200) << "above the dab";
    }
  }
}

TEST_F(RetouchStrokesTest, StampTakesASourceAcrossTheImagesTileLinesPieceByPiece) {
  // The dab over rows and columns 25..30, its source 100 further down and
  // to the right: across the lines of the image's tiles at 128 both ways.
  Make(140, 140, 6, 1, 1, 0);
  const auto value = [](int32_t y, int32_t x) { return uint8_t((y * 7 + x * 3) % 250 + 1); };
  for (int32_t y = 100; y < 140; ++y)
    for (int32_t x = 100; x < 140; ++x) canvas_.At(0, y, x) = value(y, x);
  StampStroke stroke;
  stroke.amount = 255;
  stroke.offsetV = stroke.offsetH = 100;
  ASSERT_EQ(Begin(&StampEntry, stroke), 0);
  Step(&StampEntry, stroke, 25, 25, 5000);
  End(&StampEntry, stroke);
  EXPECT_FALSE(canvas_.strayRequest);
  for (int32_t y = 25; y < 31; ++y)
    for (int32_t x = 25; x < 31; ++x) EXPECT_EQ(canvas_.At(0, y, x), value(y + 100, x + 100)) << y << "," << x;
}

TEST_F(RetouchStrokesTest, AFloatingSelectionClonesFromItsOwnPixelsThatLieOverTheImage) {
  // A 40 x 40 selection floating over a 100-pixel-wide image, at three
  // places: its source columns 30..35 lie over the image, half off its
  // right edge, or past it.
  const struct {
    int16_t floatH;
    int32_t clonedBelow;  // the first column of the dab left as it was
  } cases[] = {{0, 16}, {67, 13}, {70, 10}};
  for (const auto& c : cases) {
    Make(40, 40, 6, 1, 1, 200);
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 20; x < 40; ++x) canvas_.At(0, y, x) = 100;
    canvas_.record.isFloating = 1;
    canvas_.record.floatCoord = {0, c.floatH};
    canvas_.record.wholeSize = {100, 100};
    StampStroke stroke;
    stroke.amount = 255;
    stroke.offsetH = 20;
    ASSERT_EQ(Begin(&StampEntry, stroke), 0);
    Step(&StampEntry, stroke, 10, 10, 5000);  // the dab over columns 10..15
    End(&StampEntry, stroke);
    for (int32_t x = 10; x < 16; ++x)
      EXPECT_EQ(canvas_.At(0, 12, x), x < c.clonedBelow ? 100 : 200) << "float at " << c.floatH << ", column " << x;
    EXPECT_FALSE(canvas_.strayRequest);
  }
  canvas_.record.isFloating = 0;
}

TEST_F(RetouchStrokesTest, StampClonesOnlyWhereTheSourceIsOpaqueAndJoinsTheTransparencies) {
  // Colour 200 with transparency 100 at the dabs; the source twenty columns
  // to the right: colour 100, transparent above row 20, opaque below.
  for (const bool ownPlane : {true, false}) {
    for (const double v : {5.0, 25.0}) {
      Make(40, 40, 6, 1, 2, 200);
      for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
          if (x >= 20) canvas_.At(0, y, x) = 100;
          canvas_.At(1, y, x) = x >= 20 ? (y < 20 ? 0 : 255) : 100;
        }
      }
      FilterRecord& r = canvas_.record;
      r.inTransparencyMask = r.outTransparencyMask = 0;
      if (ownPlane) {
        r.outTransparencyMask = 1;
        r.outLayerPlanes = 1;
      } else {  // the transparency lies apart: only the colour plane is painted
        r.planes = 1;
        r.inTransparencyMask = 1;
        r.inLayerPlanes = 1;
      }
      StampStroke stroke;
      stroke.amount = 255;
      stroke.offsetH = 20;
      ASSERT_EQ(Begin(&StampEntry, stroke), 0);
      Step(&StampEntry, stroke, 10, v, 5000);
      End(&StampEntry, stroke);
      const bool opaque = v > 20;
      const int32_t y = int32_t(v) + 2;
      EXPECT_EQ(canvas_.At(0, y, 12), opaque ? 100 : 200) << ownPlane << " " << v;
      // Screen joins them: 255 - mul(155, 0) = 255 over an opaque source.
      EXPECT_EQ(canvas_.At(1, y, 12), ownPlane && opaque ? 255 : 100) << ownPlane << " " << v;
      EXPECT_EQ(canvas_.At(1, y, 32), opaque ? 255 : 0) << "the source's transparency is only read";
    }
  }
  canvas_.record.inTransparencyMask = canvas_.record.outTransparencyMask = 0;
}

TEST_F(RetouchStrokesTest, StampShowsACrossHairOverTheSourceWhileItPaintsAndTakesItAway) {
  // The window shows the image at twice its size, 3 pixels in.
  PESessionSuite session{};
  session.ImageToWindowPoint = [](const ImageDoc*, const FixedPoint* p, Point16* out) {
    *out = {int16_t(3 + 2 * (p->v >> 16)), int16_t(3 + 2 * (p->h >> 16))};
  };
  const platform::HWND window = host().procs().GetMainWindow();
  ASSERT_NE(window, nullptr);
  Make(40, 40, 6, 1, 1, 200);
  StampStroke stroke;
  stroke.amount = 255;
  stroke.offsetV = 2;
  stroke.offsetH = 20;
  stroke.session = &session;
  stroke.image = reinterpret_cast<const ImageDoc*>(&session);  // any image: the session maps every one alike
  canvas_.params.pointerV = canvas_.params.pointerH = 10 << 16;
  platform::ClearRecordedGdiCalls();
  platform::SetRecordingDefault(true);
  ASSERT_EQ(Begin(&StampEntry, stroke), 0);  // the pointer at (10, 10): the source at (12, 30)
  Step(&StampEntry, stroke, 15, 20, 5000);   // the source at (22, 35)
  Step(&StampEntry, stroke, 15, 20, 5100);   // resting: the pending area composited
  End(&StampEntry, stroke);
  platform::SetRecordingDefault(false);
  // Each cross: a level line from 4 left of the centre to 5 right, then an
  // upright one from 4 above to 5 below; the centres in window pixels.
  std::vector<std::pair<long, long>> centres;
  std::vector<long> lines;
  for (const platform::GdiCall& call : platform::RecordedGdiCalls()) {
    if (call.window != window || (call.name != "MoveToEx" && call.name != "LineTo")) continue;
    lines.insert(lines.end(), call.args.begin(), call.args.begin() + 2);
  }
  ASSERT_EQ(lines.size() % 8, 0u);
  for (size_t i = 0; i < lines.size(); i += 8) {
    const long h = lines[i] + 4, v = lines[i + 1];
    EXPECT_EQ(std::vector<long>(lines.begin() + long(i), lines.begin() + long(i) + 8),
              (std::vector<long>{h - 4, v, h + 5, v, h, v - 4, h, v + 5}));
    centres.emplace_back(h, v);
  }
  ASSERT_FALSE(centres.empty());
  EXPECT_EQ(centres.front(), (std::pair<long, long>{63, 27})) << "first over the source of the press";
  for (const auto& centre : {std::pair<long, long>{63, 27}, {73, 47}}) {
    const auto times = std::count(centres.begin(), centres.end(), centre);
    EXPECT_GT(times, 0) << centre.first;
    EXPECT_EQ(times % 2, 0) << "drawn and taken off again at " << centre.first;
  }
  EXPECT_EQ(centres.back(), (std::pair<long, long>{73, 47})) << "taken off last where the stroke ended";
}

TEST_F(RetouchStrokesTest, ImpressionistPaintsTheColourUnderThePointerWithoutASource) {
  Make(40, 40, 6, 1, 1, 200);
  canvas_.At(0, 10, 10) = 50;
  StampStroke stroke;
  stroke.amount = 255;
  stroke.style = kStampImpressionist;
  ASSERT_EQ(Begin(&StampEntry, stroke), 0);
  Step(&StampEntry, stroke, 10, 10, 5000);
  End(&StampEntry, stroke);
  for (const auto& [y, x] : {std::pair{10, 10}, {12, 14}, {15, 15}}) EXPECT_EQ(canvas_.At(0, y, x), 50);
  EXPECT_EQ(canvas_.At(0, 9, 10), 200) << "above the dab";
  EXPECT_EQ(canvas_.CoverageSum(), 0) << "the colour goes straight into the image";
}

TEST_F(RetouchStrokesTest, TheCloneSourceIsForgottenWhenItsImageClosesOrChangesSize) {
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(kModeRGB, 30, 40, &image), 0);
  StampCloneSource() = {5, 6, true, 0, 0, image, 30, 40};
  ASSERT_NE(LiveCloneSource(), nullptr);
  EXPECT_EQ(LiveCloneSource()->v, 5);
  StampCloneSource().columns = 41;  // the image no longer has the size of the click
  EXPECT_EQ(LiveCloneSource(), nullptr);
  EXPECT_EQ(StampCloneSource().image, nullptr);
  StampCloneSource() = {5, 6, true, 0, 0, image, 30, 40};
  host().images().DisposeImage(image);
  EXPECT_EQ(LiveCloneSource(), nullptr) << "a closed image is never read";
  EXPECT_EQ(StampCloneSource().image, nullptr);
}

}  // namespace
}  // namespace lm::brushwork

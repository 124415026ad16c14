// Step fractions with the easing curves, and the pens and colours of the
// steps between two key objects.
#include <gtest/gtest.h>

#include <vector>

#include "blend_build.h"
#include "blend_records.h"
#include "blend_state.h"
#include "colours.h"
#include "easing.h"
#include "morphsteps_fixture.h"

namespace {

using namespace lm::morphsteps;
using morphsteps_test::Pt;

class StepsTest : public morphsteps_test::EngineTest {
 protected:
  // A static blend of the selection; the steps in stacking order.
  std::vector<lm::ObjectRef> Blend(int32_t shapeCount, int16_t positionEasing, int16_t colourMode = 1,
                                   uint8_t wheelDirection = 0, int16_t startPercent = 0, int16_t endPercent = 100) {
    BlendCommand command{};
    SetBlendDefaults(command, 0);
    lm::Host().FreeMemBlock(command.groupInfo.entries);
    BlendSettings& s = command.settings;
    s.shapeCount = shapeCount;
    s.flags = 0;
    s.positionEasing = positionEasing;
    s.colourMode = colourMode;
    s.wheelDirection = wheelDirection;
    s.startPercent = startPercent;
    s.endPercent = endPercent;
    BlendGroupInfo info{};
    EXPECT_EQ(BuildBlendFromSelection(s, info, 0), 0);
    EXPECT_EQ(Engine().error, kErrorNone);
    std::vector<lm::ObjectRef> steps;
    const lm::LayerRef layer = lm::Services().page->GetCurrentLayer();
    for (int32_t i = 1; i <= lm::Services().page->GetObjectCount(layer); ++i) {
      const lm::ObjectRef object = lm::Services().page->GetObjectByIndex(layer, i);
      if (lm::Host().GetObjectKind(object) == lm::kObjectBezier) steps.push_back(object);
    }
    return steps;
  }
  double Left(lm::ObjectRef object) {
    lm::FixedRect bounds{};
    lm::Host().GetObjectBounds(object, &bounds);
    return lm::Host().FixedToDouble(bounds.left);
  }
};

// The fractions of ten steps (12 shapes) for each easing, from the curves
// themselves in double precision.
TEST_F(StepsTest, EasingsGiveTheGoldenFractions) {
  struct Golden {
    int16_t easing;
    double fraction[10];
  };
  const Golden table[] = {
      {1, {0.090909, 0.181818, 0.272727, 0.363636, 0.454545, 0.545455, 0.636364, 0.727273, 0.818182, 0.909091}},
      {3, {0.008264, 0.033058, 0.074380, 0.132231, 0.206612, 0.297521, 0.404959, 0.528926, 0.669421, 0.826446}},
      {4, {0.173554, 0.330579, 0.471074, 0.595041, 0.702479, 0.793388, 0.867769, 0.925620, 0.966942, 0.991736}},
      {6, {0.161565, 0.284263, 0.372885, 0.434980, 0.480248, 0.519752, 0.565020, 0.627115, 0.715737, 0.838435}},
      {7, {0.020254, 0.079373, 0.172570, 0.292292, 0.428843, 0.571157, 0.707708, 0.827430, 0.920627, 0.979746}},
  };
  for (const Golden& golden : table) {
    Select({});
    const lm::LayerRef layer = lm::Services().page->GetCurrentLayer();
    while (lm::Services().page->GetObjectCount(layer) > 0) {
      lm::Host().DisposeObject(lm::Services().page->GetObjectByIndex(layer, 1));
    }
    // Two squares 110 points apart: a step's left edge is 110 x its fraction.
    Select({Rect(0, 0, 10, 10), Rect(0, 110, 10, 120)});
    const std::vector<lm::ObjectRef> steps = Blend(12, golden.easing);
    ASSERT_EQ(steps.size(), 10u) << golden.easing;
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR(Left(steps[size_t(i)]) / 110.0, golden.fraction[i], 0.0002) << golden.easing << " step " << i;
    }
  }
}

TEST_F(StepsTest, StepRanges) {
  int16_t first = 0;
  int16_t last = 0;
  DefaultStepRange(12, &first, &last);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(last, 92);
  // With the default range of 12 shapes the easing spans the whole pair.
  EXPECT_EQ(IsDefaultStepRange(12, 8, 92), 1);
  EXPECT_EQ(IsDefaultStepRange(12, 0, 100), 0);
  Select({Rect(0, 0, 10, 10), Rect(0, 100, 10, 110)});
  const std::vector<lm::ObjectRef> steps = Blend(3, 1, 1, 0, -50, 100);
  ASSERT_EQ(steps.size(), 1u);
  // One step halfway along -0.5 .. 1.0.
  EXPECT_NEAR(Left(steps[0]), 25.0, 0.01);
  EXPECT_EQ(EaseFraction(0x8000, 0, 0x10000, kEaseSlowEnds), 0x8000);
}

TEST_F(StepsTest, NoStepsForTwoShapes) {
  Select({Rect(0, 0, 10, 10), Rect(0, 100, 10, 110)});
  EXPECT_TRUE(Blend(2, 1).empty());
}

TEST_F(StepsTest, ColoursOfTheMiddleStep) {
  using morphsteps_test::Cmyk;
  using morphsteps_test::Rgb;
  struct Case {
    const char* name;
    lm::ColorRecord a, b;
    const char *nameA, *nameB;
    int16_t colourMode;
    lm::ColorRecord want;
  };
  lm::ColorRecord spotA = Rgb(65535, 0, 0);
  spotA.flags = 0x1000;
  spotA.tint = 65535;
  lm::ColorRecord spotB = spotA;
  spotB.tint = 16384;
  lm::ColorRecord spotWant = spotA;
  spotWant.tint = 40959;
  lm::ColorRecord otherSpot = Rgb(0, 0, 65535);
  otherSpot.flags = 0x1000;
  const Case cases[] = {
      {"rgb", Rgb(65535, 0, 0), Rgb(0, 0, 65535), "", "", 1, Rgb(32767, 0, 32767)},
      {"cmyk in cmyk", Cmyk(65535, 0, 0, 0), Cmyk(0, 0, 65535, 13107), "", "", 1, Cmyk(32767, 0, 32767, 6553)},
      {"spot tints", spotA, spotB, "Brand", "Brand", 1, spotWant},
      {"spots of two names", spotA, otherSpot, "Brand", "Sea", 1, Rgb(32767, 0, 32767)},
  };
  for (const Case& c : cases) {
    Select({});
    const lm::ObjectRef a = Rect(0, 0, 10, 10);
    const lm::ObjectRef b = Rect(0, 100, 10, 110);
    Fill(a, c.a, c.nameA);
    Fill(b, c.b, c.nameB);
    Select({a, b});
    const std::vector<lm::ObjectRef> steps = Blend(3, 1, c.colourMode);
    ASSERT_EQ(steps.size(), 1u) << c.name;
    const lm::ColorRecord got = FillOf(steps[0]);
    EXPECT_EQ(got.model, c.want.model) << c.name;
    EXPECT_EQ(got.tint, c.want.tint) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got.components[k], c.want.components[k], 1) << c.name << " " << k;
    char name[32] = {};
    lm::Host().GetInkLabel(lm::Host().GetObjectFillInk(steps[0]), name, sizeof name);
    EXPECT_STREQ(name, c.want.flags & 0x1000 ? c.nameA : "Blend Color") << c.name;
    for (lm::ObjectRef object : {a, b, steps[0]}) lm::Host().DisposeObject(object);
  }
}

TEST_F(StepsTest, CmykKeysInRainbowComeBackInCmyk) {
  const lm::ObjectRef a = Rect(0, 0, 10, 10);
  const lm::ObjectRef b = Rect(0, 100, 10, 110);
  Fill(a, morphsteps_test::Cmyk(65535, 0, 0, 0));
  Fill(b, morphsteps_test::Cmyk(0, 65535, 0, 0));
  Select({a, b});
  const std::vector<lm::ObjectRef> steps = Blend(3, 1, kColourRainbow);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(FillOf(steps[0]).model, lm::FourCC("cmyk"));
}

TEST_F(StepsTest, PenWidthsInterpolateLinearly) {
  const lm::ObjectRef a = Rect(0, 0, 10, 10);
  const lm::ObjectRef b = Rect(0, 100, 10, 110);
  for (auto [object, width] : {std::pair{a, 1.0}, std::pair{b, 9.0}}) {
    lm::StrokeRecord stroke{};
    stroke.width = stroke.height = Pt(width);
    stroke.miterLimit = Pt(4);
    lm::Host().SetObjectStrokeSize(object, &stroke, 0, nullptr, 0, 0, 0);
    Pen(object, morphsteps_test::Rgb(0, 0, 0));
  }
  Select({a, b});
  const std::vector<lm::ObjectRef> steps = Blend(6, 1);
  ASSERT_EQ(steps.size(), 4u);
  for (size_t i = 0; i < steps.size(); ++i) {
    lm::FixedPoint size{};
    int32_t kind = 0;
    ASSERT_EQ(lm::Host().GetObjectPenSize(steps[i], &size, &kind), 0);
    EXPECT_NEAR(lm::Host().FixedToDouble(size.h), 1.0 + 8.0 * double(i + 1) / 5.0, 0.0001) << i;
  }
}

TEST(LerpTest, ComponentsHuesAndExtrapolation) {
  EXPECT_EQ(LerpComponent(0, 65535, 0x8000), 32767);
  EXPECT_EQ(LerpComponent(65535, 0, 0x8000), 32767);  // from the smaller one, with 1 - t
  EXPECT_EQ(LerpComponent(1000, 3000, 0x10000), 3000);
  // Beyond the keys the colour goes on, within 0..65535.
  EXPECT_EQ(LerpComponent(0, 40000, 0x18000), 60000);
  EXPECT_EQ(LerpComponent(0, 60000, 0x20000), 65535);
  EXPECT_EQ(LerpComponent(30000, 60000, -0x10000), 0);
  // The hue the other way round the wheel crosses 0.
  EXPECT_EQ(LerpHueWrapped(0x2000, 0xE000, 0x8000), 0x0000);
  EXPECT_EQ(LerpComponent(0x2000, 0xE000, 0x8000), 0x8000);
  EXPECT_EQ(LerpHueWrapped(0x2000, 0xE000, 0x4000), 0x1000);
}

}  // namespace

// What the gradient panel's controls do to the edited gradient: the style
// switches and their geometry, the angle entry's bounds, and the flags that
// Rainbow and the full turn clear with them.
#include <gtest/gtest.h>

#include <cmath>

#include "editor_changes.h"
#include "geometry_preview.h"
#include "gradient_fixture.h"
#include "sdk/fixed.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;

TEST(EditorChanges, StyleSwitchesSetTheGeometryTheNewKindNeeds) {
  const struct {
    int32_t from, to;
    double sy, sx, ey, ex;      // before
    double wsy, wsx, wey, wex;  // after
  } cases[] = {
      // Radial to rectangular: the middle fifth of the object.
      {lm::kGradientRadial, lm::kGradientRectangular, 0.3, 0.2, 0.1, 0.9, 0.4, 0.4, 0.6, 0.6},
      // Rectangular to elliptical: the box stays.
      {lm::kGradientRectangular, lm::kGradientElliptical, 0.1, 0.2, 0.7, 0.8, 0.1, 0.2, 0.7, 0.8},
      // Rectangular to directional: centred, angle 0 (the end on the top edge).
      {lm::kGradientRectangular, lm::kGradientDirectional, 0.1, 0.2, 0.7, 0.8, 0.5, 0.5, 0.0, 0.5},
      // Directional to radial keeps the angle: a rightward end stays rightward.
      {lm::kGradientDirectional, lm::kGradientRadial, 0.5, 0.5, 0.5, 1.0, 0.5, 0.5, 0.5, 1.0},
  };
  for (const auto& c : cases) {
    lm::GradientInk ink = InkWithPoints(c.from, c.sy, c.sx, c.ey, c.ex);
    ASSERT_TRUE(ChooseStyle(ink, c.to));
    EXPECT_EQ(ink.header.kind, c.to);
    const lm::GradientInkHeader& h = ink.header;
    EXPECT_NEAR(FixedValue(h.startPoint.v), c.wsy, 1e-3) << c.from << "->" << c.to;
    EXPECT_NEAR(FixedValue(h.startPoint.h), c.wsx, 1e-3) << c.from << "->" << c.to;
    EXPECT_NEAR(FixedValue(h.endPoint.v), c.wey, 1e-3) << c.from << "->" << c.to;
    EXPECT_NEAR(FixedValue(h.endPoint.h), c.wex, 1e-3) << c.from << "->" << c.to;
  }
  lm::GradientInk same = InkWithPoints(lm::kGradientRadial, 0.3, 0.2, 0.1, 0.9);
  EXPECT_FALSE(ChooseStyle(same, lm::kGradientRadial));
  EXPECT_NEAR(FixedValue(same.header.startPoint.v), 0.3, 1e-3);
}

TEST(EditorChanges, AngleEntriesComeIntoOneTurn) {
  const struct {
    double entered, kept;
  } cases[] = {{360, 0}, {450, 90}, {-1e9, 0}, {359.5, 359.5}, {1e300, std::fmod(1e300, 360.0)}, {NAN, 0}};
  for (const auto& c : cases) {
    lm::GradientInk ink = InkWithPoints(lm::kGradientDirectional, 0.5, 0.5, 0.0, 0.5);
    EXPECT_NEAR(EnterAngle(ink, c.entered), c.kept, 1e-9) << c.entered;
    EXPECT_NEAR(FixedValue(GetGradientAngle(ink)), c.kept, 0.01) << c.entered;
  }
}

TEST(EditorChanges, RainbowAndFullTurnTakeTheirDirectionsWithThem) {
  lm::GradientInk ink = InkWithPoints(lm::kGradientRadial, 0.5, 0.5, 0.0, 0.5);
  SetRainbow(ink, true, true);
  EXPECT_EQ(ink.header.flags & 0x101u, 0x101u);
  SetRainbow(ink, false, true);
  EXPECT_EQ(ink.header.flags & 0x101u, 0u);
  SetRainbow(ink, true, false);
  EXPECT_EQ(ink.header.flags & 0x101u, 0x1u);

  SetFullTurn(ink, true);
  SetFlag(ink, lm::kGradientCounterClockwise, true);
  EXPECT_EQ(ink.header.flags & 0xCu, 0xCu);
  SetFullTurn(ink, false);
  EXPECT_EQ(ink.header.flags & 0xCu, 0u);
  for (int32_t kind = 1; kind <= 6; ++kind) EXPECT_EQ(OffersFullTurn(kind), kind == 1 || kind == 6) << kind;
}

}  // namespace

// The geometry preview's arithmetic on a 100 x 100 preview: angles, the
// handles a press finds, drags with and without Alt, box drags and double
// clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry_preview.h"
#include "gradient_fixture.h"
#include "sdk/fixed.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;

constexpr PreviewSize kSize{100, 100};

TEST(GeometryPreview, AnglesRunClockwiseFromUp) {
  const struct {
    int32_t kind;
    double ey, ex, degrees;
  } cases[] = {{2, 0.25, 0.5, 0}, {2, 0.5, 0.75, 90}, {2, 0.75, 0.5, 180}, {1, 0.5, 0.25, 270}, {6, 0.25, 0.75, 45}};
  for (const auto& c : cases) {
    const lm::GradientInk ink = InkWithPoints(c.kind, 0.5, 0.5, c.ey, c.ex);
    EXPECT_NEAR(FixedValue(GetGradientAngle(ink)), c.degrees, 1e-3) << c.kind << " " << c.ey << " " << c.ex;
  }
  EXPECT_EQ(GetGradientAngle(InkWithPoints(4, 0.5, 0.5, 0.25, 0.5)), 0);
  // A directional end goes half the box from the centre; a radial one
  // keeps its radius.
  lm::GradientInk directional = InkWithPoints(2, 0.5, 0.5, 0.25, 0.5);
  SetGradientAngle(directional, lm::IntToFixed(90));
  EXPECT_NEAR(FixedValue(directional.header.endPoint.h), 1.0, 1e-4);
  EXPECT_NEAR(FixedValue(directional.header.endPoint.v), 0.5, 1e-4);
  lm::GradientInk radial = InkWithPoints(1, 0.4, 0.4, 0.4, 0.6);
  SetGradientAngle(radial, lm::IntToFixed(180));
  EXPECT_NEAR(FixedValue(radial.header.endPoint.v), 0.6, 1e-4);
  EXPECT_NEAR(FixedValue(radial.header.endPoint.h), 0.4, 1e-4);
}

TEST(GeometryPreview, ADirectionalGradientIsAlwaysCentred) {
  lm::GradientInk ink = InkWithPoints(2, 0.2, 0.3, 0.25, 0.5);
  EXPECT_EQ(PressOnPreview(ink, kSize, {10, 10}), PreviewDrag::Direction);
  DragEndTo(ink, kSize, {50, 90}, false);
  EXPECT_EQ(ink.header.startPoint.v, 0x8000);
  EXPECT_EQ(ink.header.startPoint.h, 0x8000);
  EXPECT_NEAR(FixedValue(ink.header.endPoint.h), 0.9, 1e-4);
  EXPECT_NEAR(FixedValue(GetGradientAngle(ink)), 90, 1e-3);
}

TEST(GeometryPreview, TheRadialEndHandleSitsAtAFixedDistance) {
  lm::GradientInk ink = InkWithPoints(1, 0.5, 0.5, 0.5, 0.95);
  // Shown 30 pixels right of the centre, not at the end point's 45.
  EXPECT_EQ(PressOnPreview(ink, kSize, {50, 80}), PreviewDrag::End);
  EXPECT_EQ(PressOnPreview(ink, kSize, {50, 95}), PreviewDrag::None);
  EXPECT_EQ(PressOnPreview(ink, kSize, {52, 47}), PreviewDrag::Centre);
  DragEndTo(ink, kSize, {50, 70}, false);
  EXPECT_NEAR(FixedValue(ink.header.endPoint.h), 0.7, 1e-4);
  // Dragged away, the centre stays 5 pixels inside; the end moves with it.
  const lm::FixedPoint offset{ink.header.endPoint.v - ink.header.startPoint.v,
                              ink.header.endPoint.h - ink.header.startPoint.h};
  DragCentreTo(ink, kSize, {-10, 200}, offset, false);
  EXPECT_NEAR(FixedValue(ink.header.startPoint.v), 0.05, 1e-4);
  EXPECT_NEAR(FixedValue(ink.header.startPoint.h), 0.94, 1e-4);
  EXPECT_NEAR(FixedValue(ink.header.endPoint.h), 0.94 + 0.2, 1e-4);
}

TEST(GeometryPreview, AltSnapsToTheEightDirections) {
  const struct {
    PreviewPoint p, snapped;
  } cases[] = {{{20, 53}, {20, 50}}, {{52, 90}, {50, 90}}, {{30, 70}, {20, 80}}, {{75, 30}, {80, 20}}};
  for (const auto& c : cases) {
    lm::GradientInk ink = InkWithPoints(2, 0.5, 0.5, 0.25, 0.5);
    DragEndTo(ink, kSize, c.p, true);
    EXPECT_NEAR(FixedValue(ink.header.endPoint.v), c.snapped.v / 100.0, 1e-4) << c.p.v << "," << c.p.h;
    EXPECT_NEAR(FixedValue(ink.header.endPoint.h), c.snapped.h / 100.0, 1e-4) << c.p.v << "," << c.p.h;
  }
}

TEST(GeometryPreview, DoubleClicksCentre) {
  // On a radial centre: to the middle, the angle kept (the end point turns
  // about the new centre, at its distance from it).
  lm::GradientInk radial = InkWithPoints(1, 0.3, 0.4, 0.3, 0.6);
  ResetGeometryAt(radial, kSize, {30, 40});
  EXPECT_EQ(radial.header.startPoint.v, 0x8000);
  EXPECT_EQ(radial.header.startPoint.h, 0x8000);
  EXPECT_NEAR(FixedValue(GetGradientAngle(radial)), 90, 1e-3);
  EXPECT_NEAR(FixedValue(radial.header.endPoint.v), 0.5, 1e-4);
  EXPECT_NEAR(FixedValue(radial.header.endPoint.h), 0.5 + std::hypot(0.2, 0.1), 1e-4);
  // A directional end half the preview (45 pixels) from the centre towards p.
  lm::GradientInk directional = InkWithPoints(2, 0.5, 0.5, 0.25, 0.5);
  ResetGeometryAt(directional, kSize, {50, 10});
  EXPECT_NEAR(FixedValue(directional.header.endPoint.h), 0.05, 1e-4);
  // A box centred keeping its size; one larger than the object from 0.
  lm::GradientInk box = InkWithPoints(4, 0.1, 0.1, 0.3, 0.5);
  ResetGeometryAt(box, kSize, {0, 0});
  EXPECT_NEAR(FixedValue(box.header.startPoint.v), 0.4, 1e-3);
  EXPECT_NEAR(FixedValue(box.header.endPoint.v), 0.6, 1e-3);
  EXPECT_NEAR(FixedValue(box.header.startPoint.h), 0.3, 1e-3);
  EXPECT_NEAR(FixedValue(box.header.endPoint.h), 0.7, 1e-3);
  lm::GradientInk large = InkWithPoints(5, -0.2, 0.25, 1.1, 0.75);
  ResetGeometryAt(large, kSize, {0, 0});
  EXPECT_NEAR(FixedValue(large.header.startPoint.v), 0.0, 1e-3);
  EXPECT_NEAR(FixedValue(large.header.endPoint.v), 1.0, 1e-3);
  EXPECT_NEAR(FixedValue(large.header.startPoint.h), 0.25, 1e-3);
}

// A press inside a rectangular box moves it, one at its bottom-right corner
// resizes it keeping the top-left, one outside draws a new box; Alt makes
// the resized or new box square.
TEST(GeometryPreview, BoxesAreMovedResizedAndDrawn) {
  struct Case {
    const char* what;
    PreviewPoint press, to;
    bool alt;
    PreviewDrag drag;
    double top, left, bottom, right;
  };
  // The box of 0.25, 0.25 to 0.5, 0.75 lies at 25, 25 to 50, 75.
  const Case cases[] = {
      {"move", {30, 30}, {40, 50}, false, PreviewDrag::MoveBox, 0.35, 0.45, 0.60, 0.95},
      {"resize", {49, 74}, {59, 79}, false, PreviewDrag::ResizeBox, 0.25, 0.25, 0.60, 0.80},
      {"square resize", {49, 74}, {49, 84}, true, PreviewDrag::ResizeBox, 0.25, 0.25, 0.85, 0.85},
      {"new", {90, 90}, {70, 60}, false, PreviewDrag::NewBox, 0.70, 0.60, 0.90, 0.90},
      {"square new", {90, 90}, {80, 60}, true, PreviewDrag::NewBox, 0.60, 0.60, 0.90, 0.90},
  };
  for (const Case& c : cases) {
    lm::GradientInk ink = InkWithPoints(4, 0.25, 0.25, 0.5, 0.75);
    ASSERT_EQ(PressOnPreview(ink, kSize, c.press), c.drag) << c.what;
    const PreviewBox pressed = GradientBoxToPreview(ink, {0, 0, kSize.height, kSize.width});
    DragBoxTo(ink, kSize, c.drag, c.press, pressed, c.to, c.alt);
    EXPECT_NEAR(FixedValue(ink.header.startPoint.v), c.top, 1e-3) << c.what;
    EXPECT_NEAR(FixedValue(ink.header.startPoint.h), c.left, 1e-3) << c.what;
    EXPECT_NEAR(FixedValue(ink.header.endPoint.v), c.bottom, 1e-3) << c.what;
    EXPECT_NEAR(FixedValue(ink.header.endPoint.h), c.right, 1e-3) << c.what;
  }
  // Not a box kind: nothing moves.
  lm::GradientInk radial = InkWithPoints(1, 0.2, 0.2, 0.4, 0.5);
  DragBoxTo(radial, kSize, PreviewDrag::MoveBox, {30, 30}, {20, 20, 40, 50}, {60, 60}, false);
  EXPECT_NEAR(FixedValue(radial.header.startPoint.v), 0.2, 1e-3);
}

}  // namespace

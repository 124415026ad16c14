#include <gtest/gtest.h>

#include "svg_markup.h"
#include "svg_recognize.h"

namespace lm::vectorweb {
namespace {

TEST(SvgRecognize, RectanglesAxisParallelAndTurnedBothWays) {
  const Point clockwise[5] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}, {10, 10}};
  ASSERT_TRUE(IsRectangleOutline(clockwise, 5));
  RectShape r = RectangleParameters(clockwise);
  EXPECT_DOUBLE_EQ(r.x0, 10);
  EXPECT_DOUBLE_EQ(r.y0, 10);
  EXPECT_DOUBLE_EQ(r.x1, 110);
  EXPECT_DOUBLE_EQ(r.y1, 60);
  EXPECT_DOUBLE_EQ(r.angle, 0);

  const Point square[5] = {{0, 0}, {10, 10}, {0, 20}, {-10, 10}, {0, 0}};
  ASSERT_TRUE(IsRectangleOutline(square, 5));
  r = RectangleParameters(square);
  EXPECT_DOUBLE_EQ(r.x0, 0);
  EXPECT_DOUBLE_EQ(r.y0, 0);
  EXPECT_NEAR(r.x1 - r.x0, 14.1421356, 1e-6);
  EXPECT_NEAR(r.angle, 45, 1e-9);

  const Point back[5] = {{0, 0}, {-10, 10}, {0, 20}, {10, 10}, {0, 0}};
  r = RectangleParameters(back);
  EXPECT_DOUBLE_EQ(r.x0, -10);
  EXPECT_DOUBLE_EQ(r.y0, 10);
  EXPECT_NEAR(r.angle, 315, 1e-9);

  const Point missed[5] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}, {10.2, 10}};
  EXPECT_FALSE(IsRectangleOutline(missed, 5));
  const Point kite[5] = {{0, 0}, {10, 0}, {12, 10}, {0, 10}, {0, 0}};
  EXPECT_FALSE(IsRectangleOutline(kite, 5));
}

// Four quarter curves around (cx, cy), starting at the right or at the top.
void Ellipse(Point* p, double cx, double cy, double rx, double ry, bool fromTop, double k = kQuarterHandle) {
  const Point right{cx + rx, cy}, bottom{cx, cy + ry}, left{cx - rx, cy}, top{cx, cy - ry};
  const double hx = k * rx, hy = k * ry;
  Point q[16] = {right,  {right.h, right.v + hy},   {bottom.h + hx, bottom.v}, bottom,
                 bottom, {bottom.h - hx, bottom.v}, {left.h, left.v + hy},     left,
                 left,   {left.h, left.v - hy},     {top.h - hx, top.v},       top,
                 top,    {top.h + hx, top.v},       {right.h, right.v - hy},   right};
  if (fromTop) {
    for (int i = 0; i < 16; ++i) p[i] = q[(i + 12) % 16];
  } else {
    for (int i = 0; i < 16; ++i) p[i] = q[i];
  }
}

TEST(SvgRecognize, CirclesAndEllipses) {
  struct Case {
    double rx, ry;
    bool fromTop;
    double wantRx, wantRy;
    bool circle;
  } cases[] = {
      {50, 50, false, 50, 50, true},
      {50, 50.0005, false, 50.00025, 50.00025, true},
      {50, 50.01, false, 50, 50.01, false},
      {40, 20, true, 40, 20, false},  // starts at the top: the radii are exchanged
  };
  for (const Case& c : cases) {
    Point p[16];
    Ellipse(p, 100, 80, c.rx, c.ry, c.fromTop);
    ASSERT_TRUE(IsEllipsePath(p, 16)) << c.rx << " " << c.ry;
    const EllipseShape e = EllipseParameters(p);
    EXPECT_NEAR(e.centre.h, 100, 1e-9);
    EXPECT_NEAR(e.centre.v, 80, 1e-9);
    EXPECT_NEAR(e.rx, c.wantRx, 1e-6);
    EXPECT_NEAR(e.ry, c.wantRy, 1e-6);
    EXPECT_EQ(e.rx == e.ry, c.circle);
    EXPECT_DOUBLE_EQ(e.angle, 0);
  }
  Point p[16];
  Ellipse(p, 0, 0, 30, 20, false, kHostQuarterHandle);  // the host's own ovals
  EXPECT_TRUE(IsEllipsePath(p, 16));
  Ellipse(p, 0, 0, 50, 50, false);
  p[2].h += 1;  // a handle off the constant: not an ellipse
  EXPECT_FALSE(IsEllipsePath(p, 16));
  EXPECT_FALSE(IsEllipsePath(p, 12));
}

TEST(SvgRecognize, StraightCurvesDirectionsAndIdentity) {
  const Point straight[8] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 5}};
  EXPECT_TRUE(CurvesAreStraight(straight, 8));
  EXPECT_FALSE(CurvesAreStraight(straight, 7));
  Point bent[8];
  std::copy(straight, straight + 8, bent);
  bent[1].v = 1;
  EXPECT_FALSE(CurvesAreStraight(bent, 8));
  EXPECT_DOUBLE_EQ(PointDirection({0, 0}, {0, -5}), 270);
  EXPECT_DOUBLE_EQ(PointDirection({0, 0}, {0, 5}), 90);
  EXPECT_DOUBLE_EQ(PointDirection({0, 0}, {0, 0}), 0);
  EXPECT_DOUBLE_EQ(PointDirection({0, 0}, {-3, 0}), 180);
  EXPECT_NEAR(PointDirection({0, 0}, {1, -1}), 315, 1e-9);
  lm::Matrix m = lm::kIdentityMatrix;
  EXPECT_TRUE(IsIdentityMatrix(m));
  m.m[6] = 0.001;
  EXPECT_FALSE(IsIdentityMatrix(m));
}

TEST(SvgMarkup, NumberFormats) {
  struct Case {
    double value;
    const char* unit;
    const char* want;
  } cases[] = {{0.4, "px", "1px"},     {12.5, "px", "13px"},
               {2.49, "px", "2px"},    {-3, "px", "1px"},
               {1.5, nullptr, "1.5"},  {2.0, "", "2"},
               {0.0, nullptr, "0"},    {100.0, nullptr, "100"},
               {0.25, "em", "0.25em"}, {1.414214, nullptr, "1.414214"}};
  for (const Case& c : cases) EXPECT_EQ(FormatLength(c.value, c.unit), c.want) << c.value;
  EXPECT_EQ(ColorText(0xFFFFFF), "#FFF");
  EXPECT_EQ(ColorText(0x112233), "#123");
  EXPECT_EQ(ColorText(0x102030), "#102030");
  EXPECT_EQ(ColorText(0x808080), "#808080");
}

}  // namespace
}  // namespace lm::vectorweb

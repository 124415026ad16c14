// The import's shape arithmetic: frames from three corners (rotation, skew,
// mirrors), the sine-and-cosine angle, ovals, and arcs as the host's arc
// objects take them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frames.h"
#include "geometry.h"
#include "import_test_support.h"

namespace {

using lm::import::AxisRecord;
using lm::import::DAngle;
using lm::import::DPoint;
using lm::import::gdp::COval;
using lm::import::gdp::CParallelogram;

constexpr double kDegree = 3.1415926536 / 180.0;

TEST(ImportGeometry, FramesFromThreeCorners) {
  struct Case {
    const char* name;
    AxisRecord axes;
    DPoint p, q, r;
    double width, height, shear;
    int32_t flipX, flipY;
  };
  const double c70 = std::cos(70 * M_PI / 180), s70 = std::sin(70 * M_PI / 180);
  const double c72 = std::cos(72 * M_PI / 180), s72 = std::sin(72 * M_PI / 180);
  const Case cases[] = {
      {"upright", {1, 1}, {0, 0}, {10, 5}, {10, 0}, 10, 5, 0, 0, 0},
      {"y axis downwards", {1, -1}, {0, 0}, {10, 5}, {10, 0}, 10, -5, 0, 0, 1},
      {"turned 70 degrees",
       {1, -1},
       {0, 0},
       {10 * c70 + 5 * s70, 10 * s70 - 5 * c70},
       {10 * c70, 10 * s70},
       10,
       5,
       0,
       0,
       0},
      {"turned 72 degrees: within the band, mirrored",
       {1, -1},
       {0, 0},
       {10 * c72 + 5 * s72, 10 * s72 - 5 * c72},
       {10 * c72, 10 * s72},
       -10,
       -5,
       0,
       1,
       1},
      {"skewed", {1, -1}, {0, 0}, {12, -5}, {10, 0}, 10, -5, 0.4, 0, 1},
      {"skew below the threshold", {1, 1}, {0, 0}, {10.04, 5}, {10, 0}, 10, std::hypot(0.04, 5), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CParallelogram frame(c.p, c.q, c.r, c.axes);
    EXPECT_EQ(frame.left, 0.0);
    EXPECT_EQ(frame.top, 0.0);
    EXPECT_NEAR(frame.right, c.width, 1e-9);
    EXPECT_NEAR(frame.bottom, c.height, 1e-9);
    EXPECT_NEAR(frame.ShearFactor(), c.shear, 1e-12);
    EXPECT_EQ(frame.flipX, c.flipX);
    EXPECT_EQ(frame.flipY, c.flipY);
    EXPECT_EQ(frame.pointP, c.p);
    EXPECT_EQ(frame.pointQ, c.q);
    EXPECT_EQ(frame.pointR, c.r);
  }
  const CParallelogram upright({0, 0}, {10, 5}, {10, 0}, {1, 1});
  EXPECT_EQ(upright.rotationSine, 0.0);
  EXPECT_EQ(upright.rotationCosine, 1.0);
  EXPECT_EQ(upright.cornerSine, -1.0);
  EXPECT_EQ(upright.cornerCosine, 0.0);
  EXPECT_EQ(CParallelogram({0, 0}, {10, 5}, {10, 0}, {1, -1}).cornerSine, 1.0);
  EXPECT_NEAR(CParallelogram({0, 0}, {0, 0}, {10 * c70, 10 * s70}, {1, -1}).rotationSine, 0.940, 5e-4);
}

TEST(ImportGeometry, AngleFromSineAndCosine) {
  const double s30 = std::sin(30 * M_PI / 180), c30 = std::cos(30 * M_PI / 180);
  const struct {
    double sine, cosine, angle;
  } cases[] = {
      {0, 1, 0},
      {0, -1, 3.1415926536},
      {0, -0.9999999, 0},
      {1, 0, 1.5707963268},
      {-1, 0, -1.5707963268},
      {s30, c30, std::asin(s30)},
      {s30, -c30, 3.1415926536 - std::asin(s30)},
      {-s30, -c30, -3.1415926536 + std::asin(s30)},
  };
  for (const auto& c : cases) {
    DAngle angle(99.0);
    EXPECT_DOUBLE_EQ(angle.FromSinCos(c.sine, c.cosine), c.angle) << c.sine << " " << c.cosine;
    EXPECT_DOUBLE_EQ(angle.Get(), c.angle);
  }
}

TEST(ImportGeometry, FixedConversionsTruncateTowardZero) {
  const DPoint point(lm::FixedPoint{-0x18000, 0x28000});  // v -1.5, h 2.5
  EXPECT_EQ(point, DPoint(2.5, -1.5));
  lm::FixedPoint back{};
  DPoint(1.0 / 131072.0, -1.0 / 131072.0).ToFixed(back);
  EXPECT_EQ(back, (lm::FixedPoint{0, 0})) << "half a unit either way is 0";
  DPoint(40000.0, -40000.0).ToFixed(back);
  EXPECT_EQ(back, (lm::FixedPoint{INT32_MIN, INT32_MAX})) << "beyond the range saturates";
  const lm::import::DRect rect(lm::FixedRect{0x10000, 0x20000, 0x30000, 0x40000});
  EXPECT_EQ(rect.left, 2.0);
  EXPECT_EQ(rect.top, 1.0);
  EXPECT_EQ(rect.right, 4.0);
  EXPECT_EQ(rect.bottom, 3.0);
}

// Arcs reach the host as whole degrees; the host's answers are recorded.
class ImportArcTest : public lm::import::testing::EngineTest {
 protected:
  struct Call {
    int32_t start, sweep;
  };
  ImportArcTest() {
    host.procs().GetArcBounds = [](int32_t start, int32_t sweep, lm::FixedRect* rect, int32_t form) {
      calls.push_back({start, sweep});
      EXPECT_EQ(form, 1);
      *rect = {-0x10000, -0x20000, 0x10000, 0x20000};
    };
    calls.clear();
  }
  static inline std::vector<Call> calls;
};

TEST_F(ImportArcTest, AnglesReachTheHostTruncatedTowardZero) {
  const COval oval({0, 0}, {10, 0}, {0, 5}, {1, 1});
  EXPECT_EQ(oval.left, -10.0);
  EXPECT_EQ(oval.right, 10.0);
  EXPECT_EQ(oval.top, -5.0);
  EXPECT_EQ(oval.bottom, 5.0);
  const double starts[] = {89.99 * kDegree, -0.5 * kDegree, 3.1415926536, 3.14159};
  for (double start : starts) oval.ArcBounds(DAngle(start), DAngle(start));
  ASSERT_EQ(calls.size(), 4u);
  const int32_t expected[] = {89, 0, 180, 179};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].start, expected[i]);
    EXPECT_EQ(calls[i].sweep, expected[i]);
  }
  const lm::import::DRect bounds = oval.ArcBounds(DAngle(0), DAngle(1));
  EXPECT_EQ(bounds.left, -2.0) << "the host's answer comes back";
  EXPECT_EQ(bounds.bottom, 1.0);
}

TEST_F(ImportArcTest, ArcsWhoseEndsCoincideSweepAlmostAFullTurn) {
  COval oval({0, 0}, {10, 0}, {0, 10}, {1, 1});
  lm::import::DRect out;
  DAngle start, sweep;
  oval.ArcGeometry(out, {1, 1}, {1, 1}, start, sweep, {1, 1});
  EXPECT_EQ(sweep.Get(), lm::import::kFullTurnLess);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sweep, 359);

  // A quarter from the top towards the right side, on an ellipse.
  COval wide({0, 0}, {10, 0}, {0, 5}, {1, 1});
  calls.clear();
  wide.ArcGeometry(out, {0, 1}, {1, 0}, start, sweep, {1, 1});
  EXPECT_DOUBLE_EQ(start.Get(), 0.0);
  EXPECT_NEAR(std::fabs(sweep.Get()), 1.5707963268, 1e-9);
  EXPECT_EQ(out.left, -2.0) << "the out rectangle is the host's bounds";

  oval.EllipseGeometry(out, {1, 0}, {1, 0}, start, sweep, {1, 1});
  EXPECT_EQ(sweep.Get(), lm::import::kFullTurnLess);
}

}  // namespace

// The read-out of lines and angles, and the rule that keeps typed
// rectangles sound, on the engine alone.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/fixed.h"
#include "specs_geometry.h"

namespace lm::specsheet {
namespace {

FixedRect LineFrom(double sv, double sh, double ev, double eh) {
  return FixedRect{DoubleToFixed(sv), DoubleToFixed(sh), DoubleToFixed(ev), DoubleToFixed(eh)};
}

TEST(SpecsGeometry, ReadOutTable) {
  struct Row {
    const char* what;
    FixedRect line;
    bool compass;
    double length;
    double angle;
  };
  const Row rows[] = {
      {"left to right", LineFrom(10, 10, 10, 110), false, 100, 0},
      {"right to left", LineFrom(10, 110, 10, 10), false, 100, 180},
      {"right to left, compass", LineFrom(10, 110, 10, 10), true, 100, 270},
      {"up the page", LineFrom(110, 10, 10, 10), false, 100, 90},
      {"up the page, compass", LineFrom(110, 10, 10, 10), true, 100, 0},
      {"down the page, compass", LineFrom(10, 10, 110, 10), true, 100, 180},
      {"zero length", LineFrom(10, 10, 10, 10), false, 0, 0},
      {"zero length, compass", LineFrom(10, 10, 10, 10), true, 0, 0},
      {"3-4-5", LineFrom(0, 0, -4, 3), false, 5, std::atan2(4, 3) * 57.2958},
  };
  for (const Row& row : rows) {
    double length = -1, angle = -1;
    LineLengthAndAngle(row.line, row.compass, &length, &angle);
    EXPECT_NEAR(length, row.length, 1e-4) << row.what;
    EXPECT_NEAR(angle, row.angle, 1e-3) << row.what;
    EXPECT_FALSE(std::isnan(angle)) << row.what;
  }
}

TEST(SpecsGeometry, CompassConversions) {
  EXPECT_DOUBLE_EQ(ToCompassAngle(0), 90);
  EXPECT_DOUBLE_EQ(ToCompassAngle(90), 0);
  EXPECT_DOUBLE_EQ(ToCompassAngle(90.05), 0) << "a compass value just below a full turn reads 0";
  EXPECT_DOUBLE_EQ(ToCompassAngle(180), 270);
  EXPECT_DOUBLE_EQ(FromCompassAngle(90), 0);
  EXPECT_DOUBLE_EQ(FromCompassAngle(10.25), 79.75);
  for (double degrees : {0.0, 45.5, 135.0, 200.25, 300.0})
    EXPECT_NEAR(FromCompassAngle(ToCompassAngle(degrees)), degrees, 1e-9) << degrees;
}

TEST(SpecsGeometry, LineEndInvertsTheReadOut) {
  for (bool compass : {false, true}) {
    for (double angle : {0.0, 30.0, 90.0, 180.0, 270.0, 315.0}) {
      const FixedPoint end = LineEnd(DoubleToFixed(100), DoubleToFixed(50), 40, angle, compass);
      double length = 0, read = 0;
      LineLengthAndAngle(FixedRect{DoubleToFixed(100), DoubleToFixed(50), end.v, end.h}, compass, &length, &read);
      EXPECT_NEAR(length, 40, 1e-3);
      EXPECT_NEAR(std::fmod(read + 360, 360), angle, 1e-3) << angle << (compass ? " compass" : "");
    }
  }
}

TEST(SpecsGeometry, SoundRectangles) {
  const auto rect = [](double t, double l, double b, double r) {
    return FixedRect{DoubleToFixed(t), DoubleToFixed(l), DoubleToFixed(b), DoubleToFixed(r)};
  };
  EXPECT_TRUE(IsSoundRect(rect(72, 72, 144, 216)));
  EXPECT_TRUE(IsSoundRect(rect(0, 0, 2, 2))) << "2 points apart is enough";
  EXPECT_FALSE(IsSoundRect(rect(0, 0, 1.5, 10))) << "far edge less than 2 points beyond the near one";
  EXPECT_FALSE(IsSoundRect(rect(10, 0, 5, 10))) << "inverted";
  EXPECT_FALSE(IsSoundRect(rect(0, 0, 0, 0))) << "empty";
  EXPECT_FALSE(IsSoundRect(rect(0, 0, 10, 32001))) << "past the coordinate range";
  EXPECT_FALSE(IsSoundRect(FixedRect{INT32_MIN, 0, INT32_MAX, 10})) << "no overflow at the range's ends";
}

}  // namespace
}  // namespace lm::specsheet

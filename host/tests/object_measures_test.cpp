// GetObjectArea and GetObjectPerimeter against shapely on the exact shapes
// (a rectangle, an oval, a star and a square with a hole), and the objects
// that enclose nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host_testing/run_command.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"

namespace {

constexpr lm::Fixed MeasureF(double v) { return lm::Fixed(v * 65536.0); }

class ObjectMeasuresTest : public testing::Test {
 protected:
  ObjectMeasuresTest() { procs.NewDocumentOfKind(lm::kDocumentIllustration); }

  lm::ObjectRef Shape(int32_t kind, double top, double left, double bottom, double right) {
    const lm::ObjectRef object = procs.NewObject();
    EXPECT_EQ(procs.MakeObjectOfKind(kind, object), 0);
    const lm::FixedRect frame{MeasureF(top), MeasureF(left), MeasureF(bottom), MeasureF(right)};
    EXPECT_EQ(procs.SetObjectFrame(object, &frame), 0);
    return object;
  }
  // A curve of straight segments through the rings' corners (h, v), back
  // to each first corner when closed.
  lm::ObjectRef Curve(const std::vector<std::vector<std::pair<double, double>>>& rings, bool closed) {
    std::vector<lm::FixedPoint> points;
    for (const auto& ring : rings) {
      // An open curve stops at its last corner.
      for (size_t i = 0; i + (closed ? 0 : 1) < ring.size(); ++i) {
        const auto& [h0, v0] = ring[i];
        const auto& [h1, v1] = ring[(i + 1) % ring.size()];
        const lm::FixedPoint a{MeasureF(v0), MeasureF(h0)}, b{MeasureF(v1), MeasureF(h1)};
        points.insert(points.end(), {a, a, b, b});
      }
    }
    const lm::ObjectRef object = procs.NewObject();
    EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectBezier, object), 0);
    EXPECT_EQ(procs.SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs.SetObjectFlags(object, lm::kObjectClosed, closed ? 1 : 0);
    return object;
  }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
};

TEST_F(ObjectMeasuresTest, AreaAndPerimeterAgreeWithShapely) {
  int status = 0;
  const std::string answer = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/measures/shapely_measures.py", &status);
  ASSERT_EQ(status, 0) << answer;
  std::map<std::string, std::pair<double, double>> expected;
  std::istringstream lines(answer);
  std::string name;
  double area = 0, length = 0;
  while (lines >> name >> area >> length) expected[name] = {area, length};
  ASSERT_EQ(expected.size(), 4u) << answer;

  std::vector<std::pair<double, double>> star;
  for (int k = 0; k < 10; ++k) {
    const double radius = k % 2 == 0 ? 50 : 20, angle = (-90 + 36 * k) * M_PI / 180;
    star.emplace_back(200 + radius * std::cos(angle), 200 + radius * std::sin(angle));
  }
  const std::map<std::string, lm::ObjectRef> objects = {
      {"rectangle", Shape(lm::kObjectRect, 0, 0, 60, 100)},
      {"oval", Shape(lm::kObjectOval, 30, 200, 70, 300)},
      {"star", Curve({star}, true)},
      {"holed",
       Curve({{{0, 300}, {100, 300}, {100, 400}, {0, 400}}, {{25, 325}, {75, 325}, {75, 375}, {25, 375}}}, true)},
  };
  for (const auto& [shape, object] : objects) {
    const auto [wantArea, wantLength] = expected.at(shape);
    EXPECT_NEAR(procs.GetObjectArea(object), wantArea, wantArea * 0.001) << shape;
    EXPECT_NEAR(lm::FixedToDouble(procs.GetObjectPerimeter(object)), wantLength, wantLength * 0.001) << shape;
  }
}

TEST_F(ObjectMeasuresTest, OpenOutlinesAndTextEncloseNothing) {
  const lm::ObjectRef line = procs.NewObject();
  ASSERT_EQ(procs.MakeObjectOfKind(lm::kObjectLine, line), 0);
  const lm::FixedPoint ends[2] = {{0, 0}, {MeasureF(30), MeasureF(40)}};
  ASSERT_EQ(procs.SetObjectPoints(line, ends, 2), 0);
  EXPECT_EQ(procs.GetObjectArea(line), 0.0);
  EXPECT_NEAR(lm::FixedToDouble(procs.GetObjectPerimeter(line)), 50, 0.001);
  const lm::ObjectRef open = Curve({{{0, 0}, {100, 0}, {100, 100}}}, false);
  EXPECT_EQ(procs.GetObjectArea(open), 0.0);
  const lm::ObjectRef text = Shape(lm::kObjectText, 0, 0, 50, 50);
  EXPECT_EQ(procs.GetObjectArea(text), 0.0);
  EXPECT_EQ(procs.GetObjectPerimeter(text), 0);
  EXPECT_EQ(procs.GetObjectArea(12345), 0.0);
}

}  // namespace

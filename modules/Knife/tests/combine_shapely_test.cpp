// Union, intersection and exclusive areas of generated pairs of polygons and
// circles against Shapely's on the same shapes, flattened finely.
#include <fstream>
#include <random>
#include <sstream>

#include "combine_fixture.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace lm::knife::testing {
namespace {

using ShapelyTest = CombineTest;

constexpr int32_t kPairs = 200;
// Chords per cubic segment in the flattened copy Shapely gets: fine enough
// that the flattening changes the areas by well under the tolerance.
constexpr int32_t kChords = 2048;

// A star-shaped polygon: corners at growing angles, random radii.
TestPath RandomPolygon(std::mt19937& random, int32_t attribute) {
  std::uniform_real_distribution<double> centre(-2, 2), radius(0.5, 3), jitter(0.2, 1.0);
  std::uniform_int_distribution<int32_t> corners(3, 12);
  const double cx = centre(random), cy = centre(random);
  const int32_t n = corners(random);
  std::vector<double> steps(static_cast<size_t>(n));
  double total = 0;
  for (double& s : steps) total += (s = jitter(random));
  std::vector<Point> points;
  double angle = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double r = radius(random);
    points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    angle += 2 * M_PI * steps[size_t(i)] / total;
  }
  TestPath p(attribute);
  p.Polygon(points);
  return p;
}

TestPath RandomCircle(std::mt19937& random, int32_t attribute) {
  std::uniform_real_distribution<double> centre(-2, 2), radius(0.5, 3), start(0, 2 * M_PI);
  TestPath p(attribute);
  p.Circle(centre(random), centre(random), radius(random), start(random));
  return p;
}

void WriteFlattened(std::ostream& out, TestPath& path) {
  const auto& v = path.points();
  for (size_t s = 0; s + 8 <= v.size(); s += 8) {
    for (int32_t k = 0; k < kChords; ++k) {
      const double t = double(k) / kChords, u = 1 - t;
      const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      double x = 0, y = 0;
      for (int32_t j = 0; j < 4; ++j) {
        x += b[j] * v[s + 2 * size_t(j)];
        y += b[j] * v[s + 2 * size_t(j) + 1];
      }
      out << x << ' ' << y << ' ';
      // A straight segment needs no more than its start.
      if (v[s] == v[s + 2] && v[s + 1] == v[s + 3] && v[s + 4] == v[s + 6] && v[s + 5] == v[s + 7]) break;
    }
  }
  out << '\n';
}

double TotalArea(const Results& r, int32_t index) { return index < r.count ? std::fabs(PathArea(r[index])) : 0; }

void ExpectArea(double ours, double theirs, const std::string& what) {
  EXPECT_NEAR(ours, theirs, 1e-6 * std::max(1.0, theirs)) << what;
}

TEST_F(ShapelyTest, AreasAgreeOnGeneratedPairs) {
  std::mt19937 random(20261215);
  std::vector<TestPath> shapes;
  for (int32_t i = 0; i < 2 * kPairs; ++i) {
    const int32_t attribute = i % 2 + 1;
    shapes.push_back(random() % 3 == 0 ? RandomCircle(random, attribute) : RandomPolygon(random, attribute));
  }
  lm::testing::TempFolder folder;
  {
    std::ofstream out(folder / "pairs.txt");
    out.precision(17);
    for (TestPath& shape : shapes) WriteFlattened(out, shape);
  }
  int exit = 0;
  const std::string answer = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR "/shapely_areas.py " + (folder / "pairs.txt").string(), &exit,
      false);
  if (exit == 77) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(exit, 0) << answer;
  std::istringstream in(answer);
  for (int32_t pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    double unionArea, intersectArea, bMinusA, aMinusB;
    ASSERT_TRUE(in >> unionArea >> intersectArea >> bMinusA >> aMinusB);
    TestPath& a = shapes[size_t(2 * pair)];
    TestPath& b = shapes[size_t(2 * pair + 1)];
    Results u, i, x;
    Run(CombineUnion, {&a, &b}, u);
    ASSERT_EQ(u.status, kCombineOk);
    ExpectArea(TotalArea(u, 0), unionArea, "union");
    Run(CombineIntersect, {&a, &b}, i);
    ASSERT_TRUE(i.status == kCombineOk || i.status == kCombineNoResult) << i.status;
    ExpectArea(TotalArea(i, 0), intersectArea, "intersection");
    Run(CombineExclusive, {&a, &b}, x);
    ASSERT_TRUE(x.status == kCombineOk || x.status == kCombineNoResult) << x.status;
    double byPath[3] = {0, 0, 0};
    for (int32_t r = 0; r < x.count; ++r) byPath[x.Attributes(r)[0]] += TotalArea(x, r);
    ExpectArea(byPath[2], bMinusA, "second minus first");
    ExpectArea(byPath[1], aMinusB, "first minus second");
  }
}

}  // namespace
}  // namespace lm::knife::testing

// The curve mathematics against its worked cases, SciPy's natural cubic
// spline and numpy's solve of the Whittaker system (fixtures written by
// make_curve_cases.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "curve_math.h"

namespace lm::pixelfx {
namespace {

std::vector<uint8_t> CurveMathTable(std::vector<CurvePoint> points) {
  std::vector<uint8_t> table(256, 7);
  BuildCurveTable(int16_t(points.size()), points.data(), table.data());
  return table;
}

TEST(CurveTable, StraightSegmentsAndFlatEnds) {
  struct Case {
    const char* name;
    std::vector<CurvePoint> points;  // {output, input}
    std::vector<std::pair<int, int>> entryToValue;
  };
  const Case cases[] = {
      {"identity", {{0, 0}, {255, 255}}, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
      {"inverse", {{255, 0}, {0, 255}}, {{0, 255}, {128, 127}, {255, 0}}},
      // Flat at the first output up to its input and at the last from its input.
      {"inner ends", {{50, 20}, {200, 230}}, {{0, 50}, {20, 50}, {21, 50}, {125, 124}, {230, 200}, {255, 200}}},
      {"three points flat ends",
       {{10, 40}, {128, 128}, {240, 200}},
       {{0, 10}, {40, 10}, {128, 128}, {200, 240}, {255, 240}}},
      // An overshoot of the spline is clamped.
      {"clamped above", {{0, 0}, {255, 30}, {255, 255}}, {{10, 89}, {60, 255}, {200, 255}}},
      {"clamped below", {{255, 0}, {0, 30}, {0, 255}}, {{10, 166}, {60, 0}, {200, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> table = CurveMathTable(c.points);
    for (auto [entry, value] : c.entryToValue) EXPECT_EQ(table[size_t(entry)], value) << c.name << " entry " << entry;
  }
}

TEST(CurveSegment, RepeatedAdditionAndEqualInputs) {
  std::vector<uint8_t> table(256, 7);
  const CurvePoint a{0, 10}, b{100, 10}, c{30, 40};
  FillCurveSegment(&a, &b, table.data());
  EXPECT_EQ(table, std::vector<uint8_t>(256, 7));
  // Either order: from (10, 0) to (40, 30), one a step.
  FillCurveSegment(&c, &a, table.data());
  for (int x = 10; x <= 40; ++x) EXPECT_NEAR(table[size_t(x)], x - 10, 1) << x;
  EXPECT_EQ(table[9], 7);
  EXPECT_EQ(table[41], 7);
}

std::string CurveFixture(const char* name) {
  return std::string(LUMARO_SOURCE_DIR) + "/modules/pixelfx/tests/data/" + name;
}

TEST(CurveTable, ThreePointsMatchSciPysNaturalSpline) {
  std::ifstream in(CurveFixture("spline_cases.txt"));
  ASSERT_TRUE(in) << "the fixture is missing";
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<CurvePoint> points(3);
    for (CurvePoint& p : points) words >> p.input >> p.output;
    const std::vector<uint8_t> table = CurveMathTable(points);
    for (int i = 0; i < 256; ++i) {
      std::string word;
      words >> word;
      const bool half = word.back() == '~';
      EXPECT_NEAR(table[size_t(i)], std::stoi(word), half ? 1 : 0) << "case " << cases << " entry " << i;
    }
    ++cases;
  }
  EXPECT_EQ(cases, 50);
}

TEST(Whittaker, MatchesTheBandSolve) {
  std::ifstream in(CurveFixture("whittaker_cases.txt"));
  ASSERT_TRUE(in) << "the fixture is missing";
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int m = 0;
    double lambda = 0;
    words >> m >> lambda;
    std::vector<double> w(size_t(m) + 1), y(size_t(m) + 1), z(size_t(m) + 1, -1), want(size_t(m) + 1);
    for (int i = 1; i <= m; ++i) words >> w[size_t(i)];
    for (int i = 1; i <= m; ++i) words >> y[size_t(i)];
    for (int i = 1; i <= m; ++i) words >> want[size_t(i)];
    WhittakerSmooth(w.data(), y.data(), z.data(), lambda, m);
    EXPECT_EQ(z[0], -1) << "index 0 is not touched";
    for (int i = 1; i <= m; ++i) EXPECT_NEAR(z[size_t(i)], want[size_t(i)], 1e-4) << "m " << m << " at " << i;
    ++cases;
  }
  EXPECT_EQ(cases, 4);
}

TEST(Whittaker, EqualValuesStayEqual) {
  std::vector<double> w(362), y(362), z(362);
  for (int k = 0; k <= 361; ++k) y[size_t(k)] = k;
  for (int i = 0; i <= 12; ++i) {
    w[size_t(30 * i + 1)] = 1;
    y[size_t(30 * i + 1)] = 100;
  }
  WhittakerSmooth(w.data(), y.data(), z.data(), 0.00001, 361);
  for (int k = 1; k <= 361; ++k) EXPECT_NEAR(z[size_t(k)], 100, 1e-6) << k;
}

}  // namespace
}  // namespace lm::pixelfx

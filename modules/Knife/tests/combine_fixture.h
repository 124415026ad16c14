// Paths for the combination tests: polygons and circles as segment runs, the
// results of one call with their areas, and a host whose heap the engine's
// results come from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "combine.h"
#include "host/host.h"
#include "host/memory.h"
#include "shell/module_globals.h"

namespace lm::knife::testing {

struct Point {
  double x, y;
};

// One input path that owns its arrays.
class TestPath {
 public:
  explicit TestPath(int32_t attribute) : attributes_{attribute} {}
  // A closed (or open) polygon of straight segments.
  TestPath& Polygon(const std::vector<Point>& corners, bool closed = true) {
    const size_t n = corners.size();
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) Segment(corners[i], corners[i], corners[(i + 1) % n], corners[(i + 1) % n]);
    counts_.push_back(int32_t(4 * edges));
    return *this;
  }
  // A circle of four cubic arcs, counter-clockwise from angle `start`.
  TestPath& Circle(double cx, double cy, double r, double start = 0) {
    const double k = 0.5522847498307936 * r;
    for (int32_t q = 0; q < 4; ++q) {
      const double a0 = start + q * M_PI / 2, a1 = a0 + M_PI / 2;
      const Point p0{cx + r * std::cos(a0), cy + r * std::sin(a0)}, p3{cx + r * std::cos(a1), cy + r * std::sin(a1)};
      Segment(p0, {p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)},
              {p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)}, p3);
    }
    counts_.push_back(16);
    return *this;
  }
  TestPath& Raw(std::initializer_list<double> xy) {
    for (double v : xy) points_.push_back(v);
    counts_.push_back(int32_t(xy.size() / 2));
    return *this;
  }
  void Segment(Point a, Point b, Point c, Point d) {
    for (const Point& p : {a, b, c, d}) {
      points_.push_back(p.x);
      points_.push_back(p.y);
    }
  }
  std::vector<double>& points() { return points_; }
  std::vector<int32_t>& counts() { return counts_; }
  std::vector<int32_t>& attributes() { return attributes_; }
  CombinePath Record() {
    return {points_.data(), counts_.data(), int32_t(counts_.size()), int32_t(attributes_.size()), attributes_.data()};
  }

 private:
  std::vector<double> points_;
  std::vector<int32_t> counts_;
  std::vector<int32_t> attributes_;
};

// Signed area of closed cubic loops, by Green's theorem with a Gauss rule
// that is exact for the degree of x y'.
inline double SubpathArea(const double* points, int32_t count) {
  static const double kNodes[3] = {0.5 - 0.5 * std::sqrt(0.6), 0.5, 0.5 + 0.5 * std::sqrt(0.6)};
  static const double kWeights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
  double area = 0;
  for (int32_t s = 0; s < count; s += 4) {
    const double* p = points + 2 * s;
    for (int32_t g = 0; g < 3; ++g) {
      const double t = kNodes[g], u = 1 - t;
      const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      const double d[4] = {-3 * u * u, 3 * u * (1 - 3 * t), 3 * t * (2 - 3 * t), 3 * t * t};
      double x = 0, y = 0, dx = 0, dy = 0;
      for (int32_t k = 0; k < 4; ++k) {
        x += b[k] * p[2 * k];
        y += b[k] * p[2 * k + 1];
        dx += d[k] * p[2 * k];
        dy += d[k] * p[2 * k + 1];
      }
      area += kWeights[g] * 0.5 * (x * dy - y * dx);
    }
  }
  return area;
}

inline double PathArea(const CombinePath& path) {
  double area = 0;
  int32_t first = 0;
  for (int32_t s = 0; s < path.subpathCount; ++s) {
    area += SubpathArea(path.points + 2 * first, path.counts[s]);
    first += path.counts[s];
  }
  return area;
}

// The results of one call, freed at the end.
struct Results {
  int32_t status = -1;
  CombinePath* paths = nullptr;
  int32_t count = 0;
  Results() = default;
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;
  ~Results() { FreeCombineResults(paths, count); }
  const CombinePath& operator[](int32_t i) const { return paths[i]; }
  std::vector<int32_t> Attributes(int32_t i) const {
    return std::vector<int32_t>(paths[i].attributes, paths[i].attributes + paths[i].attributeCount);
  }
  std::vector<int32_t> Counts(int32_t i) const {
    return std::vector<int32_t>(paths[i].counts, paths[i].counts + paths[i].subpathCount);
  }
};

// A host whose heap the results come from; every test ends with nothing of
// the engine's left on it.
class CombineTest : public ::testing::Test {
 protected:
  CombineTest() { ModuleHostProcs = &host.procs(); }
  ~CombineTest() override { ModuleHostProcs = nullptr; }
  void TearDown() override {
    EXPECT_EQ(host.memory().Usage(host::Memory::kHostOwner).heapBlocks, heapBefore) << "heap blocks left behind";
  }

  void Run(CombineOperation operation, std::vector<TestPath*> paths, Results& out) {
    std::vector<CombinePath> records;
    for (TestPath* p : paths) records.push_back(p->Record());
    out.status = operation(records.data(), int32_t(records.size()), &out.paths, &out.count);
  }

  host::Host host;
  uint32_t heapBefore = host.memory().Usage(host::Memory::kHostOwner).heapBlocks;
};

}  // namespace lm::knife::testing

// The combination engine's union of two generated 2,000-segment Bezier
// outlines against Clipper's union of the same outlines flattened to
// polygons, in one run; the ratio of the times is printed at the end.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "combine.h"
#include "host/host.h"
#include "shell/module_globals.h"

namespace {

constexpr int kSegments = 2000;
// Chords per cubic in Clipper's copy: close to what a renderer would use.
constexpr int kChords = 8;
constexpr double kClipperScale = 1e6;

struct Outline {
  std::vector<double> points;  // 4 points per segment, x then y
  std::vector<int32_t> counts;
  std::vector<int32_t> attributes;
  lm::knife::CombinePath Record() {
    return {points.data(), counts.data(), int32_t(counts.size()), int32_t(attributes.size()), attributes.data()};
  }
};

// A wavy closed curve r(a) = radius (1 + 0.08 sin(waves a)) around (cx, cy),
// each segment the cubic with the curve's end points and tangents.
Outline Wavy(double cx, double cy, double radius, int waves, double phase, int32_t attribute) {
  Outline o;
  auto point = [&](double a) {
    const double r = radius * (1 + 0.08 * std::sin(waves * a + phase));
    return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
  };
  auto tangent = [&](double a) {
    const double r = radius * (1 + 0.08 * std::sin(waves * a + phase));
    const double dr = radius * 0.08 * waves * std::cos(waves * a + phase);
    return std::pair{dr * std::cos(a) - r * std::sin(a), dr * std::sin(a) + r * std::cos(a)};
  };
  const double step = 2 * M_PI / kSegments;
  auto first = point(0);
  auto at = first;
  for (int i = 0; i < kSegments; ++i) {
    const double a0 = i * step, a1 = (i + 1) * step;
    const auto p3 = i + 1 == kSegments ? first : point(a1);
    const auto t0 = tangent(a0), t1 = tangent(a1);
    const double h = step / 3;
    for (double v : {at.first, at.second, at.first + h * t0.first, at.second + h * t0.second, p3.first - h * t1.first,
                     p3.second - h * t1.second, p3.first, p3.second}) {
      o.points.push_back(v);
    }
    at = p3;
  }
  o.counts.push_back(4 * kSegments);
  o.attributes.push_back(attribute);
  return o;
}

ClipperLib::Path Flattened(const Outline& o) {
  ClipperLib::Path path;
  for (size_t s = 0; s + 8 <= o.points.size(); s += 8) {
    const double* p = &o.points[s];
    for (int k = 0; k < kChords; ++k) {
      const double t = double(k) / kChords, u = 1 - t;
      const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      const double x = b[0] * p[0] + b[1] * p[2] + b[2] * p[4] + b[3] * p[6];
      const double y = b[0] * p[1] + b[1] * p[3] + b[2] * p[5] + b[3] * p[7];
      path.emplace_back(ClipperLib::cInt(std::llround(x * kClipperScale)),
                        ClipperLib::cInt(std::llround(y * kClipperScale)));
    }
  }
  return path;
}

// The signed area of closed cubic outlines (exact: the shoelace integral of
// each cubic in its control points), summed over all subpaths.
double CubicArea(const lm::knife::CombinePath* paths, int32_t count) {
  double area = 0;
  for (int32_t r = 0; r < count; ++r) {
    const double* p = paths[r].points;
    for (int32_t sub = 0; sub < paths[r].subpathCount; ++sub) {
      for (int32_t k = 0; k + 4 <= paths[r].counts[sub]; k += 4, p += 8) {
        const double x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3], x2 = p[4], y2 = p[5], x3 = p[6], y3 = p[7];
        area += (x0 * (-10 * y0 + 6 * y1 + 3 * y2 + y3) + x1 * (-6 * y0 + 3 * y2 + 3 * y3) +
                 x2 * (-3 * y0 - 3 * y1 + 6 * y3) + x3 * (-y0 - 3 * y1 - 6 * y2 + 10 * y3)) /
                20;
      }
    }
  }
  return area;
}

Outline& First() {
  static Outline o = Wavy(0, 0, 100, 37, 0, 1);
  return o;
}
Outline& Second() {
  static Outline o = Wavy(40, 10, 90, 29, 1, 2);
  return o;
}

void CombineEngineUnion(benchmark::State& state) {
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::knife::CombinePath paths[2] = {First().Record(), Second().Record()};
  for (auto _ : state) {
    lm::knife::CombinePath* results = nullptr;
    int32_t count = 0;
    if (lm::knife::CombineUnion(paths, 2, &results, &count) != 0) {
      state.SkipWithError("union failed");
      break;
    }
    benchmark::DoNotOptimize(results);
    lm::knife::FreeCombineResults(results, count);
  }
  lm::ModuleHostProcs = nullptr;
}

void ClipperUnion(benchmark::State& state) {
  const ClipperLib::Path a = Flattened(First()), b = Flattened(Second());
  for (auto _ : state) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(solution.data());
  }
}

BENCHMARK(CombineEngineUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(ClipperUnion)->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides unite the same two outlines: the areas of their unions agree
// (Clipper's within what its chords cut off the curves).
bool SameUnion() {
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::knife::CombinePath paths[2] = {First().Record(), Second().Record()};
  lm::knife::CombinePath* results = nullptr;
  int32_t count = 0;
  const bool united = lm::knife::CombineUnion(paths, 2, &results, &count) == 0;
  const double ours = united ? std::fabs(CubicArea(results, count)) : 0;
  if (united) lm::knife::FreeCombineResults(results, count);
  lm::ModuleHostProcs = nullptr;
  ClipperLib::Clipper clipper;
  clipper.AddPath(Flattened(First()), ClipperLib::ptSubject, true);
  clipper.AddPath(Flattened(Second()), ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double theirs = 0;
  for (const ClipperLib::Path& path : solution) theirs += ClipperLib::Area(path);
  theirs = std::fabs(theirs) / (kClipperScale * kClipperScale);
  std::printf("union areas: ours %.3f in %d outline(s), Clipper %.3f in %zu polygon(s)\n", ours, count, theirs,
              solution.size());
  return united && std::fabs(ours - theirs) <= 1e-4 * theirs;
}

int main(int argc, char** argv) {
  if (!SameUnion()) {
    std::fprintf(stderr, "the two unions differ\n");
    return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const std::string label = "Union of two " + std::to_string(kSegments) + "-segment outlines, Clipper on " +
                            std::to_string(kChords) + " chords per segment";
  lm::bench::PrintRatio(times, "CombineEngineUnion", "ClipperUnion", label.c_str());
  return 0;
}

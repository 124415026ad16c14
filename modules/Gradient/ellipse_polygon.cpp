// An ellipse as an outline the shape rule can follow: four cubic quarter
// arcs, flattened to the view's resolution in 16.16 integer steps.
#include <algorithm>
#include <cstdlib>

#include "gradient_raster.h"
#include "sdk/fixed.h"

namespace lm::gradient {
namespace {

// The magic length of a cubic quarter circle's control legs.
constexpr double kQuarterArcLeg = 0.5522847498307936;
constexpr int32_t kMaxSplitDepth = 8;

struct ArcPoint {
  int64_t h, v;  // 16.16
};

struct QuarterArc {
  ArcPoint p[4];
};

ArcPoint Midpoint(const ArcPoint& a, const ArcPoint& b) { return {(a.h + b.h) >> 1, (a.v + b.v) >> 1}; }

bool Within(const ArcPoint& a, const ArcPoint& b, int64_t tolerance) {
  return std::llabs(a.h - b.h) <= tolerance && std::llabs(a.v - b.v) <= tolerance;
}

class ArcFlattener {
 public:
  ArcFlattener(std::vector<DoublePoint>& out, int64_t tolerance) : out_(out), tolerance_(tolerance) {}

  void Add(const ArcPoint& p) {
    // Places are kept free for closing the outline.
    if (out_.size() + 3 > kEllipsePolygonCapacity) return;
    out_.push_back({double(p.h) / 65536.0, double(p.v) / 65536.0});
  }

  // Outputs the arc's points after its first one.
  void Flatten(const QuarterArc& arc, int32_t depth) {
    const ArcPoint* p = arc.p;
    if ((Within(p[0], p[1], tolerance_) && Within(p[2], p[3], tolerance_)) || depth >= kMaxSplitDepth) {
      // Past the deepest split the chord stands for the rest: a huge
      // ellipse loses smoothness, never a part of its outline.
      Add(p[3]);
      return;
    }
    const ArcPoint a = Midpoint(p[0], p[1]), b = Midpoint(p[1], p[2]), c = Midpoint(p[2], p[3]);
    const ArcPoint ab = Midpoint(a, b), bc = Midpoint(b, c), middle = Midpoint(ab, bc);
    Flatten({{p[0], a, ab, middle}}, depth + 1);
    Flatten({{middle, bc, c, p[3]}}, depth + 1);
  }

 private:
  std::vector<DoublePoint>& out_;
  int64_t tolerance_;
};

}  // namespace

int32_t MakeEllipsePolygon(const FixedRect& rect, double zoom, std::vector<DoublePoint>& points) {
  points.clear();
  const int64_t top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
  const int64_t left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
  const int64_t ch = (left + right) / 2, cv = (top + bottom) / 2;
  const int64_t a = (right - left) / 2, b = (bottom - top) / 2;
  const int64_t la = int64_t(double(a) * kQuarterArcLeg), lb = int64_t(double(b) * kQuarterArcLeg);
  // From the right end clockwise on the page (v grows downward): right,
  // bottom, left, top; each arc starts where the one before ended.
  const ArcPoint ends[5] = {{ch + a, cv}, {ch, cv + b}, {ch - a, cv}, {ch, cv - b}, {ch + a, cv}};
  const ArcPoint legs[4][2] = {{{ch + a, cv + lb}, {ch + la, cv + b}},
                               {{ch - la, cv + b}, {ch - a, cv + lb}},
                               {{ch - a, cv - lb}, {ch - la, cv - b}},
                               {{ch + la, cv - b}, {ch + a, cv - lb}}};
  const double tolerance = zoom > 0 ? std::max(1.0 / (0.8 * zoom), 0.025) : 1.0;
  ArcFlattener flattener(points, int64_t(tolerance * 65536.0));
  points.reserve(kEllipsePolygonCapacity);
  flattener.Add(ends[0]);
  for (int arc = 0; arc < 4; ++arc) {
    flattener.Flatten({{ends[arc], legs[arc][0], legs[arc][1], ends[arc + 1]}}, 0);
  }
  points.shrink_to_fit();
  return 0;
}

}  // namespace lm::gradient

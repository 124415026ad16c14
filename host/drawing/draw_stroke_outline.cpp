// Pens as areas: the path is offset by half the pen's width with Clipper,
// in units of 1/1024 point, so that an owner can fill what the pen covers.
#include "draw_stroke_outline.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "host/path_geometry.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

// How far a flattened curve may stray, in points.
constexpr double kFlatness = 0.1;
constexpr double kUnits = 1024.0;  // Clipper units a point

ClipperLib::JoinType JoinOf(int32_t portJoin) {
  return portJoin == 0 ? ClipperLib::jtRound : portJoin == 1 ? ClipperLib::jtSquare : ClipperLib::jtMiter;
}
ClipperLib::EndType EndOf(int32_t portCap) {
  return portCap == 0 ? ClipperLib::etOpenRound : portCap == 1 ? ClipperLib::etOpenSquare : ClipperLib::etOpenButt;
}

}  // namespace

void FlattenOutline(const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves,
                    std::vector<DoublePoint>& out, std::vector<int32_t>& outCounts) {
  size_t q = 0;
  for (int16_t s = 0; s < subpaths; ++s) {
    const int32_t count = std::max(counts[s], 0);
    if (!curves) {
      out.insert(out.end(), points + q, points + q + count);
      outCounts.push_back(count);
    } else {
      Subpath path;
      for (int32_t k = 0; k < count; ++k) path.push_back({points[q + k].h, points[q + k].v});
      const Polyline line = FlattenSubpath(path, kFlatness);
      for (const PathPoint& p : line) out.push_back({p.h, p.v});
      outCounts.push_back(static_cast<int32_t>(line.size()));
    }
    q += static_cast<size_t>(count);
  }
}

bool StrokeOutline(const DrawState& state, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                   bool curves, std::vector<DoublePoint>& out, std::vector<int32_t>& outCounts) {
  const double width = FixedToDouble(std::max(state.penWidth, state.penHeight));
  if (!(width > 0)) return false;
  std::vector<DoublePoint> flat;
  std::vector<int32_t> flatCounts;
  FlattenOutline(points, counts, subpaths, curves, flat, flatCounts);
  // A limit below 1.0 is the smallest angle still mitred, in radians.
  const double limit = FixedToDouble(state.miterLimit);
  ClipperLib::ClipperOffset offset(limit >= 1 ? limit : limit > 0 ? 1 / std::sin(limit / 2) : 10.0, kFlatness * kUnits);
  size_t q = 0;
  for (int32_t count : flatCounts) {
    ClipperLib::Path path;
    for (int32_t k = 0; k < count; ++k) {
      const DoublePoint& p = flat[q + size_t(k)];
      path.push_back({ClipperLib::cInt(std::llround(p.h * kUnits)), ClipperLib::cInt(std::llround(p.v * kUnits))});
    }
    q += size_t(count);
    if (path.size() < 2) continue;
    const bool closed = path.size() > 2 && path.front() == path.back();
    if (closed) path.pop_back();
    offset.AddPath(path, JoinOf(state.penJoin), closed ? ClipperLib::etClosedLine : EndOf(state.penCap));
  }
  ClipperLib::Paths area;
  offset.Execute(area, width / 2 * kUnits);
  for (const ClipperLib::Path& polygon : area) {
    if (polygon.size() < 3) continue;
    for (const ClipperLib::IntPoint& p : polygon) out.push_back({p.X / kUnits, p.Y / kUnits});
    out.push_back({polygon.front().X / kUnits, polygon.front().Y / kUnits});
    outCounts.push_back(static_cast<int32_t>(polygon.size() + 1));
  }
  return !outCounts.empty();
}

}  // namespace lm::host

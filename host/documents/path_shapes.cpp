// The basic shapes as path blocks for modules that build outlines of their
// own (a plug-in object's outline, an imported arc): the same curves the
// host draws for its rectangles, ovals and arcs.
#include <algorithm>
#include <vector>

#include "host/paths.h"
#include "path_procs.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

constexpr int32_t kFormRect = 3;
constexpr int32_t kFormRoundRect = 4;
constexpr int32_t kFormOval = 5;

PathBox NormalBox(const FixedRect& r) {
  const double top = FixedToDouble(r.top), bottom = FixedToDouble(r.bottom);
  const double left = FixedToDouble(r.left), right = FixedToDouble(r.right);
  return {std::min(top, bottom), std::min(left, right), std::max(top, bottom), std::max(left, right)};
}

MemBlock BlockOf(const Subpath& path) {
  std::vector<FixedPoint> points;
  points.reserve(path.size());
  for (const PathPoint& p : path) points.push_back(ToFixedPoint(p));
  return NewPointBlock(points);
}

MemBlock MakeRoundRectPath(const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight, int32_t form) {
  if (rect == nullptr) return nullptr;
  const PathBox box = NormalBox(*rect);
  switch (form) {
    case kFormRect: return BlockOf(RectSubpath(box));
    case kFormRoundRect:
      return BlockOf(RoundRectSubpath(box, FixedToDouble(cornerWidth) / 2, FixedToDouble(cornerHeight) / 2));
    case kFormOval: return BlockOf(OvalSubpath(box));
    default: return nullptr;
  }
}

MemBlock MakeArcPath(const FixedRect* rect, int32_t start, int32_t sweep, int32_t form) {
  if (rect == nullptr || form != 0 || sweep == 0) return nullptr;
  return BlockOf(ArcSubpath(NormalBox(*rect), start, sweep));
}

MemBlock NewPolygonFromPoints(const FixedPoint* points, int32_t count, int32_t close, int32_t /*reserved*/) {
  if (points == nullptr || count <= 0) return nullptr;
  std::vector<FixedPoint> polygon;
  for (int32_t i = 0; i < count; ++i) {
    if (polygon.empty() || polygon.back() != points[i]) polygon.push_back(points[i]);
  }
  if (close != 0 && polygon.size() > 1 && polygon.back() != polygon.front()) polygon.push_back(polygon.front());
  return NewPointBlock(polygon);
}

}  // namespace

void InstallShapePathProcs(HostProcs& procs) {
  procs.MakeRoundRectPath = &MakeRoundRectPath;
  procs.MakeArcPath = &MakeArcPath;
  procs.NewPolygonFromPoints = &NewPolygonFromPoints;
}

}  // namespace lm::host

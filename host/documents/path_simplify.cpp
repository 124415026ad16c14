// SimplifyPointList: the thinning of long polylines that importers ask for.
// Near-duplicate points go first, then Boost.Geometry's Douglas-Peucker
// reduction keeps the points the line's shape needs. The points keep their
// exact 16.16 values: the work is done on the raw fixed-point integers.
#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/strategies/agnostic/simplify_douglas_peucker.hpp>
#include <boost/geometry/strategies/cartesian/distance_projected_point.hpp>
#include <boost/geometry/strategies/cartesian/distance_pythagoras.hpp>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "host/memory_families.h"
#include "host/paths.h"
#include "path_procs.h"

namespace lm::host {
namespace {

namespace bg = boost::geometry;
using RawPoint = bg::model::d2::point_xy<double>;
using RawLine = bg::model::linestring<RawPoint>;

constexpr double kRawPerPoint = 65536.0;

RawPoint Raw(const FixedPoint& p) { return RawPoint(double(p.h), double(p.v)); }
// The whole of Boost.Geometry's header set costs more to compile than the
// host's document code around it, so only the reduction is taken from it.
double RawDistance(const RawPoint& a, const RawPoint& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return std::sqrt(dx * dx + dy * dy);
}
FixedPoint Fixed16(const RawPoint& p) { return FixedPoint{Fixed(p.y()), Fixed(p.x())}; }

// Drops every point nearer than `step` to the last point kept; the last
// point of the run stays whatever its distance.
RawLine DropNearPoints(const FixedPoint* points, size_t count, double step) {
  RawLine kept;
  kept.push_back(Raw(points[0]));
  for (size_t i = 1; i + 1 < count; ++i) {
    const RawPoint p = Raw(points[i]);
    if (step <= 0.0 || RawDistance(p, kept.back()) >= step) kept.push_back(p);
  }
  if (count > 1) kept.push_back(Raw(points[count - 1]));
  return kept;
}

int32_t SimplifyPointList(MemBlock* list, int32_t first, int32_t last, double tolerance, double minimumStep) {
  if (list == nullptr || *list == nullptr) return kFileParamError;
  if (CurrentHost().memory().blocks().Find(*list, MemKind::Block) == nullptr) return kFileParamError;
  std::vector<FixedPoint> points;
  if (!ReadPointBlock(*list, points)) return kFileParamError;
  const int32_t count = int32_t(points.size());
  if (last == -1) last = count;
  if (first < 1 || last > count || first > last) return kFileParamError;
  if (!std::isfinite(tolerance) || !std::isfinite(minimumStep)) return kFileParamError;

  const size_t begin = size_t(first - 1), end = size_t(last);
  const RawLine spaced = DropNearPoints(points.data() + begin, end - begin, minimumStep * kRawPerPoint);
  RawLine reduced;
  if (tolerance > 0.0 && spaced.size() > 2)
    bg::simplify(spaced, reduced, tolerance * kRawPerPoint);
  else
    reduced = spaced;

  std::vector<FixedPoint> result(points.begin(), points.begin() + ptrdiff_t(begin));
  for (const RawPoint& p : reduced) result.push_back(Fixed16(p));
  result.insert(result.end(), points.begin() + ptrdiff_t(end), points.end());

  std::memcpy(PointBlockPoints(*list), result.data(), result.size() * sizeof(FixedPoint));
  static_cast<PointBlockHeader*>(*list)->count = int32_t(result.size());
  // Shrinking never fails; a block the host cannot shrink keeps its room.
  CurrentHost().procs().ResizeMemBlock(list, PointBlockBytes(uint32_t(result.size())));
  return kResultOk;
}

}  // namespace

void InstallSimplifyProcs(HostProcs& procs) { procs.SimplifyPointList = &SimplifyPointList; }

}  // namespace lm::host

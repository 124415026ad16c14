// The area and the outline length of drawing objects, measured on their
// outlines flattened finely enough for a label of a few decimals.
#include <cmath>
#include <vector>

#include "document_ops.h"
#include "host/paths.h"
#include "path_procs.h"

namespace lm::host {
namespace {

constexpr double kMeasureFlatness = 0.01;

// Even-odd: a point is inside when a ray to the right crosses the polygon an
// odd number of times.
bool InsidePolygon(const Polyline& polygon, const PathPoint& p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PathPoint& a = polygon[i];
    const PathPoint& b = polygon[j];
    if ((a.v > p.v) != (b.v > p.v) && p.h < (b.h - a.h) * (p.v - a.v) / (b.v - a.v) + a.h) inside = !inside;
  }
  return inside;
}

// The area of one object's closed outlines: a subpath inside an odd number
// of the others is a hole.
double OwnArea(const DrawingObject& object) {
  std::vector<Polyline> rings;
  for (const Subpath& path : ObjectSubpaths(object, true)) {
    if (!IsClosed(path)) return 0;
    Polyline ring = FlattenSubpath(path, kMeasureFlatness);
    if (ring.size() >= 3) rings.push_back(std::move(ring));
  }
  double area = 0;
  for (size_t i = 0; i < rings.size(); ++i) {
    int32_t depth = 0;
    for (size_t j = 0; j < rings.size(); ++j) {
      if (j != i && InsidePolygon(rings[j], rings[i].front())) ++depth;
    }
    const double own = std::fabs(SignedArea(rings[i]));
    area += depth % 2 == 0 ? own : -own;
  }
  return area;
}

double MeasuredArea(const DrawingObject& object) {
  if (object.kind() != kObjectGroup) return OwnArea(object);
  double sum = 0;
  for (ObjectRef member : object.members) {
    if (const DrawingObject* m = Docs().FindObject(member)) sum += MeasuredArea(*m);
  }
  return sum;
}

double GetObjectArea(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  return found != nullptr ? MeasuredArea(*found) : 0.0;
}

Fixed GetObjectPerimeter(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  double length = 0;
  for (const Subpath& path : ObjectSubpaths(*found, true))
    length += PolylineLength(FlattenSubpath(path, kMeasureFlatness));
  return length * 65536.0 >= 2147483647.0 ? Fixed(0x7FFFFFFF) : Fixed(std::lround(length * 65536.0));
}

}  // namespace

void InstallObjectMeasureProcs(HostProcs& procs) {
  procs.GetObjectArea = &GetObjectArea;
  procs.GetObjectPerimeter = &GetObjectPerimeter;
}

}  // namespace lm::host

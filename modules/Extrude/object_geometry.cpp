// The vertices and polygon tables of the three kinds of database: the
// parallel extrusion, the polyline and the surface of revolution.
#include <cmath>

#include "extrusion_record.h"
#include "object_db.h"

namespace lm::extrude {
namespace {

PolygonEntry Quad(int32_t a, int32_t b, int32_t c, int32_t d, bool hidden = false) {
  PolygonEntry entry;
  entry.hidden = hidden;
  entry.corners = {{a, false}, {b, false}, {c, false}, {d, false}};
  return entry;
}

}  // namespace

// --- parallel extrusion

bool ExtrudedObjectDB::SetupObjVertices(const ObjectDBSpec& spec) {
  const size_t n = spec.points.size();
  vertices.assign(2 * n, {});
  for (size_t i = 0; i < n; ++i) {
    vertices[i] = {spec.points[i].x, spec.points[i].y, -1.0};
    vertices[n + i] = {spec.points[i].x, spec.points[i].y, 1.0};
  }
  return true;
}

void ExtrudedObjectDB::FreeObjVertices() { vertices.clear(); }

bool ExtrudedObjectDB::SetupPolySurfaceInfo() {
  if (!(kindFlags & kPartExtruded)) return false;
  const int32_t n = int32_t(vertices.size() / 2);
  if (n < 1) return false;
  polygonTable.clear();
  for (int32_t k = 1; k <= n - 1; ++k)
    polygonTable.push_back(Quad(k, n + k, n + k + 1, k + 1, hasContours && IsContourEnd(k)));
  surfacePolygonCounts.assign(size_t(surfaceCount > 0 ? surfaceCount : 1), 0);
  surfacePolygonCounts[0] = n - 1;
  if (surfaceCount == 3) {
    PolygonEntry front, back;
    for (int32_t j = 1; j <= n; ++j) front.corners.push_back({j, hasContours && IsContourEnd(j)});
    // With contours the back cap keeps the front's order so that the
    // contour counts still describe it; without, it runs backwards to face out.
    for (int32_t j = 1; j <= n; ++j) {
      if (hasContours) {
        back.corners.push_back({n + j, IsContourEnd(j)});
      } else {
        back.corners.push_back({2 * n + 1 - j, false});
      }
    }
    polygonTable.push_back(std::move(front));
    polygonTable.push_back(std::move(back));
    surfacePolygonCounts[1] = 1;
    surfacePolygonCounts[2] = 1;
  }
  return true;
}

// --- polyline

bool PolyLine3DDB::SetupPolySurfaceInfo() {
  if (!(kindFlags & kPartPolyline)) return false;
  const int32_t n = int32_t(vertices.size());
  PolygonEntry entry;
  for (int32_t j = 1; j <= n; ++j) entry.corners.push_back({j, hasContours && IsContourEnd(j)});
  polygonTable = {std::move(entry)};
  surfacePolygonCounts.assign(size_t(surfaceCount > 0 ? surfaceCount : 1), 0);
  surfacePolygonCounts[0] = 1;
  return true;
}

// --- surface of revolution

bool SurfaceRevObjectDB::SetupObjVertices(const ObjectDBSpec& spec) {
  const int32_t n = int32_t(spec.points.size());
  if (n <= 0) return false;
  ownRevolution = spec.revolution;
  const RevolutionParams& r = ownRevolution;
  if (r.steps < 1) return false;
  Box3D box;
  Bounds3D(spec.points.data(), n, box);
  const double width = box.maxX - box.minX, height = box.maxY - box.minY;
  const double radius = std::fabs(r.radiusFactor) * (r.axis == 1 ? width : height) / 2;
  double angle = r.fullTurn ? 0.0 : r.startAngle;
  const double step = r.fullTurn ? 360.0 / r.steps : (r.endAngle - r.startAngle) / r.steps;
  const int32_t rings = r.fullTurn ? r.steps : r.steps + 1;
  surfaceCount = r.fullTurn ? 1 : 3;
  vertices.assign(size_t(n) * size_t(rings), {});
  for (int32_t j = 0; j < rings; ++j, angle += step) {
    const double theta = angle * kPi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    for (int32_t i = 0; i < n; ++i) {
      const double x = r.axis == 1 ? radius + spec.points[size_t(i)].x : spec.points[size_t(i)].x;
      const double y = r.axis == 0 ? radius + spec.points[size_t(i)].y : spec.points[size_t(i)].y;
      Vector3& v = vertices[size_t(j) * size_t(n) + size_t(i)];
      v = r.axis == 1 ? Vector3{c * x, y, s * x} : Vector3{x, c * y, s * y};
    }
  }
  Box3D all;
  Bounds3D(vertices.data(), int32_t(vertices.size()), all);
  for (Vector3& v : vertices) NormalizeToUnitCube(v, all);
  return true;
}

void SurfaceRevObjectDB::FreeObjVertices() { vertices.clear(); }

bool SurfaceRevObjectDB::SetupPolySurfaceInfo() {
  if (!(kindFlags & kPartRevolved)) return false;
  const RevolutionParams r = ownRevolution;
  const int32_t steps = r.steps;
  if (steps < 1) return false;
  polygonTable.clear();
  if (r.fullTurn) {
    const int32_t n = int32_t(vertices.size()) / steps;
    for (int32_t j = 0; j < steps; ++j) {
      const int32_t next = j + 1 == steps ? 0 : j + 1;
      for (int32_t k = 1; k <= n - 1; ++k)
        polygonTable.push_back(Quad(j * n + k, next * n + k, next * n + k + 1, j * n + k + 1));
    }
    surfacePolygonCounts.assign(size_t(surfaceCount > 0 ? surfaceCount : 1), 0);
    surfacePolygonCounts[0] = int32_t(polygonTable.size());
    return true;
  }
  surfaceCount = 3;
  const int32_t n = int32_t(vertices.size()) / (steps + 1);
  const int32_t sideCount = (n - 1) * (steps + 1);
  polygonTable.assign(size_t(sideCount), {});
  for (int32_t j = 0; j < steps; ++j) {
    const int32_t next = j + 1;
    for (int32_t k = 1; k <= n - 1; ++k) {
      const PolygonEntry quad = Quad(j * n + k, next * n + k, next * n + k + 1, j * n + k + 1);
      polygonTable[size_t(j * (n - 1) + k - 1)] = quad;
      // The strip that closes the turn is kept a second time in the last row.
      if (next == steps) polygonTable[size_t(steps * (n - 1) + k - 1)] = quad;
    }
  }
  PolygonEntry first, last;
  for (int32_t j = 1; j <= n; ++j) first.corners.push_back({j, hasContours && IsContourEnd(j)});
  for (int32_t j = 1; j <= n; ++j) last.corners.push_back({(steps + 1) * n + 1 - j, hasContours && IsContourEnd(j)});
  polygonTable.push_back(std::move(first));
  polygonTable.push_back(std::move(last));
  surfacePolygonCounts = {sideCount, 1, 1};
  return true;
}

}  // namespace lm::extrude

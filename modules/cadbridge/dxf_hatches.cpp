// HATCH: each boundary path as a closed polygon filled in the hatch's
// colour (a pattern fills as solid); several paths make a group. Polyline
// paths keep their bulges as arc points; edge paths take their lines, arcs
// and elliptic arcs.
#include <cmath>
#include <string>
#include <vector>

#include "dxf_blocks.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_services.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "dxf_stream.h"

namespace lm::cadbridge {
namespace {

constexpr int32_t kPolylinePath = 2;
constexpr int kArcSteps = 16;
constexpr double kHatchRadiansPerDegree = M_PI / 180.0;
// Boundary data ends with the hatch style group.
constexpr int16_t kHatchStyle = 75;

struct Point2 {
  double x = 0, y = 0;
};

// One edge or vertex being read: the values of its groups.
struct Piece {
  int16_t type = 1;  // edge type: 1 line, 2 arc, 3 elliptic arc, 4 spline
  double at[2][2] = {};
  double radius = 0, start = 0, end = 0, bulge = 0;
  int16_t counterClockwise = 1;
};

struct HatchPath {
  bool polyline = false;
  std::vector<Piece> pieces;
};

// The points of an arc from `a` to `b` (degrees), counter-clockwise or not,
// of the ellipse centre + u cos t + v sin t.
void AppendArc(std::vector<Point2>* out, Point2 centre, Point2 u, Point2 v, double a, double b, bool ccw) {
  if (!ccw) a = -a, b = -b, v = {-v.x, -v.y};
  while (b <= a) b += 360;
  for (int i = 0; i <= kArcSteps; ++i) {
    const double t = (a + (b - a) * i / kArcSteps) * kHatchRadiansPerDegree;
    out->push_back(
        {centre.x + u.x * std::cos(t) + v.x * std::sin(t), centre.y + u.y * std::cos(t) + v.y * std::sin(t)});
  }
}

std::vector<Point2> Outline(const HatchPath& path) {
  std::vector<Point2> points;
  const std::vector<Piece>& p = path.pieces;
  for (size_t i = 0; i < p.size(); ++i) {
    const Piece& e = p[i];
    const Point2 first{e.at[0][0], e.at[0][1]};
    if (path.polyline) {
      const Piece& next = p[(i + 1) % p.size()];
      points.push_back(first);
      if (e.bulge == 0) continue;
      // The arc through the bulged segment, its included angle 4 atan(bulge).
      const Point2 second{next.at[0][0], next.at[0][1]};
      const double angle = 4 * std::atan(e.bulge), chord = std::hypot(second.x - first.x, second.y - first.y);
      if (chord == 0) continue;
      const double r = chord / (2 * std::sin(std::fabs(angle) / 2));
      const double mx = (first.x + second.x) / 2, my = (first.y + second.y) / 2;
      const double d = std::sqrt(std::max(0.0, r * r - chord * chord / 4)) * (std::fabs(angle) > M_PI ? -1 : 1);
      const double side = e.bulge > 0 ? 1 : -1;
      const Point2 centre{mx - side * d * (second.y - first.y) / chord, my + side * d * (second.x - first.x) / chord};
      const double a = std::atan2(first.y - centre.y, first.x - centre.x) / kHatchRadiansPerDegree;
      const double b = std::atan2(second.y - centre.y, second.x - centre.x) / kHatchRadiansPerDegree;
      AppendArc(&points, centre, {r, 0}, {0, r}, a, b, e.bulge > 0);
      points.pop_back();  // the next vertex follows
      continue;
    }
    if (e.type == 1) {
      points.push_back(first);
      points.push_back({e.at[1][0], e.at[1][1]});
    } else if (e.type == 2) {
      AppendArc(&points, first, {e.radius, 0}, {0, e.radius}, e.start, e.end, e.counterClockwise != 0);
    } else if (e.type == 3) {
      // An elliptic arc: the major axis end in the second point, the ratio as its radius.
      const Point2 u{e.at[1][0], e.at[1][1]}, v{-e.radius * e.at[1][1], e.radius * e.at[1][0]};
      AppendArc(&points, first, u, v, e.start, e.end, e.counterClockwise != 0);
    } else {
      points.push_back(first);  // a spline edge: through its first point
    }
  }
  return points;
}

int16_t ReadHatchGroups(EntityGroups* g, std::vector<HatchPath>* paths) {
  std::string text;
  bool inBoundary = false;
  return ForEachGroup([&](int16_t code) {
    HatchPath* path = paths->empty() ? nullptr : &paths->back();
    Piece* piece = path != nullptr && !path->pieces.empty() ? &path->pieces.back() : nullptr;
    int16_t status = kStatusOk;
    double real = 0;
    int32_t whole = 0;
    if (code == 91) {
      status = DxfReadInteger(&whole);
      inBoundary = true;
    } else if (code == kHatchStyle) {
      status = DxfReadString(text, kDxfValueLimit);
      inBoundary = false;
    } else if (inBoundary && code == 92) {
      status = DxfReadInteger(&whole);
      paths->push_back(HatchPath{(whole & kPolylinePath) != 0, {}});
    } else if (inBoundary && path != nullptr && code == 72 && !path->polyline) {
      int16_t type = 0;
      status = DxfReadGroupCode(&type);
      path->pieces.push_back(Piece{});
      path->pieces.back().type = type;
    } else if (inBoundary && path != nullptr &&
               (code == 10 || code == 20 || code == 11 || code == 21 || code == 40 || code == 50 || code == 51 ||
                code == 42 || code == 73)) {
      if (code == 73) {
        int16_t flag = 0;
        status = DxfReadGroupCode(&flag);
        if (piece != nullptr && !path->polyline) piece->counterClockwise = flag;
      } else {
        status = DxfReadReal(&real);
      }
      // A polyline path's vertex starts with its x.
      if (path->polyline && code == 10) path->pieces.push_back(Piece{}), piece = &path->pieces.back();
      if (status == kStatusOk && piece != nullptr) {
        if (code == 10 || code == 20) piece->at[0][code == 20] = real;
        if (code == 11 || code == 21) piece->at[1][code == 21] = real;
        if (code == 40) piece->radius = real;
        if (code == 50) piece->start = real;
        if (code == 51) piece->end = real;
        if (code == 42) piece->bulge = real;
      }
    } else if (code == 8 || code == 62 || (GroupCodeWithin(code, 210, 230) && code % 10 == 0)) {
      status = ReadGroupValueOf(code, g, true);
    } else {
      status = DxfReadString(text, kDxfValueLimit);
    }
    return status;
  });
}

int16_t MakePathPolygon(const std::vector<Point2>& outline, const EntityGroups& g, const BlockMatrix* transform,
                        ObjectRef* out) {
  std::vector<FixedPoint> points;
  for (const Point2& p : outline) {
    double at[3] = {p.x, p.y, 0};
    EntityToDrawing(at, g.extrusion, transform);
    points.push_back(DrawingToDocument(at));
  }
  points.push_back(points.front());
  if (const int16_t status = MakePolygon(points.data(), int32_t(points.size()), true, out); status != kStatusOk)
    return status;
  Host().SetObjectPenInkData(*out, 0, nullptr, 0, "");
  FillWithColour(*out, g.colour);
  Host().RecalcObjectBounds(*out, 0);
  ExtendByObject(*out);
  return kStatusOk;
}

}  // namespace

int16_t ReadHatchEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  g.colour = Import().currentColor;
  std::vector<HatchPath> paths;
  if (const int16_t status = ReadHatchGroups(&g, &paths); status != kStatusOk) return FailImport(status);
  std::vector<std::vector<Point2>> outlines;
  for (const HatchPath& path : paths)
    if (std::vector<Point2> outline = Outline(path); outline.size() >= 3) outlines.push_back(std::move(outline));
  if (outlines.empty()) return kStatusOk;
  if (outlines.size() == 1) return MakePathPolygon(outlines[0], g, transform, out);
  ObjectRef group = -1;
  if (const int16_t status = NewObjectOfKind(&group, kObjectGroup, false); status != kStatusOk)
    return DiscardObject(&group, status);
  for (const std::vector<Point2>& outline : outlines) {
    ObjectRef polygon = -1;
    int16_t status = MakePathPolygon(outline, g, transform, &polygon);
    if (status == kStatusOk) status = AddObjectToGroup(group, polygon);
    if (status != kStatusOk) return DiscardObject(&group, status);
  }
  if (Pages().PlaceObjectAt(nullptr, group) != 0) return DiscardObject(&group, kStatusOutOfMemory);
  *out = group;
  return kStatusOk;
}

}  // namespace lm::cadbridge

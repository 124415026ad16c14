// ELLIPSE, RAY and XLINE. An ellipse is an oval turned to its major axis; a
// part of one, or one that a block's matrix shears, is a Bezier path of its
// curve. Rays and construction lines are cut to 200 drawing units.
#include <cmath>
#include <vector>

#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_page_fitting.h"
#include "dxf_services.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "sdk/fixed.h"

namespace lm::cadbridge {
namespace {

constexpr double kEllipseDegreesPerRadian = 57.29577951307855;
constexpr double kRayLength = 200.0;
constexpr double kFullTurn = 2 * M_PI;

// The ellipse in the drawing: centre + u cos t + v sin t.
struct EllipseFrame {
  double centre[3] = {0, 0, 0};
  double u[2] = {0, 0}, v[2] = {0, 0};
};

// The vectors through the block's matrix (without its move).
void MapVector(const BlockMatrix& m, double d[2]) {
  const double x = d[0], y = d[1];
  d[0] = m.m[0] * x + m.m[3] * y;
  d[1] = m.m[1] * x + m.m[4] * y;
}

double DegreesOf(double x, double y) {
  if (y == 0) return x < 0 ? 180 : 0;
  double angle = x == 0 ? 0 : std::atan(y / x) * kEllipseDegreesPerRadian;
  CompleteAngle(x, y, &angle);
  return angle;
}

FixedPoint At(const EllipseFrame& e, double t) {
  const double p[3] = {e.centre[0] + e.u[0] * std::cos(t) + e.v[0] * std::sin(t),
                       e.centre[1] + e.u[1] * std::cos(t) + e.v[1] * std::sin(t), 0};
  return DrawingToDocument(p);
}

// The curve from t0 to t1 in cubic segments of at most a quarter turn.
std::vector<FixedPoint> EllipsePath(const EllipseFrame& e, double t0, double t1) {
  const int segments = std::max(1, int(std::ceil((t1 - t0) / (M_PI / 2) - 1e-9)));
  const double step = (t1 - t0) / segments, k = 4.0 / 3.0 * std::tan(step / 4);
  std::vector<FixedPoint> points;
  for (int i = 0; i < segments; ++i) {
    const double a = t0 + i * step, b = a + step;
    // Tangents d/dt, scaled by k, as drawing offsets.
    const double da[3] = {
        e.centre[0] + e.u[0] * std::cos(a) + e.v[0] * std::sin(a) + k * (-e.u[0] * std::sin(a) + e.v[0] * std::cos(a)),
        e.centre[1] + e.u[1] * std::cos(a) + e.v[1] * std::sin(a) + k * (-e.u[1] * std::sin(a) + e.v[1] * std::cos(a)),
        0};
    const double db[3] = {
        e.centre[0] + e.u[0] * std::cos(b) + e.v[0] * std::sin(b) - k * (-e.u[0] * std::sin(b) + e.v[0] * std::cos(b)),
        e.centre[1] + e.u[1] * std::cos(b) + e.v[1] * std::sin(b) - k * (-e.u[1] * std::sin(b) + e.v[1] * std::cos(b)),
        0};
    points.push_back(At(e, a));
    points.push_back(DrawingToDocument(da));
    points.push_back(DrawingToDocument(db));
    points.push_back(At(e, b));
  }
  return points;
}

int16_t MakeEllipsePath(const EllipseFrame& e, double t0, double t1, const EntityGroups& g, ObjectRef* out) {
  const std::vector<FixedPoint> points = EllipsePath(e, t0, t1);
  if (const int16_t status = NewObjectOfKind(out, kObjectBezier); status != kStatusOk)
    return DiscardObject(out, status);
  if (Host().SetObjectPoints(*out, points.data(), int32_t(points.size())) != 0)
    return DiscardObject(out, kStatusOutOfMemory);
  if (t1 - t0 >= kFullTurn - 1e-9) Host().SetObjectFlags(*out, kObjectClosed, 1);
  ApplyEntityPen(*out, g.colour, g.lineType, kEntityPenWidth);
  Host().RecalcObjectBounds(*out, 0);
  ExtendByObject(*out);
  return kStatusOk;
}

// The full ellipse with perpendicular axes: an oval of half-sizes |u| and
// |v| turned to u's direction about its centre.
int16_t MakeEllipseOval(const EllipseFrame& e, const EntityGroups& g, ObjectRef* out) {
  const double a = std::hypot(e.u[0], e.u[1]), b = std::hypot(e.v[0], e.v[1]);
  const double rotation = DegreesOf(e.u[0], e.u[1]);
  const double c1[3] = {e.centre[0] - a, e.centre[1] - b, 0}, c2[3] = {e.centre[0] + a, e.centre[1] + b, 0};
  if (const int16_t status = NewObjectOfKind(out, kObjectOval); status != kStatusOk) return DiscardObject(out, status);
  const FixedRect box = SpanOf(DrawingToDocument(c1), DrawingToDocument(c2));
  Host().SetObjectBounds(&box, *out);
  ApplyEntityPen(*out, g.colour, g.lineType, kEntityPenWidth);
  Host().RecalcObjectBounds(*out, 0);
  if (rotation != 0) {
    const FixedPoint centre = DrawingToDocument(e.centre);
    if (Host().RotateObject(*out, DoubleToFixed(rotation), &centre) != 0) return DiscardObject(out, kStatusNotTurned);
  }
  // The turned oval's own box, so that the fitting takes in all of it.
  ExtendByObject(*out);
  return kStatusOk;
}

int16_t ReadRayOrXLine(ObjectRef* out, const BlockMatrix* transform, bool bothWays) {
  *out = -1;
  EntityGroups g;
  g.lineType = Import().currentLineType;
  if (const int16_t status = ReadEntityGroups(&g, true); status != kStatusOk) return FailImport(status);
  const double* base = g.points[0];
  const double* direction = g.points[1];
  double end[3] = {base[0] + kRayLength * direction[0], base[1] + kRayLength * direction[1], 0};
  double start[3] = {base[0], base[1], 0};
  if (bothWays) start[0] -= kRayLength * direction[0], start[1] -= kRayLength * direction[1];
  if (transform != nullptr) ApplyBlockMatrix(*transform, start), ApplyBlockMatrix(*transform, end);
  return MakeStraightLine(DrawingToDocument(start), DrawingToDocument(end), g.colour, g.lineType, kEntityPenWidth, out);
}

}  // namespace

int16_t ReadEllipseEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  g.lineType = Import().currentLineType;
  if (const int16_t status = ReadEntityGroups(&g, true); status != kStatusOk) return FailImport(status);
  EllipseFrame e;
  for (int i = 0; i < 3; ++i) e.centre[i] = g.points[0][i];
  e.u[0] = g.points[1][0], e.u[1] = g.points[1][1];
  // The minor axis a quarter turn from the major one, about the extrusion.
  const double ratio = std::fabs(g.Real(40)), turn = g.extrusion[2] < 0 ? -1.0 : 1.0;
  e.v[0] = -turn * ratio * e.u[1], e.v[1] = turn * ratio * e.u[0];
  if (transform != nullptr) {
    ApplyBlockMatrix(*transform, e.centre);
    MapVector(*transform, e.u), MapVector(*transform, e.v);
  }
  double t0 = g.Has(41) ? g.Real(41) : 0, t1 = g.Has(42) ? g.Real(42) : kFullTurn;
  if (t1 <= t0) t1 += kFullTurn;
  const bool whole = t1 - t0 >= kFullTurn - 1e-9 || (t0 == 0 && t1 == 0);
  const bool perpendicular = std::fabs(e.u[0] * e.v[0] + e.u[1] * e.v[1]) <=
                             1e-9 * (std::hypot(e.u[0], e.u[1]) * std::hypot(e.v[0], e.v[1]) + 1e-300);
  if (whole && perpendicular) return MakeEllipseOval(e, g, out);
  return MakeEllipsePath(e, whole ? 0 : t0, whole ? kFullTurn : t1, g, out);
}

int16_t ReadRayEntity(ObjectRef* out, const BlockMatrix* transform) { return ReadRayOrXLine(out, transform, false); }

int16_t ReadXLineEntity(ObjectRef* out, const BlockMatrix* transform) { return ReadRayOrXLine(out, transform, true); }

}  // namespace lm::cadbridge

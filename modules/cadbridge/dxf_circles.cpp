// CIRCLE and ARC: ovals and arcs, which a block's matrix may stretch into
// ellipses, turn and mirror.
#include <cmath>
#include <utility>

#include "dxf_bulge_arcs.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr double kCircleDegreesPerRadian = 57.29577951307855;

// A value held to 16.16 precision, as the host keeps it.
double AsFixed(double value) { return FixedToDouble(DoubleToFixed(value)); }

// The circle's placement: the box's corners in drawing units (corner 1 top
// left, corner 2 bottom right before the turn), the turn and the matrix.
struct CirclePlacement {
  EntityGroups groups;
  double corner1[3] = {}, corner2[3] = {};
  double width = 0, height = 0;
  double theta = 0;  // degrees counter-clockwise
  const BlockMatrix* transform = nullptr;
  double tl[3] = {}, tr[3] = {}, bl[3] = {}, br[3] = {};
};

void Copy(double to[3], const double from[3]) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

double Distance(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

int16_t ReadCircleGroups(CirclePlacement* p, const BlockMatrix* transform) {
  EntityGroups& g = p->groups;
  g.colour = Import().currentColor;
  g.lineType = Import().currentLineType;
  if (const int16_t status = ReadEntityGroups(&g, true); status != kStatusOk) return status;
  double* o = g.points[0];
  OcsToWcs(o, g.extrusion[0], g.extrusion[1], g.extrusion[2]);
  const double r = g.Real(40), x = o[0], y = o[1], z = o[2];
  double right[3] = {x + r, y, z};
  const double tl[3] = {x - r, y + r, z}, tr[3] = {x + r, y + r, z}, bl[3] = {x - r, y - r, z},
               br[3] = {x + r, y - r, z};
  Copy(p->tl, tl), Copy(p->tr, tr), Copy(p->bl, bl), Copy(p->br, br);
  p->transform = transform;
  if (transform == nullptr) {
    Copy(p->corner1, tl), Copy(p->corner2, br);
    p->width = p->height = 2 * r;
    return kStatusOk;
  }
  for (double* point : {o, right, p->tl, p->tr, p->bl, p->br}) ApplyBlockMatrix(*transform, point);
  p->width = AsFixed(Distance(p->tl, p->tr));
  p->height = AsFixed(Distance(p->bl, p->tl));
  const double dx = right[0] - o[0], dy = right[1] - o[1];
  if (dx == 0) {
    p->theta = 90;
  } else {
    p->theta = std::atan(dy / dx) * kCircleDegreesPerRadian;
    CompleteAngle(dx, dy, &p->theta);
  }
  p->theta = AsFixed(p->theta);
  const double c1[3] = {o[0] - p->width / 2, o[1] + p->height / 2, o[2]};
  const double c2[3] = {o[0] + p->width / 2, o[1] - p->height / 2, o[2]};
  Copy(p->corner1, c1), Copy(p->corner2, c2);
  return kStatusOk;
}

FixedRect BoxOf(const CirclePlacement& p) { return SpanOf(DrawingToDocument(p.corner1), DrawingToDocument(p.corner2)); }

FixedPoint CentreOf(const FixedRect& box) {
  return {Fixed((int64_t(box.top) + box.bottom) / 2), Fixed((int64_t(box.left) + box.right) / 2)};
}

// An object the host refused to turn is removed; the import stops.
int16_t TurnOrDiscard(ObjectRef* object, double theta, const FixedPoint& pivot, int16_t refused) {
  if (RotateObjectWholeDegrees(*object, theta, pivot) == kStatusOk) return kStatusOk;
  State().stopped = 1;
  return DiscardObject(object, refused);
}

void FinishShape(ObjectRef object, const EntityGroups& g) {
  ApplyEntityPen(object, g.colour, g.lineType, kEntityPenWidth);
  Host().RecalcObjectBounds(object, 0);
  ExtendByObject(object);
}

// --- the mirrors of an arc's angles under a block's matrix

enum class Mirror { kNone, kVertical, kHorizontal, kHalfTurn };

double MirrorAngle(Mirror m, double a) {
  switch (m) {
    case Mirror::kVertical: return 180 - a < 0 ? 180 - a + 360 : 180 - a;
    case Mirror::kHorizontal: return 360 - a;
    case Mirror::kHalfTurn: return a + 180 >= 360 ? a + 180 - 360 : a + 180;
    case Mirror::kNone: break;
  }
  return a;
}

// By the signs of two matrix elements: (+, +), (-, +), (+, -), (-, -).
Mirror BySigns(double first, double second, const Mirror (&row)[4]) {
  if (first > 0 && second > 0) return row[0];
  if (first < 0 && second > 0) return row[1];
  if (first > 0 && second < 0) return row[2];
  if (first < 0 && second < 0) return row[3];
  return Mirror::kNone;
}

Mirror ArcMirror(const BlockMatrix& matrix, double theta) {
  using M = Mirror;
  const double a = matrix.m[0], b = matrix.m[1], c = matrix.m[3], d = matrix.m[4];
  if (theta == 0 || theta == 360) return BySigns(a, d, {M::kNone, M::kVertical, M::kHorizontal, M::kHalfTurn});
  if (theta == 90) return BySigns(b, c, {M::kHorizontal, M::kHalfTurn, M::kNone, M::kVertical});
  if (theta == 180) return BySigns(a, d, {M::kHalfTurn, M::kHorizontal, M::kVertical, M::kNone});
  if (theta == 270) return BySigns(b, c, {M::kVertical, M::kNone, M::kHalfTurn, M::kHorizontal});
  // Rows by the signs of a and c, columns by the quarter of the turn.
  static constexpr M kTable[4][4] = {
      {M::kNone, M::kVertical, M::kHalfTurn, M::kHorizontal},  // a >= 0, c < 0
      {M::kVertical, M::kNone, M::kHorizontal, M::kHalfTurn},  // a < 0, c < 0
      {M::kHorizontal, M::kHalfTurn, M::kVertical, M::kNone},  // a >= 0, c >= 0
      {M::kHalfTurn, M::kHorizontal, M::kNone, M::kVertical},  // a < 0, c >= 0
  };
  const int row = (c >= 0 ? 2 : 0) + (a < 0 ? 1 : 0);
  const int column = theta <= 90 ? 0 : theta <= 180 ? 1 : theta <= 270 ? 2 : 3;
  return kTable[row][column];
}

// The nearest whole degree, halves going up.
int32_t WholeDegrees(double degrees) {
  const Fixed f = DoubleToFixed(degrees);
  int32_t n = f >> 16;
  if ((f & 0x8000) != 0 && f < (32766 << 16)) ++n;
  return n;
}

}  // namespace

int16_t ReadCircleEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  CirclePlacement p;
  if (const int16_t status = ReadCircleGroups(&p, transform); status != kStatusOk) return FailImport(status);
  if (transform != nullptr) {
    // A quarter turn is the transformed box itself.
    const double theta = p.theta;
    if (theta == 0 || theta == 360) p.theta = 0;
    if (theta == 90) Copy(p.corner1, p.tr), Copy(p.corner2, p.bl), p.theta = 0;
    if (theta == 180) Copy(p.corner1, p.br), Copy(p.corner2, p.tl), p.theta = 0;
    if (theta == 270) Copy(p.corner1, p.bl), Copy(p.corner2, p.tr), p.theta = 0;
  }
  if (const int16_t made = NewObjectOfKind(out, kObjectOval); made != kStatusOk) return DiscardObject(out, made);
  const FixedRect box = BoxOf(p);
  Host().SetObjectBounds(&box, *out);
  if (p.theta != 0 && p.width != p.height)
    if (const int16_t status = TurnOrDiscard(out, p.theta, CentreOf(box), kStatusNotTurned); status != kStatusOk)
      return status;
  FinishShape(*out, p.groups);
  return kStatusOk;
}

int16_t ReadArcEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  CirclePlacement p;
  if (const int16_t status = ReadCircleGroups(&p, transform); status != kStatusOk) return status;
  const EntityGroups& g = p.groups;
  double s = g.Real(50), e = g.Real(51);
  if (transform != nullptr) {
    const Mirror mirror = ArcMirror(*transform, p.theta);
    s = MirrorAngle(mirror, s), e = MirrorAngle(mirror, e);
    if (mirror == Mirror::kVertical || mirror == Mirror::kHorizontal) std::swap(s, e);
    if (p.width == p.height) {
      s += p.theta, e += p.theta;
      if (s >= 360) s -= 360;
      if (e >= 360) e -= 360;
      p.theta = 0;
    }
  }
  const int32_t startDegrees = WholeDegrees(s);
  int32_t endDegrees = WholeDegrees(e);
  if (endDegrees < startDegrees) endDegrees += 360;
  int32_t sweep = endDegrees - startDegrees;
  if (sweep == 0) sweep = 1;
  int32_t hostStart = 450 - startDegrees;
  hostStart = ((hostStart % 360) + 360) % 360;
  const int16_t hostSweep = int16_t(-sweep);
  // The host draws an arc in its whole oval's box.
  const FixedRect box = BoxOf(p);
  if (Import().arcsToBeziers == 0) {
    if (const int16_t made = NewObjectOfKind(out, kObjectArc); made != kStatusOk) return DiscardObject(out, made);
    Host().SetObjectField(*out, hostStart * kFixedOne, kFieldArcStart);
    Host().SetObjectField(*out, hostSweep * kFixedOne, kFieldArcSweep);
    Host().SetObjectBounds(&box, *out);
  } else if (const int16_t status =
                 ArcToBezierPath(box, int16_t(hostStart), hostSweep, g.colour, g.lineType, kEntityPenWidth, out);
             status != kStatusOk || *out == -1) {
    return status;
  }
  // An arc of an unevenly scaled block turns about its ellipse's centre.
  if (p.theta != 0)
    if (const int16_t status = TurnOrDiscard(out, p.theta, CentreOf(box), kStatusNotTurned); status != kStatusOk)
      return status;
  FinishShape(*out, g);
  return kStatusOk;
}

}  // namespace lm::cadbridge

#include "dim_snap.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "click_state.h"
#include "dim_lines.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {
namespace {

// The curve test draws each segment with a pen this many pixels wide.
constexpr int32_t kCurvePenPixels = 3;
// Straight pieces a cubic segment is followed along for its hit test.
constexpr int kCurveSteps = 32;
constexpr int16_t kToolArea = 16;
constexpr int16_t kToolPerimeter = 17;

bool WantsCentre(int16_t tool) { return tool >= 13 && tool <= 15; }

struct Search {
  FixedPoint click;  // document point, as the caller gave it
  WindowPoint window;
  int16_t tool;
  SnapResult* out;
};

FixedRect Grown(FixedRect rect, Fixed dv, Fixed dh) {
  return {rect.top - dv, rect.left - dh, rect.bottom + dv, rect.right + dh};
}

bool Contains(const FixedRect& rect, const FixedPoint& p) {
  return p.v >= rect.top && p.v <= rect.bottom && p.h >= rect.left && p.h <= rect.right;
}

// The box a click in the object's own coordinates is tested against: a
// turned object's own frame, where its bounds are those of the turned outline.
FixedRect OwnBox(ObjectRef object) {
  FixedRect box{};
  if (Services().transform->GetEffectiveTransform(object, nullptr) == 0 || Host().GetObjectFrame(object, &box) != 0) {
    Host().GetObjectBoundsRect(&box, object);
  }
  return box;
}

// Whether the click, in the object's own coordinates in `local`, falls in
// the object's box grown by `dv` and `dh`.
bool ClickInObject(ObjectRef object, const FixedPoint& click, Fixed dv, Fixed dh, FixedPoint& local) {
  local = click;
  MapPointToObject(local, object);
  return Contains(Grown(OwnBox(object), dv, dh), local);
}

// The object's path points (lines, polygons, curves), freed on leaving.
class ObjectPoints {
 public:
  explicit ObjectPoints(ObjectRef object) : block_(Host().GetObjectPoints(object, 1)) {}
  ~ObjectPoints() {
    if (block_ != nullptr) Host().FreeMemBlock(block_);
  }
  ObjectPoints(const ObjectPoints&) = delete;
  ObjectPoints& operator=(const ObjectPoints&) = delete;
  int32_t count() const {
    if (block_ == nullptr) return 0;
    PointBlockHeader header{};
    std::memcpy(&header, block_, sizeof header);
    const uint32_t room = (Host().GetBlockSize(block_) - uint32_t(sizeof header)) / uint32_t(sizeof(FixedPoint));
    return header.count < 0 ? 0 : int32_t(std::min<uint32_t>(uint32_t(header.count), room));
  }
  FixedPoint at(int32_t i) const {
    FixedPoint p{};
    std::memcpy(&p, static_cast<const uint8_t*>(block_) + sizeof(PointBlockHeader) + sizeof p * size_t(i), sizeof p);
    return p;
  }

 private:
  MemBlock block_;
};

bool SnapLineObject(ObjectRef object, const Search& search) {
  const ObjectPoints points(object);
  if (points.count() < 2) return false;
  search.out->first = points.at(0);
  search.out->second = points.at(1);
  OrderPointPair(search.out->first, search.out->second);
  return true;
}

bool SnapRectSide(ObjectRef object, const FixedPoint& point, const Search& search) {
  const FixedRect r = OwnBox(object);
  const double tolerance = PickTolerance(object);
  const FixedPoint topLeft{r.top, r.left}, topRight{r.top, r.right}, bottomLeft{r.bottom, r.left},
      bottomRight{r.bottom, r.right};
  // Top and bottom before the sides: a click near a corner takes the level side.
  const std::pair<FixedPoint, FixedPoint> sides[] = {
      {topLeft, topRight}, {bottomLeft, bottomRight}, {topLeft, bottomLeft}, {topRight, bottomRight}};
  for (const auto& [a, b] : sides) {
    if (!IsNearSegment(point, a, b, tolerance)) continue;
    search.out->first = a;
    search.out->second = b;
    return true;
  }
  return false;
}

bool SnapOvalAxis(ObjectRef object, const Search& search) {
  // The curve's own frame: a turned curve keeps its half-axes there, where
  // its bounds would be those of the turned outline.
  FixedRect r{};
  if (Host().GetObjectFrame(object, &r) != 0) Host().GetObjectBoundsRect(&r, object);
  if (Host().GetObjectKind(object) == kObjectArc) {
    const Fixed start = Host().GetObjectField(object, kFieldArcStart);
    const Fixed sweep = Host().GetObjectField(object, kFieldArcSweep);
    Host().GetArcBounds(FixedTrunc(start), FixedTrunc(sweep), &r, 0);
  }
  const Fixed vr = Host().FixedDiv(r.bottom - r.top, IntToFixed(2));
  const Fixed hr = Host().FixedDiv(r.right - r.left, IntToFixed(2));
  SnapResult& out = *search.out;
  out.horizontalRadiusSquared = FixedToDouble(hr) * FixedToDouble(hr);
  out.verticalRadiusSquared = FixedToDouble(vr) * FixedToDouble(vr);
  const FixedPoint centre{r.top + vr, r.left + hr};
  if (WantsCentre(search.tool)) {
    out.first = centre;
    return true;
  }
  const bool vertical = Host().IsShiftKeyDown() != 0 || (Host().IsControlKeyDown() == 0 && !(vr < hr));
  if (vertical) {
    out.first = {r.top, centre.h};
    out.second = {r.bottom, centre.h};
  } else {
    out.first = {centre.v, r.left};
    out.second = {centre.v, r.right};
  }
  return true;
}

bool SnapPolygonSide(ObjectRef object, const FixedPoint& point, const Search& search) {
  const ObjectPoints points(object);
  const int32_t count = points.count();
  if (count < 2) return false;
  const double tolerance = PickTolerance(object);
  // The closing edge, last point back to the first, is an edge like the others.
  const int32_t edges = count > 2 ? count : 1;
  for (int32_t i = 1; i <= edges; ++i) {
    FixedPoint a = points.at(i - 1), b = points.at(i % count);
    if (!IsNearSegment(point, a, b, tolerance)) continue;
    OrderPointPair(a, b);
    search.out->first = a;
    search.out->second = b;
    return true;
  }
  return false;
}

FixedPoint CubicAt(const FixedPoint p[4], double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  auto mix = [&](Fixed FixedPoint::*axis) {
    return DoubleToFixed(a * FixedToDouble(p[0].*axis) + b * FixedToDouble(p[1].*axis) + c * FixedToDouble(p[2].*axis) +
                         d * FixedToDouble(p[3].*axis));
  };
  return {mix(&FixedPoint::v), mix(&FixedPoint::h)};
}

// Whether a pen of kCurvePenPixels drawn along the segment covers the point.
bool CurveSegmentHit(const FixedPoint p[4], const FixedPoint& point) {
  const double reach = FixedToDouble(Host().PixelsToDocumentUnits(kCurvePenPixels)) / 2;
  FixedPoint previous = p[0];
  for (int step = 1; step <= kCurveSteps; ++step) {
    const FixedPoint next = CubicAt(p, double(step) / kCurveSteps);
    if (IsNearSegment(point, previous, next, reach)) return true;
    const double dv = FixedToDouble(point.v) - FixedToDouble(next.v),
                 dh = FixedToDouble(point.h) - FixedToDouble(next.h);
    if (std::sqrt(dv * dv + dh * dh) <= reach) return true;
    previous = next;
  }
  return false;
}

bool SnapCurveSegment(ObjectRef object, const FixedPoint& point, const Search& search) {
  const ObjectPoints points(object);
  const int32_t segments = points.count() / 4;
  for (int32_t s = 0; s < segments; ++s) {
    const FixedPoint p[4] = {points.at(4 * s), points.at(4 * s + 1), points.at(4 * s + 2), points.at(4 * s + 3)};
    if (!CurveSegmentHit(p, point)) continue;
    search.out->first = p[3];
    search.out->second = p[0];
    OrderPointPair(search.out->first, search.out->second);
    search.out->horizontalRadiusSquared = search.out->verticalRadiusSquared = 0;
    return true;
  }
  return false;
}

bool SnapToObjectShape(ObjectRef object, int32_t kind, const FixedPoint& point, const Search& search) {
  if (kind == kObjectOval || kind == kObjectArc) return SnapOvalAxis(object, search);
  if (WantsCentre(search.tool)) return false;
  switch (kind) {
    case kObjectLine: return SnapLineObject(object, search);
    case kObjectRect:
    case kObjectRoundRect:
    case 18: return SnapRectSide(object, point, search);
    case kObjectPolygon: return SnapPolygonSide(object, point, search);
    case kObjectBezier:
    case kObjectPlugin: return SnapCurveSegment(object, point, search);
    default: return false;
  }
}

// The object, or the group member, that answers; 0 when none.
ObjectRef SnapObjectTree(ObjectRef object, const FixedPoint& point, const Search& search) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) {
      const ObjectRef member = Host().GetMemberObject(object, i);
      FixedPoint local{};
      if (!ClickInObject(member, search.click, kFixedOne, kFixedOne, local)) continue;
      if (const ObjectRef found = SnapObjectTree(member, local, search)) return found;
    }
    return 0;
  }
  const bool known = kind == kObjectLine || kind == kObjectRect || kind == kObjectRoundRect || kind == kObjectOval ||
                     kind == kObjectArc || kind == kObjectPolygon || kind == kObjectBezier || kind == 18 ||
                     kind == kObjectPlugin;
  if (!known || Host().IsObjectAtWindowPoint(search.window, object) == 0) return 0;
  return SnapToObjectShape(object, kind, point, search) ? object : 0;
}

}  // namespace

bool HasBothHalfAxes(const SnapResult& snap) {
  constexpr double kRawUnitsSquared = 65536.0 * 65536.0;
  return snap.verticalRadiusSquared * kRawUnitsSquared >= 1.0 && snap.horizontalRadiusSquared * kRawUnitsSquared >= 1.0;
}

ObjectRef PickMeasuredCurve(const FixedPoint& press, int16_t tool, SnapResult& snap) {
  WindowPoint window{};
  Host().DocToWindowPoint(&press, &window);
  const ObjectRef curve = FindSnapObject(press, window, tool, snap);
  DimToolState* state = GetDimToolState();
  // A curve without extent in one direction has no centre to measure from.
  if (curve == 0 || !HasBothHalfAxes(snap) || state == nullptr) {
    Host().MessageBeep(-1);
    return 0;
  }
  state->axisSquaredV = snap.verticalRadiusSquared;
  state->axisSquaredH = snap.horizontalRadiusSquared;
  return curve;
}

void OrderPointPair(FixedPoint& a, FixedPoint& b) {
  if (a.h != b.h ? a.h > b.h : a.v > b.v) std::swap(a, b);
}

bool IsNearSegment(const FixedPoint& point, const FixedPoint& a, const FixedPoint& b, double tolerance) {
  auto squared = [](const FixedPoint& p, const FixedPoint& q) {
    const double dv = FixedToDouble(p.v) - FixedToDouble(q.v), dh = FixedToDouble(p.h) - FixedToDouble(q.h);
    return dv * dv + dh * dh;
  };
  const double ab2 = squared(a, b), bp2 = squared(b, point), ap2 = squared(a, point);
  const double ab = std::sqrt(ab2);
  if (2 * ab == 0) return false;
  // The foot of the perpendicular lies between the ends.
  if ((ab2 + ap2 - bp2) / (2 * ab) > ab || (ab2 + bp2 - ap2) / (2 * ab) > ab) return false;
  double s = 2 * ab2 * ap2 + 2 * ab2 * bp2 + 2 * bp2 * ap2 - ab2 * ab2 - bp2 * bp2 - ap2 * ap2;
  if (s < -0.001) return false;
  if (s < 0) s = 0;
  return tolerance >= std::sqrt(s) / (2 * ab);
}

double PickTolerance(ObjectRef object) {
  FixedPoint pen{kFixedOne, kFixedOne};
  int32_t penKind = 0;
  if (Host().GetObjectPenSize(object, &pen, &penKind) != 0) pen = {kFixedOne, kFixedOne};
  // Two points on screen, in whole pixels, taken back into document points
  // so that the reach stays the same on screen at any zoom.
  const double pixel = FixedToDouble(Host().PixelsToDocumentUnits(1));
  const int32_t pixels = pixel > 0 ? int32_t(std::lround(2.0 / pixel)) : 2;
  return FixedToDouble(pen.h) / 2 + FixedToDouble(Host().PixelsToDocumentUnits(pixels));
}

ObjectRef FindSnapObject(const FixedPoint& point, WindowPoint window, int16_t tool, SnapResult& out) {
  out = SnapResult{};
  const DimToolState* state = GetDimToolState();
  const ObjectRef placing = state != nullptr ? state->object : -1;
  PageService& pages = *Services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  const Search search{point, window, tool, &out};
  ObjectRef found = 0;
  for (int32_t index = pages.GetObjectCount(layer); index >= 1 && found == 0; --index) {
    const ObjectRef object = pages.GetObjectByIndex(layer, index);
    // Locked objects are not measured; the dimension being placed is not one to snap to.
    if (object == 0 || object == placing || Host().IsObjectProtected(object) != 0) continue;
    Fixed penHeight = kFixedOne, penWidth = kFixedOne;
    ObjectPenSize(object, penHeight, penWidth);
    FixedPoint local{};
    const bool inside = ClickInObject(object, point, penHeight, penWidth, local);
    if (tool == kToolArea || tool == kToolPerimeter) {
      if (inside) found = object;
      continue;
    }
    found = SnapObjectTree(object, local, search);
    if (found == 0) out = SnapResult{};
  }
  return found;
}

}  // namespace lm::calipers

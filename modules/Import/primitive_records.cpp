// The handlers of the point-list primitives (polylines, polygons, polygon
// sets) and of rectangles, circles, ellipses and arcs: each builds host
// objects and hands them to the stream reader with its attribute kind.
#include <cmath>

#include "arc_points.h"
#include "default_importer.h"
#include "import_errors.h"
#include "import_status.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

constexpr uint32_t kPrimitivePointSize = 24;
// Polylines and polygons longer than this are thinned by the host; a CAD
// import's polylines already beyond the second.
constexpr int32_t kSimplifyAbove = 2000;
constexpr int32_t kCadSimplifyAbove = 90;
constexpr double kSimplifyTolerance = 0.7;
constexpr double kSimplifyStep = 0.1;
constexpr double kCollinear = 0.1;

enum EdgeFlag : int16_t { kEdgeInvisible = 0, kEdgeVisible = 1, kCloseInvisible = 2, kCloseVisible = 3 };

AxisRecord AxesOf(const CPicture& picture) { return AxisRecord{picture.mapping[2], picture.mapping[3]}; }

// An empty list whose block has room for `entries` points.
PointList EmptyList(int64_t entries) {
  PointList list;
  list.Reserve(entries + 1);
  return list;
}

// The stored points of a list being refilled: count i - 1 of `list`.
void SetCount(PointList& list, int32_t count) {
  auto* header = static_cast<int32_t*>(list.block());
  header[1] = count;
}

bool IsZero(const DPoint& v) { return v.x == 0.0 && v.y == 0.0; }

// Angles the host can take in whole degrees, and bounds of real numbers: a
// damaged arc record gives neither and draws nothing.
bool Drawable(const DAngle& start, const DAngle& sweep, const DRect& bounds) {
  constexpr double kLargestTurn = 1e6;
  return std::fabs(start.Get()) < kLargestTurn && std::fabs(sweep.Get()) < kLargestTurn &&
         std::isfinite(bounds.left + bounds.top + bounds.right + bounds.bottom);
}

// The corners of the parallelogram around an oval of that centre and those
// conjugate diameter ends.
bool OvalWithinDrawing(const DPoint& centre, const DPoint& a, const DPoint& b) {
  const DPoint u = a - centre, v = b - centre;
  DrawingBox box;
  for (const DPoint& corner : {centre + u + v, centre + u - v, centre - u + v, centre - u - v}) box.Add(corner);
  return box.Within();
}

}  // namespace

PointList CImport::MappedPoints(const RecordPayload& payload, int32_t count) const {
  PointList list = EmptyList(count);
  DrawingBox box;
  for (int32_t k = 0; k < count; ++k) {
    const DPoint raw = payload.RawPoint(uint32_t(k) * kPrimitivePointSize);
    const DPoint point = MapPoint(raw.x, raw.y);
    box.Add(point);
    list.Append(ToFixedPoint(point));
  }
  if (!box.Within()) return PointList();
  return list;
}

int32_t CImport::OnPolyline(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t n = int32_t(payload.size() / kPrimitivePointSize);
  if (n == 0 || picture() == nullptr) return 0;
  PointList list = MappedPoints(payload, n);
  if (list.empty()) return 0;
  if (n > kSimplifyAbove || (IsCadImport() && n > kCadSimplifyAbove))
    SimplifyPoints(list, kSimplifyTolerance, kSimplifyStep);
  obj::CPolygonObj polygon(list);
  AddObject(polygon, kApplyLine);
  return 0;
}

int32_t CImport::OnPolygon(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t n = int32_t(payload.size() / kPrimitivePointSize);
  if (n == 0 || picture() == nullptr) return 0;
  PointList list = MappedPoints(payload, n);
  if (list.empty()) return 0;
  if (n > kSimplifyAbove) SimplifyPoints(list, kSimplifyTolerance, kSimplifyStep);
  obj::CPolygonObj polygon(list);
  polygon.ClosePath();
  AddObject(polygon, kApplyEdgeAndFill);
  return 0;
}

int32_t CImport::OnDisjointPolyline(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t n = int32_t(payload.size() / kPrimitivePointSize);
  if (picture() == nullptr) return 0;
  obj::CObjBase group;
  for (int32_t k = 0; k + 1 < n; k += 2) {
    const DPoint a = payload.RawPoint(uint32_t(k) * kPrimitivePointSize),
                 b = payload.RawPoint(uint32_t(k + 1) * kPrimitivePointSize);
    const DPoint p = MapPoint(a.x, a.y), q = MapPoint(b.x, b.y);
    DrawingBox box;
    box.Add(p);
    box.Add(q);
    if (p == q || !box.Within()) continue;
    const FixedPoint ends[2] = {ToFixedPoint(p), ToFixedPoint(q)};
    obj::CLineObj line(ends);
    group.AddChild(line, -1);
  }
  if (group.object != -1) AddObject(group, kApplyLine);
  return 0;
}

int32_t CImport::OnPolygonSet(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t n = int32_t(payload.size() / kPrimitivePointSize);
  CPicture* p = picture();
  if (p == nullptr || n == 0) return 0;
  EdgeBundle edge;
  FillBundle fill;
  p->GetEdgeBundle(edge);
  p->GetFillBundle(fill);
  obj::CObjBase fillGroup, edgeGroup;
  const PointList points = MappedPoints(payload, n);
  if (points.empty()) return 0;
  const FixedPoint* mapped = points.points();
  auto flagOf = [&](int32_t k) { return payload.I16(uint32_t(k) * kPrimitivePointSize + 16); };

  if (fill.interiorStyle != kInteriorEmpty) {
    PointList list = EmptyList(int64_t(n) + 2);
    int32_t stored = 0;
    FixedPoint first{};
    for (int32_t k = 0; k < n; ++k) {
      const FixedPoint point = mapped[k];
      if (stored == 0) first = point;
      list.points()[stored++] = point;
      SetCount(list, stored);
      const int16_t flag = flagOf(k);
      if (flag != kCloseInvisible && flag != kCloseVisible) continue;
      if (stored > 2) {
        list.points()[stored++] = first;
        SetCount(list, stored);
        obj::CPolygonObj piece(list);
        piece.ClosePath();
        fillGroup.AddChild(piece, -1);
      }
      stored = 0;
      SetCount(list, 0);
    }
  }

  if (fill.interiorStyle != kInteriorHollow && edge.visibility != 0) {
    PointList list = EmptyList(int64_t(n) + 2);
    int32_t stored = 0;
    bool haveStart = false;
    FixedPoint start{};
    int16_t previous = kEdgeVisible;
    auto store = [&](const FixedPoint& point) {
      list.points()[stored++] = point;
      SetCount(list, stored);
    };
    auto finish = [&]() {
      if (stored > 1) {
        obj::CPolygonObj piece(list);
        edgeGroup.AddChild(piece, -1);
      }
      stored = 0;
      SetCount(list, 0);
    };
    for (int32_t k = 0; k < n; ++k) {
      const FixedPoint point = mapped[k];
      int16_t flag = flagOf(k);
      if (k == n - 1) {
        if (flag == kEdgeVisible) flag = kCloseVisible;
        if (flag == kEdgeInvisible) flag = kCloseInvisible;
      }
      if (!haveStart) {
        start = point;
        haveStart = true;
      }
      switch (flag) {
        case kEdgeVisible: store(point); break;
        case kEdgeInvisible:
          if (stored > 0 && previous == kEdgeVisible) store(point);
          finish();
          break;
        case kCloseVisible:
          store(point);
          store(start);
          finish();
          haveStart = false;
          break;
        case kCloseInvisible:
          if (stored > 0 && previous == kEdgeVisible) store(point);
          finish();
          haveStart = false;
          break;
        default: break;
      }
      previous = flag;
    }
  }
  AddFillAndEdge(fillGroup, edgeGroup);
  return 0;
}

bool CImport::CornerFrame(const DPoint& a, const DPoint& b, FixedRect& frame) const {
  const DRect mapped = Normalised(MapRect(a.x, a.y, b.x, b.y));
  if (!WithinDrawing(mapped)) return false;
  mapped.ToFixed(frame);
  return true;
}

int32_t CImport::OnRectangle(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint a = payload.RawPoint(0), b = payload.RawPoint(24);
  CPicture* p = picture();
  FixedRect frame{};
  if (p == nullptr || !CornerFrame(a, b, frame)) return 0;
  if ((state.flags & kInTextBlock) != 0) {
    if (obj::CTextObj* last = LastTextFrame()) last->frame = frame;
    return 0;
  }
  obj::CObjBase rectangle(&frame);
  AddObject(rectangle, kApplyEdgeAndFill);
  return 0;
}

int32_t CImport::OnCircle(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint c = payload.RawPoint(0);
  const double radius = payload.F64(24);
  if (picture() == nullptr) return 0;
  const DPoint mappedCentre = MapPoint(c.x, c.y);
  const double scaled = ScaleLength(std::fabs(radius));
  DRect box;
  box.left = mappedCentre.x - scaled;
  box.top = mappedCentre.y - scaled;
  box.right = mappedCentre.x + scaled;
  box.bottom = mappedCentre.y + scaled;
  if (!WithinDrawing(box)) return 0;
  const FixedPoint centre = ToFixedPoint(mappedCentre);
  const Fixed r = TruncToFixed(scaled);
  const FixedRect frame{centre.v - r, centre.h - r, centre.v + r, centre.h + r};
  obj::COvalObj oval(&frame);
  AddObject(oval, kApplyEdgeAndFill);
  return 0;
}

// A closed arc of close type 0 (pie) or 1 (chord) becomes a closed curve;
// any other type adds the arc itself as a closed shape.
int32_t CImport::AddArcOrClosedCurve(obj::CArcObj& arc, int32_t closeType, const FixedPoint& centre, bool closed) {
  if (!closed) {
    AddObject(arc, kApplyLine);
    return 0;
  }
  if (closeType != 0 && closeType != 1) {
    AddObject(arc, kApplyEdgeAndFill);
    return 0;
  }
  PointList points = arc.GetPoints();
  CloseArcPoints(points, closeType, centre);
  arc.Release(true);
  if (points.count() == 0) return 0;
  obj::CBezierObj curve(points);
  curve.ClosePath();
  AddObject(curve, kApplyEdgeAndFill);
  return 0;
}

namespace {

struct ThreePointArc {
  DPoint start, through, end;
  int32_t closeType = -1;
};

}  // namespace

static int32_t ThreePointArcRecord(CImport& importer, uint8_t* record, bool closed) {
  const RecordPayload payload(record);
  ThreePointArc arc;
  arc.start = payload.RawPoint(0);
  arc.through = payload.RawPoint(24);
  arc.end = payload.RawPoint(48);
  if (closed) arc.closeType = payload.I16(72);
  if (importer.picture() == nullptr) return 0;
  DrawingBox box;
  for (const DPoint& raw : {arc.start, arc.through, arc.end}) box.Add(importer.MapPoint(raw.x, raw.y));
  if (!box.Within()) return 0;
  const FixedPoint p1 = ToFixedPoint(importer.MapPoint(arc.start.x, arc.start.y));
  const FixedPoint p2 = ToFixedPoint(importer.MapPoint(arc.through.x, arc.through.y));
  const FixedPoint p3 = ToFixedPoint(importer.MapPoint(arc.end.x, arc.end.y));
  const DPoint d1(p1), d2(p2), d3(p3);
  if (std::fabs(Cross(d2 - d1, d3 - d1)) < kCollinear) {
    PointList list;
    const FixedPoint points[3] = {p1, p2, p3};
    list.Append(points, 3);
    obj::CPolygonObj line(list);
    importer.AddObject(line, kApplyLine);
    return 0;
  }
  obj::CArcObj object;
  object.CreateObject();
  FixedRect bounds{}, circle{};
  FixedPoint centre{};
  if (MapArcPoints(object.object, p1, p3, p2, bounds, centre, &circle) != 0) {
    object.Release(true);
    return 0;
  }
  // The host draws an arc on the whole oval of its frame: the arc's own
  // bounds there would squeeze the circle into them.
  object.SetBounds(&circle);
  return importer.AddArcOrClosedCurve(object, arc.closeType, centre, closed);
}

int32_t CImport::OnCircularArc3Point(uint8_t* record) { return ThreePointArcRecord(*this, record, false); }
int32_t CImport::OnCircularArc3PointClose(uint8_t* record) { return ThreePointArcRecord(*this, record, true); }

static int32_t CentreArcRecord(CImport& importer, uint8_t* record, bool closed) {
  const RecordPayload payload(record);
  const DPoint c = payload.RawPoint(0);
  const DPoint startVector(payload.F64(24), payload.F64(32)), endVector(payload.F64(40), payload.F64(48));
  const double radius = payload.F64(56);
  const int32_t closeType = closed ? payload.I16(64) : -1;
  CPicture* p = importer.picture();
  if (p == nullptr) return 0;
  // An arc without directions or size has no shape to draw.
  if (IsZero(startVector) || IsZero(endVector)) return 0;
  const double r = importer.ScaleLength(std::fabs(radius));
  if (!(r > 0.0) || !std::isfinite(r)) return 0;
  const DPoint centre = importer.MapPoint(c.x, c.y);
  DrawingBox box;
  box.Add(centre + DPoint(r, r));
  box.Add(centre - DPoint(r, r));
  if (!box.Within()) return 0;
  const DPoint s = importer.ScaleVector(startVector.x, startVector.y);
  const DPoint e = importer.ScaleVector(endVector.x, endVector.y);
  if (IsZero(s) || IsZero(e)) return 0;
  const AxisRecord axes = AxesOf(*p);
  gdp::COval oval(centre, centre + DPoint(r, 0.0), centre + DPoint(0.0, r), axes);
  DRect bounds;
  DAngle start, sweep;
  oval.EllipseGeometry(bounds, s, e, start, sweep, axes);
  if (!Drawable(start, sweep, bounds)) return 0;
  oval.rotationSine = 0.0;
  oval.rotationCosine = 1.0;
  oval.cornerSine = oval.cornerCosine = 0.0;
  obj::CArcObj arc(oval, start, sweep);
  return importer.AddArcOrClosedCurve(arc, closeType, ToFixedPoint(centre), closed);
}

int32_t CImport::OnCircularArcCentre(uint8_t* record) { return CentreArcRecord(*this, record, false); }
int32_t CImport::OnCircularArcCentreClose(uint8_t* record) { return CentreArcRecord(*this, record, true); }

int32_t CImport::OnEllipse(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint c = payload.RawPoint(0), a = payload.RawPoint(24), b = payload.RawPoint(48);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  if (!OvalWithinDrawing(MapPoint(c.x, c.y), MapPoint(a.x, a.y), MapPoint(b.x, b.y))) return 0;
  const gdp::COval oval(MapPoint(c.x, c.y), MapPoint(a.x, a.y), MapPoint(b.x, b.y), AxesOf(*p));
  obj::COvalObj object(oval);
  AddObject(object, kApplyEdgeAndFill);
  return 0;
}

static int32_t EllipticalArcRecord(CImport& importer, uint8_t* record, bool closed) {
  const RecordPayload payload(record);
  const DPoint c = payload.RawPoint(0), a = payload.RawPoint(24), b = payload.RawPoint(48);
  const DPoint startVector(payload.F64(72), payload.F64(80)), endVector(payload.F64(88), payload.F64(96));
  const int32_t closeType = closed ? payload.I16(104) : -1;
  CPicture* p = importer.picture();
  if (p == nullptr) return 0;
  if (IsZero(startVector) || IsZero(endVector)) return 0;
  const AxisRecord axes = AxesOf(*p);
  const DPoint centre = importer.MapPoint(c.x, c.y);
  if (!OvalWithinDrawing(centre, importer.MapPoint(a.x, a.y), importer.MapPoint(b.x, b.y))) return 0;
  const gdp::COval oval(centre, importer.MapPoint(a.x, a.y), importer.MapPoint(b.x, b.y), axes);
  DRect bounds;
  DAngle start, sweep;
  oval.ArcGeometry(bounds, startVector, endVector, start, sweep, axes);
  if (!Drawable(start, sweep, bounds)) return 0;
  obj::CArcObj arc(oval, start, sweep);
  return importer.AddArcOrClosedCurve(arc, closeType, ToFixedPoint(centre), closed);
}

int32_t CImport::OnEllipticalArc(uint8_t* record) { return EllipticalArcRecord(*this, record, false); }
int32_t CImport::OnEllipticalArcClose(uint8_t* record) { return EllipticalArcRecord(*this, record, true); }

}  // namespace lm::import

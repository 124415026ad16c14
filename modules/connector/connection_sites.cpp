#include "connection_sites.h"

#include <cstdlib>

#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr Fixed kInverseRoot2 = 46341;         // 1/sqrt(2)
constexpr Fixed kOneLessInverseRoot2 = 19195;  // 1 - 1/sqrt(2)
constexpr uint32_t kFieldCornerHeight = 512;
constexpr uint32_t kFieldCornerWidth = 1024;
constexpr Fixed kNearEnd = 255;

int Row(int16_t site) { return site / 3; }
int Column(int16_t site) { return site % 3; }
bool IsCorner(int16_t site) { return site == 0 || site == 2 || site == 6 || site == 8; }

bool Transformed(ObjectRef object, Matrix& matrix) {
  return Services().transform->GetEffectiveTransform(object, &matrix) != 0;
}
// The site on the rectangle of an untransformed object, and the rectangle
// of such an object whose site lands on a point.
FixedPoint SiteOnRect(ObjectRef object, const FixedRect& rect, int16_t site);
FixedRect PlaceUntransformed(ObjectRef object, int16_t site, FixedPoint point, Fixed height, Fixed width);

// Half the rounded rectangle's corner size in 16.16, by field selector.
Fixed HalfCorner(ObjectRef object, uint32_t selector) {
  return Fixed(uint32_t(Host().GetObjectField(object, selector)) << 16) >> 1;
}

}  // namespace

void GetSiteRect(ObjectRef object, FixedRect* out) {
  if (const SmartLineRecord* line = LineRecord(object)) {
    *out = {line->start.v, line->start.h, line->end.v, line->end.h};
    return;
  }
  // A transformed object's sites lie on its own shape, drawn through its
  // transformation: its rectangle is its frame.
  Matrix matrix{};
  if (Transformed(object, matrix) && Host().GetObjectFrame(object, out) == 0) return;
  Host().GetObjectBoundsRect(out, object);
}

void GetSitePoint(ObjectRef object, const FixedRect* rect, int16_t site, FixedPoint* out) {
  if (site < 0 || site > 8) return;
  const HostProcs& host = Host();
  Matrix matrix{};
  if (!IsSmartLine(object) && Transformed(object, matrix)) {
    // The site on the shape where it is, drawn, and carried by the
    // rectangle's offset from there: a move keeps what is drawn.
    FixedRect present{};
    GetSiteRect(object, &present);
    FixedPoint point = SiteOnRect(object, present, site);
    host.TransformFixedPoint(&point, &matrix);
    *out = {point.v + rect->top - present.top, point.h + rect->left - present.left};
    return;
  }
  *out = SiteOnRect(object, *rect, site);
}

FixedRect PlaceBySite(ObjectRef object, int16_t site, FixedPoint point, Fixed height, Fixed width) {
  Matrix matrix{};
  if (!IsSmartLine(object) && Transformed(object, matrix)) {
    // A transformed object keeps its shape: it moves so that its drawn
    // site lands on the point.
    FixedRect present{};
    GetSiteRect(object, &present);
    FixedPoint now{};
    GetSitePoint(object, &present, site, &now);
    const Fixed dv = point.v - now.v, dh = point.h - now.h;
    return {present.top + dv, present.left + dh, present.bottom + dv, present.right + dh};
  }
  return PlaceUntransformed(object, site, point, height, width);
}

namespace {

FixedPoint SiteOnRect(ObjectRef object, const FixedRect& siteRect, int16_t site) {
  const FixedRect* rect = &siteRect;
  const HostProcs& host = Host();
  FixedPoint centre{};
  host.GetFixedRectCenter(rect, &centre);
  FixedPoint point = centre;
  point.v = Row(site) == 0 ? rect->top : Row(site) == 1 ? centre.v : rect->bottom;
  point.h = Column(site) == 0 ? rect->left : Column(site) == 1 ? centre.h : rect->right;
  const int32_t kind = host.GetObjectKind(object);
  if (kind == kObjectOval && IsCorner(site)) {
    point.v = centre.v + host.FixedMul(kInverseRoot2, point.v - centre.v);
    point.h = centre.h + host.FixedMul(kInverseRoot2, point.h - centre.h);
  } else if (kind == kObjectRoundRect && IsCorner(site)) {
    const Fixed rv = HalfCorner(object, kFieldCornerHeight);
    const Fixed rh = HalfCorner(object, kFieldCornerWidth);
    const Fixed inV = rv - host.FixedMul(kInverseRoot2, rv);
    const Fixed inH = rh - host.FixedMul(kInverseRoot2, rh);
    point.v = Row(site) == 0 ? rect->top + inV : rect->bottom - inV;
    point.h = Column(site) == 0 ? rect->left + inH : rect->right - inH;
  }
  return point;
}

FixedRect PlaceUntransformed(ObjectRef object, int16_t site, FixedPoint point, Fixed height, Fixed width) {
  const HostProcs& host = Host();
  FixedRect r{};
  const auto place = [](int part, Fixed at, Fixed size, Fixed& low, Fixed& high) {
    low = part == 0 ? at : part == 1 ? at - (size >> 1) : at - size;
    high = part == 0 ? at + size : part == 1 ? at + (size >> 1) : at;
  };
  place(Row(site), point.v, height, r.top, r.bottom);
  place(Column(site), point.h, width, r.left, r.right);
  if (!IsCorner(site)) return r;
  Fixed dv = 0, dh = 0;
  const int32_t kind = host.GetObjectKind(object);
  if (kind == kObjectOval) {
    const Fixed ov = host.FixedMul(kOneLessInverseRoot2, height >> 1);
    const Fixed oh = host.FixedMul(kOneLessInverseRoot2, width >> 1);
    dv = Row(site) == 0 ? -ov : ov;
    dh = Column(site) == 0 ? -oh : oh;
  } else if (kind == kObjectRoundRect) {
    const Fixed rv = HalfCorner(object, kFieldCornerHeight);
    const Fixed rh = HalfCorner(object, kFieldCornerWidth);
    const Fixed inV = rv - host.FixedMul(kInverseRoot2, rv);
    const Fixed inH = rh - host.FixedMul(kInverseRoot2, rh);
    dv = Row(site) == 0 ? inV : -inV;
    dh = Column(site) == 0 ? inH : -inH;
  }
  r.top += dv;
  r.bottom += dv;
  r.left += dh;
  r.right += dh;
  return r;
}

}  // namespace

int16_t EndTouchingSite(ObjectRef object, int16_t site, ObjectRef lineObject) {
  const SmartLineRecord* line = LineRecord(lineObject);
  if (line == nullptr) return 0;
  FixedRect rect{};
  GetSiteRect(object, &rect);
  FixedPoint p{};
  GetSitePoint(object, &rect, site, &p);
  const auto near = [&](const FixedPoint& end) {
    return std::abs(p.h - end.h) < kNearEnd && std::abs(p.v - end.v) < kNearEnd;
  };
  if (near(line->start)) return 0;
  if (near(line->end)) return 8;
  const HostProcs& host = Host();
  const auto distance = [&](const FixedPoint& end) {
    const double dv = host.FixedToDouble(p.v - end.v), dh = host.FixedToDouble(p.h - end.h);
    return dv * dv + dh * dh;
  };
  return distance(line->end) >= distance(line->start) ? 0 : 8;
}

}  // namespace lm::connector

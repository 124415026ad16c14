// Path geometry in doubles (host/path_geometry.h).
#include "host/path_geometry.h"

#include <algorithm>
#include <cmath>

#include "sdk/fixed.h"

namespace lm::host {
namespace {

constexpr double kDegrees = M_PI / 180.0;

PathPoint Lerp(const PathPoint& a, const PathPoint& b, double t) {
  return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

double Distance(const PathPoint& a, const PathPoint& b) { return std::hypot(b.h - a.h, b.v - a.v); }

bool Near(const PathPoint& a, const PathPoint& b) { return SamePoint(a.h, a.v, b.h, b.v); }

double DistanceToSegment(const PathPoint& p, const PathPoint& a, const PathPoint& b) {
  const double dh = b.h - a.h, dv = b.v - a.v;
  const double len2 = dh * dh + dv * dv;
  if (len2 == 0) return Distance(p, a);
  const double t = std::clamp(((p.h - a.h) * dh + (p.v - a.v) * dv) / len2, 0.0, 1.0);
  return Distance(p, {a.h + dh * t, a.v + dv * t});
}

// The unit circle with angles clockwise from 12 o'clock on screen.
PathPoint OnCircle(double theta) { return {std::sin(theta), -std::cos(theta)}; }
PathPoint Tangent(double theta) { return {std::cos(theta), std::sin(theta)}; }

// Cubics of at most 90 degrees each along the ellipse centred at (ch, cv).
void AppendEllipseArc(Subpath& path, double ch, double cv, double rh, double rv, double startDegrees,
                      double sweepDegrees) {
  const int pieces = std::max(1, int(std::ceil(std::fabs(sweepDegrees) / 90.0 - 1e-9)));
  const double step = sweepDegrees * kDegrees / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  auto map = [&](const PathPoint& u) { return PathPoint{ch + rh * u.h, cv + rv * u.v}; };
  for (int i = 0; i < pieces; ++i) {
    const double a = startDegrees * kDegrees + step * i, b = a + step;
    const PathPoint p0 = OnCircle(a), p3 = OnCircle(b), t0 = Tangent(a), t1 = Tangent(b);
    path.push_back(map(p0));
    path.push_back(map({p0.h + k * t0.h, p0.v + k * t0.v}));
    path.push_back(map({p3.h - k * t1.h, p3.v - k * t1.v}));
    path.push_back(map(p3));
  }
}

void FlattenInto(const PathPoint* seg, double tolerance, int depth, Polyline& out) {
  const bool flat =
      DistanceToSegment(seg[1], seg[0], seg[3]) <= tolerance && DistanceToSegment(seg[2], seg[0], seg[3]) <= tolerance;
  if (flat || depth >= 16) {
    out.push_back(seg[3]);
    return;
  }
  PathPoint left[4], right[4];
  SplitCubic(seg, 0.5, left, right);
  FlattenInto(left, tolerance, depth + 1, out);
  FlattenInto(right, tolerance, depth + 1, out);
}

void Grow(PathBox& box, const PathPoint& p) {
  box.top = std::min(box.top, p.v);
  box.bottom = std::max(box.bottom, p.v);
  box.left = std::min(box.left, p.h);
  box.right = std::max(box.right, p.h);
}

// Roots in (0, 1) of the derivative of one coordinate of a cubic.
void DerivativeRoots(double p0, double p1, double p2, double p3, std::vector<double>& roots) {
  const double d0 = p1 - p0, d1 = p2 - p1, d2 = p3 - p2;
  const double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
  auto keep = [&roots](double t) {
    if (t > 0 && t < 1) roots.push_back(t);
  };
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) keep(-c / b);
    return;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double s = std::sqrt(disc);
  keep((-b + s) / (2 * a));
  keep((-b - s) / (2 * a));
}

PathPoint LeftNormal(const PathPoint& a, const PathPoint& b) {
  const double len = Distance(a, b);
  return {(b.v - a.v) / len, -(b.h - a.h) / len};
}

}  // namespace

PathPoint ToPathPoint(const FixedPoint& p) { return {FixedToDouble(p.h), FixedToDouble(p.v)}; }
FixedPoint ToFixedPoint(const PathPoint& p) { return {DoubleToFixed(p.v), DoubleToFixed(p.h)}; }

void AppendLine(Subpath& path, const PathPoint& a, const PathPoint& b) { path.insert(path.end(), {a, a, b, b}); }

Subpath RectSubpath(const PathBox& r) {
  const PathPoint tl{r.left, r.top}, tr{r.right, r.top}, br{r.right, r.bottom}, bl{r.left, r.bottom};
  Subpath path;
  AppendLine(path, tl, tr);
  AppendLine(path, tr, br);
  AppendLine(path, br, bl);
  AppendLine(path, bl, tl);
  return path;
}

Subpath RoundRectSubpath(const PathBox& r, double radiusH, double radiusV) {
  const double rh = std::clamp(radiusH, 0.0, (r.right - r.left) / 2);
  const double rv = std::clamp(radiusV, 0.0, (r.bottom - r.top) / 2);
  if (rh <= 0 || rv <= 0) return RectSubpath(r);
  Subpath path;
  auto edge = [&path](const PathPoint& a, const PathPoint& b) {
    if (!Near(a, b)) AppendLine(path, a, b);
  };
  edge({r.left + rh, r.top}, {r.right - rh, r.top});
  AppendEllipseArc(path, r.right - rh, r.top + rv, rh, rv, 0, 90);
  edge({r.right, r.top + rv}, {r.right, r.bottom - rv});
  AppendEllipseArc(path, r.right - rh, r.bottom - rv, rh, rv, 90, 90);
  edge({r.right - rh, r.bottom}, {r.left + rh, r.bottom});
  AppendEllipseArc(path, r.left + rh, r.bottom - rv, rh, rv, 180, 90);
  edge({r.left, r.bottom - rv}, {r.left, r.top + rv});
  AppendEllipseArc(path, r.left + rh, r.top + rv, rh, rv, 270, 90);
  path.back() = path.front();
  return path;
}

Subpath OvalSubpath(const PathBox& r) {
  Subpath path = ArcSubpath(r, 0, 360);
  path.back() = path.front();
  return path;
}

Subpath ArcSubpath(const PathBox& r, double startDegrees, double sweepDegrees) {
  Subpath path;
  if (sweepDegrees == 0) return path;
  sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
  AppendEllipseArc(path, (r.left + r.right) / 2, (r.top + r.bottom) / 2, (r.right - r.left) / 2, (r.bottom - r.top) / 2,
                   startDegrees, sweepDegrees);
  return path;
}

PathPoint CubicPoint(const PathPoint* seg, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * seg[0].h + b * seg[1].h + c * seg[2].h + d * seg[3].h,
          a * seg[0].v + b * seg[1].v + c * seg[2].v + d * seg[3].v};
}

void FlattenCubic(const PathPoint* seg, double tolerance, bool withStart, Polyline& out) {
  if (withStart) out.push_back(seg[0]);
  FlattenInto(seg, std::max(tolerance, 1e-4), 0, out);
}

Polyline FlattenSubpath(const Subpath& path, double tolerance) {
  Polyline out;
  for (size_t i = 0; i + 3 < path.size(); i += 4) FlattenCubic(&path[i], tolerance, i == 0, out);
  return out;
}

PathBox CubicBounds(const PathPoint* seg) {
  PathBox box{seg[0].v, seg[0].h, seg[0].v, seg[0].h};
  Grow(box, seg[3]);
  std::vector<double> roots;
  DerivativeRoots(seg[0].h, seg[1].h, seg[2].h, seg[3].h, roots);
  DerivativeRoots(seg[0].v, seg[1].v, seg[2].v, seg[3].v, roots);
  for (double t : roots) Grow(box, CubicPoint(seg, t));
  return box;
}

PathBox SubpathBounds(const Subpath& path) {
  PathBox box = CubicBounds(path.data());
  for (size_t i = 4; i + 3 < path.size(); i += 4) {
    const PathBox b = CubicBounds(&path[i]);
    Grow(box, {b.left, b.top});
    Grow(box, {b.right, b.bottom});
  }
  return box;
}

void SplitCubic(const PathPoint* seg, double t, PathPoint* left, PathPoint* right) {
  const PathPoint ab = Lerp(seg[0], seg[1], t), bc = Lerp(seg[1], seg[2], t), cd = Lerp(seg[2], seg[3], t);
  const PathPoint abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t), mid = Lerp(abc, bcd, t);
  const PathPoint a = seg[0], d = seg[3];
  left[0] = a, left[1] = ab, left[2] = abc, left[3] = mid;
  right[0] = mid, right[1] = bcd, right[2] = cd, right[3] = d;
}

std::vector<Subpath> SplitAtGaps(const Subpath& points) {
  std::vector<Subpath> out;
  auto from = points.begin();
  for (const int32_t length : GapSubpathLengths(points)) {
    out.emplace_back(from, from + length);
    from += length;
  }
  return out;
}

bool IsClosed(const Subpath& path) { return path.size() >= 4 && Near(path.front(), path.back()); }

void CloseSubpath(Subpath& path) {
  if (path.size() < 4) return;
  if (IsClosed(path)) {
    path.back() = path.front();
  } else {
    AppendLine(path, path.back(), path.front());
  }
}

double SignedArea(const Polyline& polygon) {
  double sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const PathPoint& a = polygon[i];
    const PathPoint& b = polygon[(i + 1) % polygon.size()];
    sum += a.h * b.v - b.h * a.v;
  }
  return sum / 2;
}

double PolylineLength(const Polyline& line) {
  double length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += Distance(line[i - 1], line[i]);
  return length;
}

PathPoint PointAtDistance(const Polyline& line, double distance, size_t* segment, size_t from, double fromLength) {
  if (segment) *segment = 0;
  if (line.empty()) return {};
  if (line.size() == 1 || distance <= 0) return line.front();
  double walked = fromLength;
  for (size_t i = std::min(from, line.size() - 2); i + 1 < line.size(); ++i) {
    const double piece = Distance(line[i], line[i + 1]);
    if (segment) *segment = i;
    if (walked + piece >= distance && piece > 0) return Lerp(line[i], line[i + 1], (distance - walked) / piece);
    walked += piece;
  }
  return line.back();
}

NearestOnPath NearestPointOnPolyline(const Polyline& line, const PathPoint& target) {
  NearestOnPath best;
  if (line.empty()) return best;
  best.point = line.front();
  double bestGap = Distance(target, line.front()), walked = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const PathPoint &a = line[i], &b = line[i + 1];
    const double dh = b.h - a.h, dv = b.v - a.v, len2 = dh * dh + dv * dv, len = std::sqrt(len2);
    const double t = len2 > 0 ? std::clamp(((target.h - a.h) * dh + (target.v - a.v) * dv) / len2, 0.0, 1.0) : 0;
    const PathPoint p = Lerp(a, b, t);
    const double gap = Distance(target, p);
    if (gap < bestGap) best = {i, walked + len * t, p}, bestGap = gap;
    walked += len;
  }
  return best;
}

Polyline OffsetPolyline(const Polyline& input, double distance) {
  Polyline line;
  for (const PathPoint& p : input) {
    if (line.empty() || !Near(line.back(), p)) line.push_back(p);
  }
  if (distance == 0 || line.size() < 2) return input;
  const bool closed = line.size() > 2 && Near(line.front(), line.back());
  if (closed) line.pop_back();
  const size_t n = line.size();
  const size_t edges = closed ? n : n - 1;
  std::vector<PathPoint> normals(edges);
  for (size_t i = 0; i < edges; ++i) normals[i] = LeftNormal(line[i], line[(i + 1) % n]);
  Polyline out;
  for (size_t i = 0; i < n; ++i) {
    const PathPoint& p = line[i];
    const bool hasBefore = closed || i > 0, hasAfter = closed || i + 1 < n;
    const PathPoint before = hasBefore ? normals[(i + edges - 1) % edges] : normals[i];
    const PathPoint after = hasAfter ? normals[i % edges] : before;
    const double cosine = before.h * after.h + before.v * after.v;
    if (1 + cosine < 2.0 / 16.0) {
      // Sharper than a mitre of four times the distance: bevel.
      out.push_back({p.h + distance * before.h, p.v + distance * before.v});
      out.push_back({p.h + distance * after.h, p.v + distance * after.v});
      continue;
    }
    const double scale = distance / (1 + cosine);
    out.push_back({p.h + scale * (before.h + after.h), p.v + scale * (before.v + after.v)});
  }
  if (closed) out.push_back(out.front());
  return out;
}

}  // namespace lm::host

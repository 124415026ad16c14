// Arrowheads: the picture of each end is drawn in a frame whose +h axis
// points out of the path, its bounds' top left at the picture's offsets
// from the end point, filled or outlined in the pen's paint through the
// live port (so the drawing's listeners receive them as shapes).
#include "draw_arrowheads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/path_geometry.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

std::optional<ArrowheadShape> ReadEnd(const void* block, size_t size) {
  if (block == nullptr || size == 0) return std::nullopt;
  ArrowheadShape out;
  std::optional<std::vector<PictureShapeData>> shapes = ReadArrowheadPicture(block, size, &out.header);
  if (!shapes || shapes->empty()) return std::nullopt;
  out.shapes = std::move(*shapes);
  bool first = true;
  for (const PictureShapeData& shape : out.shapes) {
    for (const FixedPoint& p : shape.points) {
      if (first) out.bounds = {p.v, p.h, p.v, p.h};
      out.bounds = {std::min(out.bounds.top, p.v), std::min(out.bounds.left, p.h), std::max(out.bounds.bottom, p.v),
                    std::max(out.bounds.right, p.h)};
      first = false;
    }
  }
  return out;
}

double Distance(DoublePoint a, DoublePoint b) { return std::hypot(b.h - a.h, b.v - a.v); }

// Moves `end` towards `toward` by `length`, when the two lie farther apart.
void PullBack(DoublePoint& end, DoublePoint toward, double length) {
  const double d = Distance(end, toward);
  if (length <= 0 || d <= length) return;
  end.h += (toward.h - end.h) * length / d;
  end.v += (toward.v - end.v) * length / d;
}

// The first point after `from` (stepping by `step`) that differs from it.
DoublePoint Neighbour(const std::vector<DoublePoint>& points, size_t from, int step) {
  for (size_t i = from + step; i < points.size(); i += step) {
    if (points[i] != points[from]) return points[i];
  }
  return points[from];
}

void DrawOne(DrawPortProcs& port, const ArrowheadShape& head, DoublePoint at, double angle) {
  // Picture space to the path's space: to the offsets, turned, to the end.
  const double dx = FixedToDouble(head.header.alongOffset - head.bounds.left);
  const double dy = FixedToDouble(head.header.acrossOffset - head.bounds.top);
  const double c = std::cos(angle), s = std::sin(angle);
  Matrix place = kIdentityMatrix;
  place.m[0] = c, place.m[1] = s, place.m[3] = -s, place.m[4] = c;
  place.m[6] = dx * c - dy * s + at.h;
  place.m[7] = dx * s + dy * c + at.v;
  port.PushPortMatrix(&place);
  for (const PictureShapeData& shape : head.shapes) {
    const std::vector<DoublePoint> points = ToDoubles(shape.points);
    int32_t flags = 0;
    if (shape.flags & (kPathFill | kPathPenFill)) flags |= head.header.usePenInk ? kPathPenFill : kPathStroke;
    if (shape.flags & kPathStroke) flags |= kPathStroke;
    const int32_t count = static_cast<int32_t>(points.size());
    if (flags == 0) continue;
    if (shape.flags & kPictureCurves) {
      port.DrawBezierPaths(flags, points.data(), &count, 1);
    } else {
      port.DrawPolygonPaths(flags, points.data(), &count, 1);
    }
  }
  port.PopPortMatrix();
}

}  // namespace

StrokeArrowheads ReadStrokeArrowheads(const Stroke* stroke) {
  StrokeArrowheads out;
  if (stroke == nullptr) return out;
  out.start = ReadEnd(stroke->arrowheads.start.data(), stroke->arrowheads.start.size());
  out.end = ReadEnd(stroke->arrowheads.end.data(), stroke->arrowheads.end.size());
  return out;
}

StrokeArrowheads ReadArrowheadBlocks(const void* start, const void* end) {
  // A block's size is its header and the picture the header counts.
  auto size = [](const void* block) {
    if (block == nullptr) return size_t(0);
    ArrowheadPicture header{};
    std::memcpy(&header, block, sizeof header);
    return sizeof header + size_t(header.pictureSize);
  };
  StrokeArrowheads out;
  out.start = ReadEnd(start, size(start));
  out.end = ReadEnd(end, size(end));
  return out;
}

std::optional<PathEnds> EndsOfPath(const std::vector<DoublePoint>& points, bool curves) {
  if (points.size() < 2 || (curves && points.size() < 4)) return std::nullopt;
  const int step = 1;
  PathEnds ends;
  ends.start = points.front();
  ends.end = points.back();
  const DoublePoint after = Neighbour(points, 0, step);
  DoublePoint before = points.back();
  for (size_t i = points.size() - 1; i-- > 0;) {
    if (points[i] != points.back()) {
      before = points[i];
      break;
    }
  }
  if (after == ends.start || before == ends.end) return std::nullopt;
  ends.startAngle = std::atan2(ends.start.v - after.v, ends.start.h - after.h);
  ends.endAngle = std::atan2(ends.end.v - before.v, ends.end.h - before.h);
  return ends;
}

void TrimForArrowheads(const StrokeArrowheads& heads, std::vector<DoublePoint>& points, bool curves) {
  if (points.size() < 2) return;
  const double startLength = heads.start ? FixedToDouble(heads.start->header.axisOffset) : 0;
  const double endLength = heads.end ? FixedToDouble(heads.end->header.axisOffset) : 0;
  if (!curves) {
    PullBack(points.front(), Neighbour(points, 0, 1), startLength);
    DoublePoint before = points.back();
    for (size_t i = points.size() - 1; i-- > 0;) {
      if (points[i] != points.back()) {
        before = points[i];
        break;
      }
    }
    PullBack(points.back(), before, endLength);
    return;
  }
  if (points.size() < 4) return;
  // A curve's end moves back along its tangent, and its control point with it.
  auto shift = [](DoublePoint& end, DoublePoint& control, DoublePoint toward, double length) {
    const DoublePoint was = end;
    PullBack(end, toward, length);
    control.h += end.h - was.h;
    control.v += end.v - was.v;
  };
  const size_t n = points.size();
  shift(points[0], points[1], Neighbour(points, 0, 1), startLength);
  DoublePoint before = points[n - 1];
  for (size_t i = n - 1; i-- > 0;) {
    if (points[i] != points[n - 1]) {
      before = points[i];
      break;
    }
  }
  shift(points[n - 1], points[n - 2], before, endLength);
}

void DrawArrowheads(DrawPortProcs& port, const StrokeArrowheads& heads, DoublePoint start, double startAngle,
                    DoublePoint end, double endAngle) {
  if (heads.start) DrawOne(port, *heads.start, start, startAngle);
  if (heads.end) DrawOne(port, *heads.end, end, endAngle);
}

// --- the objects that carry arrowheads

namespace {

StrokeArrowheads HeadsOf(Host& host, const DrawingObject& object, int32_t flags) {
  if (!(flags & kPathStroke) || (flags & kPathClip)) return {};
  return ReadStrokeArrowheads(host.documents().FindStroke(object.header.stroke));
}

}  // namespace

// Each port starts an outline where a path has a gap; a call takes at most
// as many subpaths as a 16-bit count holds.
int32_t Drawing::DrawCurvePoints(int32_t flags, const std::vector<DoublePoint>& points) {
  constexpr size_t kMostSubpaths = INT16_MAX;
  const std::vector<int32_t> lengths = GapSubpathLengths(points);
  int32_t result = 0;
  size_t point = 0;
  for (size_t first = 0; first < lengths.size(); first += kMostSubpaths) {
    const size_t n = std::min(lengths.size() - first, kMostSubpaths);
    const int32_t r = port().DrawBezierPaths(flags, points.data() + point, lengths.data() + first, int16_t(n));
    if (result == 0) result = r;
    for (size_t i = first; i < first + n; ++i) point += size_t(lengths[i]);
  }
  return result;
}

// Lines and open polygon and Bezier paths: the pen strokes the path, cut
// back under its arrowheads, then the arrowheads are drawn.
int32_t Drawing::DrawOpenPath(const DrawingObject& object, int32_t flags) {
  DrawPortProcs& p = port();
  const bool curves = object.kind() == kObjectBezier;
  std::vector<DoublePoint> points = ToDoubles(object.points);
  const StrokeArrowheads heads = HeadsOf(host_, object, flags);
  const std::optional<PathEnds> ends = heads.any() ? EndsOfPath(points, curves) : std::nullopt;
  if (ends) TrimForArrowheads(heads, points, curves);
  int32_t result = 0;
  if (object.kind() == kObjectLine) {
    const FixedPoint from{DoubleToFixed(points[0].v), DoubleToFixed(points[0].h)};
    const FixedPoint to{DoubleToFixed(points[1].v), DoubleToFixed(points[1].h)};
    result = p.DrawLine(&from, &to);
  } else {
    const int32_t count = static_cast<int32_t>(points.size());
    result = curves ? DrawCurvePoints(flags & kPathStroke, points)
                    : p.DrawPolygonPaths(flags & kPathStroke, points.data(), &count, 1);
  }
  if (ends) DrawArrowheads(p, heads, ends->start, ends->startAngle, ends->end, ends->endAngle);
  return result;
}

// An arc's ends on its ellipse: angles clockwise from 12 o'clock (degrees,
// 16.16), the outward directions along the sweep's tangent.
void DrawArcEndArrowheads(DrawPortProcs& port, const StrokeArrowheads& heads, const FixedRect& r, Fixed startAngle,
                          Fixed arcAngle) {
  if (!heads.any() || arcAngle == 0) return;
  const double cx = FixedToDouble(r.left + r.right) / 2, cy = FixedToDouble(r.top + r.bottom) / 2;
  const double rx = FixedToDouble(r.right - r.left) / 2, ry = FixedToDouble(r.bottom - r.top) / 2;
  const double a0 = (FixedToDouble(startAngle) - 90) * M_PI / 180;
  const double a1 = a0 + FixedToDouble(arcAngle) * M_PI / 180;
  const double sense = arcAngle > 0 ? 1 : -1;
  auto at = [&](double a) { return DoublePoint{cx + rx * std::cos(a), cy + ry * std::sin(a)}; };
  auto along = [&](double a) { return std::atan2(sense * ry * std::cos(a), sense * -rx * std::sin(a)); };
  DrawArrowheads(port, heads, at(a0), along(a0) + M_PI, at(a1), along(a1));
}

void Drawing::DrawArcArrowheads(const DrawingObject& object, int32_t flags, Fixed startAngle, Fixed arcAngle) {
  DrawArcEndArrowheads(port(), HeadsOf(host_, object, flags), object.header.frame, startAngle, arcAngle);
}

}  // namespace lm::host

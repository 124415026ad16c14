#include "envelope_mesh.h"

#include <algorithm>

#include "sdk/matrix_points.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr Fixed kHalf = 0x8000;

FixedPoint Add(FixedPoint a, FixedPoint b) { return {a.v + b.v, a.h + b.h}; }
FixedPoint Sub(FixedPoint a, FixedPoint b) { return {a.v - b.v, a.h - b.h}; }
FixedPoint Scale(Fixed t, FixedPoint p) { return {Host().FixedMul(t, p.v), Host().FixedMul(t, p.h)}; }
FixedPoint Third(FixedPoint from, FixedPoint to) {
  return {from.v + (to.v - from.v) / 3, from.h + (to.h - from.h) / 3};
}

void Segment(std::vector<FixedPoint>& out, FixedPoint from, FixedPoint to) {
  out.insert(out.end(), {from, from, to, to});
}

}  // namespace

std::vector<FixedPoint> BuildBoundaryMesh(int32_t style, const FixedRect& b, int32_t rows, int32_t columns) {
  std::vector<FixedPoint> mesh;
  if (style >= 4 && style <= 7) {
    const Fixed midV = b.top + (b.bottom - b.top) / 2, midH = b.left + (b.right - b.left) / 2;
    const FixedPoint corners[] = {{b.top, b.left},     {b.top, midH},    {b.top, b.right},   {midV, b.right},
                                  {b.bottom, b.right}, {b.bottom, midH}, {b.bottom, b.left}, {midV, b.left}};
    for (int i = 0; i < 8; ++i) Segment(mesh, corners[i], corners[(i + 1) % 8]);
  } else {
    if (rows < 1 || columns < 1) return mesh;
    const Fixed w = (b.right - b.left) / columns, h = (b.bottom - b.top) / rows;
    for (int32_t i = 0; i < columns; ++i) Segment(mesh, {b.top, b.left + i * w}, {b.top, b.left + (i + 1) * w});
    for (int32_t i = 0; i < rows; ++i) Segment(mesh, {b.top + i * h, b.right}, {b.top + (i + 1) * h, b.right});
    for (int32_t i = 0; i < columns; ++i) {
      Segment(mesh, {b.bottom, b.right - i * w}, {b.bottom, b.right - (i + 1) * w});
    }
    for (int32_t i = 0; i < rows; ++i) Segment(mesh, {b.bottom - i * h, b.left}, {b.bottom - (i + 1) * h, b.left});
    // The divisions may leave the closing point short of the first one.
    mesh.back() = mesh.front();
  }
  // A Distort mesh keeps only its anchors meaningful.
  if (style != 3) StraightSegmentsToCurves(mesh.data(), int32_t(mesh.size()));
  return mesh;
}

void SplitSegment(std::vector<FixedPoint>& points, int32_t k, Fixed t) {
  const int32_t n = int32_t(points.size());
  if (k < 1 || k >= n || k % 4 != 1 || k + 3 > n) return;
  const FixedPoint p0 = points[size_t(k - 1)], p1 = points[size_t(k)], p2 = points[size_t(k + 1)],
                   p3 = points[size_t(k + 2)];
  const Fixed t2 = Host().FixedMul(t, t);
  const FixedPoint d01 = Sub(p1, p0), d12 = Sub(p2, p1), d23 = Sub(p3, p2);
  const FixedPoint bend0 = Add(Sub(p0, Scale(2 << 16, p1)), p2);  // P0 - 2P1 + P2
  const FixedPoint bend1 = Add(Sub(p1, Scale(2 << 16, p2)), p3);  // P1 - 2P2 + P3
  const FixedPoint cubic = Sub(Sub(Add(Scale(3 << 16, p1), p3), Scale(3 << 16, p2)), p0);
  const FixedPoint b = Add(Add(Add(p0, Scale(3 * t, d01)), Scale(3 * t2, bend0)), Scale(t2, Scale(t, cubic)));
  const FixedPoint first[4] = {p0, Add(p0, Scale(t, d01)), Add(Add(p0, Scale(2 * t, d01)), Scale(t2, bend0)), b};
  const FixedPoint second[4] = {b, Add(Add(p1, Scale(2 * t, d12)), Scale(t2, bend1)), Add(p2, Scale(t, d23)), p3};
  points.insert(points.begin() + (k - 1) + 4, 4, FixedPoint{});
  for (int i = 0; i < 4; ++i) {
    points[size_t(k - 1 + i)] = first[i];
    points[size_t(k + 3 + i)] = second[i];
  }
}

void SubdivideSegments(std::vector<FixedPoint>& points) {
  const int32_t segments = int32_t(points.size()) / 4;
  for (int32_t s = 0; s < segments; ++s) SplitSegment(points, 8 * s + 1, kHalf);
}

void StraightSegmentsToCurves(FixedPoint* points, int32_t count) {
  for (int32_t s = 0; s + 3 < count; s += 4) {
    FixedPoint* p = points + s;
    if (!(p[1] == p[0] && p[2] == p[3])) continue;
    p[1] = Third(p[0], p[3]);
    p[2] = Third(p[3], p[0]);
  }
}

int32_t SubdivisionPasses(int32_t count, bool text) { return count > 20 || (text && count > 16) ? 1 : 4; }

FixedRect PointsBounds(const std::vector<FixedPoint>& points) {
  return PointListBounds(points.data(), int32_t(points.size()));
}

void MapPointsBetweenRects(FixedPoint* points, int32_t count, const FixedRect& from, const FixedRect& to) {
  const HostProcs& host = Host();
  for (int32_t i = count - 1; i >= 0; --i) {
    FixedPoint& p = points[i];
    p.h = to.left + host.FixedMul(host.FixedDiv(p.h - from.left, from.right - from.left), to.right - to.left);
    p.v = to.top + host.FixedMul(host.FixedDiv(p.v - from.top, from.bottom - from.top), to.bottom - to.top);
  }
}

FixedRect MapRectBetweenRects(const FixedRect& r, const FixedRect& from, const FixedRect& to) {
  const HostProcs& host = Host();
  const Fixed sh = host.FixedDiv(to.right - to.left, from.right - from.left);
  const Fixed sv = host.FixedDiv(to.bottom - to.top, from.bottom - from.top);
  return {to.top + host.FixedMul(r.top - from.top, sv), to.left + host.FixedMul(r.left - from.left, sh),
          to.bottom + host.FixedMul(r.bottom - from.bottom, sv), to.right + host.FixedMul(r.right - from.right, sh)};
}

}  // namespace lm::envelope

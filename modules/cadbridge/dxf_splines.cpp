#include "dxf_splines.h"

#include <algorithm>
#include <array>
#include <string>

#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_page_fitting.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kFrameOfSpline = 16, kFrameOfCurveFit = 22;

// A polynomial of degree 3 at most in t, lowest power first.
using Cubic = std::array<double, 4>;

std::vector<FixedPoint> FramePoints(const std::vector<PolylineVertex>& vertices, bool splineFit) {
  std::vector<FixedPoint> frame;
  for (const PolylineVertex& v : vertices)
    if (v.flags == kFrameOfCurveFit || (splineFit && v.flags == kFrameOfSpline)) frame.push_back(v.point);
  return frame;
}

// Cubic B-spline basis function j on span [s, s + 1] of the knots, in t = u - s.
Cubic Basis(const std::vector<int>& k, int j, int degree, int s) {
  Cubic out{};
  if (degree == 0) {
    if (k[size_t(j)] <= s && s < k[size_t(j) + 1]) out[0] = 1;
    return out;
  }
  const auto addScaled = [&out](const Cubic& p, double offset, double scale) {
    // out += (scale t + offset) p
    for (int i = 3; i >= 0; --i) {
      out[size_t(i)] += offset * p[size_t(i)];
      if (i > 0) out[size_t(i)] += scale * p[size_t(i) - 1];
    }
  };
  const int left = k[size_t(j + degree)] - k[size_t(j)], right = k[size_t(j + degree + 1)] - k[size_t(j + 1)];
  if (left != 0) addScaled(Basis(k, j, degree - 1, s), double(s - k[size_t(j)]) / left, 1.0 / left);
  if (right != 0)
    addScaled(Basis(k, j + 1, degree - 1, s), double(k[size_t(j + degree + 1)] - s) / right, -1.0 / right);
  return out;
}

// The Bernstein coefficients of a cubic in power form.
std::array<double, 4> ToBezier(const Cubic& p) {
  const double d = p[0], c = p[1], b = p[2], a = p[3];
  return {d, d + c / 3, d + 2 * c / 3 + b / 3, a + b + c + d};
}

void AppendSegment(const std::array<std::array<double, 4>, 4>& weights, const FixedPoint* control,
                   std::vector<FixedPoint>* path) {
  for (size_t r = 0; r < 4; ++r) {
    double v = 0, h = 0;
    for (size_t i = 0; i < 4; ++i) {
      v += weights[i][r] * FixedToDouble(control[i].v);
      h += weights[i][r] * FixedToDouble(control[i].h);
    }
    path->push_back({DoubleToFixed(v), DoubleToFixed(h)});
  }
}

int16_t MakeFramePath(const std::vector<FixedPoint>& path, const PolylineVertex& first, bool closed, ObjectRef* out) {
  ObjectRef object = -1;
  if (const int16_t status = NewObjectOfKind(&object, kObjectBezier); status != kStatusOk)
    return DiscardObject(&object, status);
  if (!path.empty() && Host().SetObjectPoints(object, path.data(), int32_t(path.size())) != 0)
    return DiscardObject(&object, kStatusOutOfMemory);
  if (closed) Host().SetObjectFlags(object, kObjectClosed, 1);
  ApplyEntityPen(object, first.colour, first.lineType, first.penWidth);
  Host().RecalcObjectBounds(object, 0);
  ExtendByObject(object);
  *out = object;
  return kStatusOk;
}

struct SplineGroups {
  EntityGroups own;
  int16_t degree = 3;
  std::vector<std::array<double, 3>> control, fit;
  std::vector<double> knots;
};

int16_t ReadSplineGroups(SplineGroups* g) {
  std::string text;
  return ForEachGroup([&](int16_t code) -> int16_t {
    double value = 0;
    if (code == 10 || code == 20 || code == 30 || code == 11 || code == 21 || code == 31 || code == 40) {
      if (const int16_t status = DxfReadReal(&value); status != kStatusOk) return status;
      auto& points = code % 10 == 0 ? g->control : g->fit;
      // Each point starts with its x.
      if (code == 10 || code == 11) points.push_back({value, 0, 0});
      if (code == 40) g->knots.push_back(value);
      if ((code == 20 || code == 21) && !points.empty()) points.back()[1] = value;
      if ((code == 30 || code == 31) && !points.empty()) points.back()[2] = value;
      return kStatusOk;
    }
    if (code == 71) return DxfReadGroupCode(&g->degree);
    return ReadGroupValueOf(code, &g->own, true);
  });
}

using SplinePoint = std::array<double, 2>;

// Boehm's insertion of knot u into the curve of degree p.
void InsertKnot(std::vector<double>* knots, std::vector<SplinePoint>* points, int p, double u) {
  std::vector<double>& k = *knots;
  std::vector<SplinePoint>& P = *points;
  size_t span = size_t(p);
  while (span + 1 < P.size() && k[span + 1] <= u) ++span;
  std::vector<SplinePoint> Q(P.size() + 1);
  for (size_t i = 0; i < Q.size(); ++i) {
    if (i + size_t(p) <= span) {
      Q[i] = P[i];
    } else if (i > span) {
      Q[i] = P[i - 1];
    } else {
      const double d = k[i + size_t(p)] - k[i], a = d == 0 ? 0 : (u - k[i]) / d;
      Q[i] = {(1 - a) * P[i - 1][0] + a * P[i][0], (1 - a) * P[i - 1][1] + a * P[i][1]};
    }
  }
  k.insert(k.begin() + ptrdiff_t(span) + 1, u);
  P = std::move(Q);
}

// The cubic segments of a clamped B-spline of degree 1 to 3: every inner
// knot inserted up to the degree, each span's points raised to a cubic.
std::vector<SplinePoint> ClampedToCubics(std::vector<double> knots, std::vector<SplinePoint> points, int p) {
  const size_t n = points.size();
  std::vector<SplinePoint> out;
  if (p < 1 || p > 3 || knots.size() != n + size_t(p) + 1) return out;
  const double first = knots[size_t(p)], last = knots[n];
  for (size_t i = size_t(p) + 1; i < knots.size() && knots[i] < last; ++i) {
    const double u = knots[i];
    if (u <= first) continue;
    int multiplicity = int(std::count(knots.begin(), knots.end(), u));
    for (; multiplicity < p; ++multiplicity) InsertKnot(&knots, &points, p, u);
    while (i + 1 < knots.size() && knots[i + 1] == u) ++i;
  }
  const auto lerp = [](const SplinePoint& a, const SplinePoint& b, double t) {
    return SplinePoint{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
  };
  for (size_t i = 0; i + size_t(p) < points.size(); i += size_t(p)) {
    const SplinePoint* s = &points[i];
    if (p == 3) out.insert(out.end(), {s[0], s[1], s[2], s[3]});
    if (p == 2) out.insert(out.end(), {s[0], lerp(s[0], s[1], 2.0 / 3), lerp(s[2], s[1], 2.0 / 3), s[2]});
    if (p == 1) out.insert(out.end(), {s[0], lerp(s[0], s[1], 1.0 / 3), lerp(s[0], s[1], 2.0 / 3), s[1]});
  }
  return out;
}

// A smooth curve through the fit points, each tangent parallel to the chord
// of its neighbours.
std::vector<SplinePoint> ThroughFitPoints(const std::vector<SplinePoint>& q) {
  std::vector<SplinePoint> out;
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    const SplinePoint &a = q[i], &b = q[i + 1], &before = q[i == 0 ? 0 : i - 1],
                      &after = q[std::min(i + 2, q.size() - 1)];
    out.insert(out.end(), {a,
                           {a[0] + (b[0] - before[0]) / 6, a[1] + (b[1] - before[1]) / 6},
                           {b[0] - (after[0] - a[0]) / 6, b[1] - (after[1] - a[1]) / 6},
                           b});
  }
  return out;
}

}  // namespace

int16_t ReadSplineEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  SplineGroups g;
  g.own.colour = Import().currentColor;
  g.own.lineType = Import().currentLineType;
  if (const int16_t status = ReadSplineGroups(&g); status != kStatusOk) return FailImport(status);
  const auto flat = [&g](const std::vector<std::array<double, 3>>& points) {
    std::vector<SplinePoint> out;
    for (const auto& p : points) out.push_back({p[0], p[1]});
    return out;
  };
  std::vector<SplinePoint> curve =
      g.control.size() >= 2 ? ClampedToCubics(g.knots, flat(g.control), g.degree) : ThroughFitPoints(flat(g.fit));
  if (curve.empty() && g.control.size() >= 2) curve = ThroughFitPoints(flat(g.control));
  if (curve.empty()) return kStatusOk;
  std::vector<FixedPoint> path;
  for (const SplinePoint& p : curve) {
    double at[3] = {p[0], p[1], 0};
    if (transform != nullptr) ApplyBlockMatrix(*transform, at);
    path.push_back(DrawingToDocument(at));
  }
  PolylineVertex first;
  first.colour = g.own.colour;
  first.lineType = g.own.lineType;
  first.penWidth = kEntityPenWidth;
  return MakeFramePath(path, first, (g.own.flags & 1) != 0, out);
}

int16_t SplineFrameToBezier(const std::vector<PolylineVertex>& vertices, ObjectRef* out) {
  *out = -1;
  const std::vector<FixedPoint> frame = FramePoints(vertices, true);
  const int m = int(frame.size()), spans = m - 3;
  if (spans < 0) return kStatusOk;
  std::vector<int> knots(size_t(m) + 4, 0);
  for (int j = 1; j <= m + 3; ++j) knots[size_t(j)] = knots[size_t(j) - 1] + (j >= 4 && j <= m ? 1 : 0);
  std::vector<FixedPoint> path;
  path.reserve(size_t(spans) * 4);
  for (int i = 1; i <= spans; ++i) {
    std::array<std::array<double, 4>, 4> weights{};
    for (int k = 0; k < 4; ++k) weights[size_t(k)] = ToBezier(Basis(knots, i - 1 + k, 3, i - 1));
    AppendSegment(weights, &frame[size_t(i) - 1], &path);
  }
  return MakeFramePath(path, vertices.front(), false, out);
}

int16_t CurveFitFrameToBezier(const std::vector<PolylineVertex>& vertices, ObjectRef* out) {
  *out = -1;
  std::vector<FixedPoint> frame = FramePoints(vertices, false);
  const size_t m = frame.size();
  if (m <= 3) return kStatusOk;
  for (size_t i = 0; i < 3; ++i) frame.push_back(frame[i]);
  // The uniform cubic B-spline's segment in Bezier form.
  static constexpr std::array<std::array<double, 4>, 4> kUniform = {{
      {1.0 / 6, 0, 0, 0},
      {4.0 / 6, 4.0 / 6, 2.0 / 6, 1.0 / 6},
      {1.0 / 6, 2.0 / 6, 4.0 / 6, 4.0 / 6},
      {0, 0, 0, 1.0 / 6},
  }};
  std::vector<FixedPoint> path;
  path.reserve(m * 4);
  for (size_t i = 0; i < m; ++i) AppendSegment(kUniform, &frame[i], &path);
  return MakeFramePath(path, vertices.front(), true, out);
}

}  // namespace lm::cadbridge

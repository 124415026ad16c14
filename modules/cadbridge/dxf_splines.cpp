#include "dxf_splines.h"

#include <array>

#include "dxf_entities.h"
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

}  // namespace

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

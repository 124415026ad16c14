// Cubic evaluation, vector lengths and the Bernstein root finder.
#include "bezier_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lm::knife {

double Taxicab(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

void EvaluateBezier(const Bezier& c, double t, Vec2* point, Vec2* derivative) {
  if (t == 0) {
    *point = c.p[0];
    *derivative = 3.0 * (c.p[1] - c.p[0]);
    return;
  }
  if (t == 1) {
    *point = c.p[3];
    *derivative = 3.0 * (c.p[3] - c.p[2]);
    return;
  }
  const double s = 1 - t;
  *point = (s * s * s) * c.p[0] + (3 * s * s * t) * c.p[1] + (3 * s * t * t) * c.p[2] + (t * t * t) * c.p[3];
  *derivative =
      (-3 * s * s) * c.p[0] + (3 * s * (1 - 3 * t)) * c.p[1] + (3 * t * (2 - 3 * t)) * c.p[2] + (3 * t * t) * c.p[3];
}

Vec2 BezierPoint(const Bezier& curve, double t) {
  Vec2 point, derivative;
  EvaluateBezier(curve, t, &point, &derivative);
  return point;
}

Vec2 BezierDerivative(const Bezier& curve, double t) {
  Vec2 point, derivative;
  EvaluateBezier(curve, t, &point, &derivative);
  return derivative;
}

void EvalBezierCoordinate(const double c[4], double t, double* value, double* third) {
  const double a01 = c[0] + (c[1] - c[0]) * t;
  const double a12 = c[1] + (c[2] - c[1]) * t;
  const double a23 = c[2] + (c[3] - c[2]) * t;
  const double b0 = a01 + (a12 - a01) * t;
  const double b1 = a12 + (a23 - a12) * t;
  *value = b0 + (b1 - b0) * t;
  *third = b1 - b0;
}

double VectorLength(Vec2 v) {
  const double m = std::max(std::fabs(v.x), std::fabs(v.y));
  if (m == 0) return 0;
  const double x = v.x / m, y = v.y / m;
  return m * std::sqrt(x * x + y * y);
}

double TangentAngle(Vec2 v) {
  double angle = std::atan2(v.y, v.x);
  if (angle < 0) angle += 2 * std::numbers::pi;
  return angle;
}

namespace {

constexpr double kRootEdge = 1e-14;

void ZeroSmall(double& v, double tol) {
  if (std::fabs(v) <= tol) v = 0;
}

double SnapToEnds(double t) {
  if (std::fabs(t) <= kRootEdge) return 0;
  if (std::fabs(t - 1) <= kRootEdge) return 1;
  return t;
}

// The cubic in power form with the zeroed coefficients.
struct PowerCubic {
  double c0, c1, c2, c3;
  double operator()(double t) const { return ((c3 * t + c2) * t + c1) * t + c0; }
  double Slope(double t) const { return (3 * c3 * t + 2 * c2) * t + c1; }
  double Curvature(double t) const { return 6 * c3 * t + 2 * c2; }
};

class RootList {
 public:
  void Add(double t) {
    if (count_ < 3) roots_[count_++] = t;
  }
  // A root at a piece end is recorded once.
  void AddOnce(double t) {
    if (count_ == 0 || roots_[count_ - 1] != t) Add(t);
  }
  int32_t count() const { return count_; }
  const double* roots() const { return roots_; }
  void Sort() { std::sort(roots_, roots_ + count_); }

 private:
  double roots_[3] = {};
  int32_t count_ = 0;
};

// Roots of a t^2 + b t + c from the discriminant b^2 - 4ac, ascending; a
// double root is given twice. Answers their number.
int32_t SolveQuadratic(double a, double b, double disc, double out[2]) {
  if (disc < 0) return 0;
  const double s = std::sqrt(disc);
  out[0] = (-b - s) / (2 * a);
  out[1] = (-b + s) / (2 * a);
  if (out[0] > out[1]) std::swap(out[0], out[1]);
  return 2;
}

// The closed-form quadratic on [0, 1]: roots near an end snap onto it, and
// two roots snapped onto one end are one root there, the other pulled out.
void QuadraticRoots(double a, double b, double disc, RootList& out) {
  double r[2];
  if (SolveQuadratic(a, b, disc, r) == 0) return;
  r[0] = SnapToEnds(r[0]);
  r[1] = SnapToEnds(r[1]);
  if (disc > 0 && r[0] == r[1] && r[0] == 0) r[0] = -kRootEdge;
  if (disc > 0 && r[0] == r[1] && r[1] == 1) r[1] = 1 + kRootEdge;
  for (double t : r) {
    if (t >= 0 && t <= 1) out.Add(t);
  }
}

// The quadratic factor left by a root at an end: its roots inside [0, 1]
// other than that end itself.
void FactorRoots(double a, double b, double disc, double shift, RootList& out) {
  double r[2];
  if (SolveQuadratic(a, b, disc, r) == 0) return;
  for (double s : r) {
    const double t = SnapToEnds(s + shift);
    if (t > 0 && t < 1) out.Add(t);
  }
}

double RefineRoot(const PowerCubic& p, double a, double b) {
  const double pa = p(a);
  // Newton from the end where the cubic and its curvature agree in sign
  // converges without leaving the monotone piece.
  const int32_t convexity = Sign(p.Curvature(0.5 * (a + b)));
  double t = (convexity == 0 || Sign(pa) == convexity) ? a : b;
  bool bisect = false;
  for (int32_t step = 0; step < 99; ++step) {
    const double slope = p.Slope(t);
    if (std::fabs(slope) < 0.1) {
      bisect = true;
      break;
    }
    const double delta = p(t) / slope;
    t -= delta;
    if (!(t >= a && t <= b)) {
      bisect = true;
      break;
    }
    if (std::fabs(delta) <= kRootEdge) break;
  }
  if (!bisect) return t;
  double lo = a, hi = b;
  const int32_t loSign = Sign(pa);
  for (int32_t step = 0; step < 200 && hi - lo >= kRootEdge; ++step) {
    const double mid = 0.5 * (lo + hi);
    const double value = p(mid);
    if (value == 0) return mid;
    if (Sign(value) == loSign) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

void GeneralCubicRoots(const PowerCubic& p, double d0, double e0, double e1, double f, RootList& out) {
  double cuts[6];
  int32_t n = 0;
  cuts[n++] = 0;
  const double disc = e0 * e0 - d0 * f;
  if (disc >= 0) {
    const double s = std::sqrt(disc);
    for (double c : {(-e0 - s) / f, (-e0 + s) / f}) {
      if (c > 0 && c < 1) cuts[n++] = c;
    }
  }
  if (e0 * e1 <= 0) cuts[n++] = std::clamp(-e0 / f, 0.0, 1.0);
  cuts[n++] = 1;
  std::sort(cuts, cuts + n);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    if (b <= a) continue;
    const double pa = p(a), pb = p(b);
    if (pa == 0) {
      out.AddOnce(a);
      continue;
    }
    if (pb != 0 && (pa < 0) != (pb < 0)) out.Add(RefineRoot(p, a, b));
  }
  if (p(1) == 0) out.AddOnce(1);
}

// Sign on each interval between the roots: the last takes the sign of b3,
// empty intervals (double roots) the opposite of their neighbour, the others
// the sign at their middle (an exact zero counts as negative).
void FillSigns(const PowerCubic& p, double b0, double b3, BernsteinRoots& r) {
  const int32_t n = r.count;
  bool empty[4] = {};
  for (int32_t i = 0; i <= n; ++i) {
    const double lo = i == 0 ? 0 : r.roots[i - 1];
    const double hi = i == n ? 1 : r.roots[i];
    if (hi <= lo) {
      empty[i] = true;
      continue;
    }
    if (n == 0 && b0 != 0) {
      r.signs[i] = Sign(b0);
    } else if (i == n && b3 != 0) {
      r.signs[i] = Sign(b3);
    } else {
      const int32_t s = Sign(p(0.5 * (lo + hi)));
      r.signs[i] = s == 0 ? -1 : s;
    }
  }
  for (int32_t i = 0; i <= n; ++i) {
    if (!empty[i]) continue;
    if (i > 0) {
      r.signs[i] = -r.signs[i - 1];
    } else {
      int32_t next = 1;
      while (next <= n && empty[next]) ++next;
      r.signs[i] = next <= n ? -r.signs[next] : 1;
    }
  }
}

}  // namespace

BernsteinRoots FindBernsteinRoots(const double in[4]) {
  double b0 = in[0], b1 = in[1], b2 = in[2], b3 = in[3];
  const double tol = kRootEdge * std::max({std::fabs(b0), std::fabs(b1), std::fabs(b2), std::fabs(b3)});
  for (double* v : {&b0, &b1, &b2, &b3}) ZeroSmall(*v, tol);
  double d0 = b1 - b0, d1 = b2 - b1, d2 = b3 - b2;
  for (double* v : {&d0, &d1, &d2}) ZeroSmall(*v, tol);
  double e0 = d1 - d0, e1 = d2 - d1;
  ZeroSmall(e0, tol);
  ZeroSmall(e1, tol);
  double f = e1 - e0;
  ZeroSmall(f, tol);
  PowerCubic p{b0, 3 * d0, 3 * e0, f};
  ZeroSmall(p.c1, tol);
  ZeroSmall(p.c2, tol);

  BernsteinRoots r;
  if (b0 == 0 && b1 == 0 && b2 == 0 && b3 == 0) {
    r.count = -1;
    return r;
  }
  if (b0 > 0 && b1 >= 0 && b2 >= 0 && b3 > 0) {
    r.signs[0] = 1;
    return r;
  }
  if (b0 < 0 && b1 <= 0 && b2 <= 0 && b3 < 0) {
    r.signs[0] = -1;
    return r;
  }

  RootList roots;
  if (f == 0) {
    if (e0 == 0) {
      if (b0 != b3) {
        r.count = 1;
        r.roots[0] = b0 / (b0 - b3) + 0.0;
        r.signs[0] = b1 - b3 <= 0 ? -1 : 1;
        r.signs[1] = -r.signs[0];
      } else {
        r.signs[0] = Sign(b0);
      }
      return r;
    }
    double disc = d0 * d0 - (4.0 / 3.0) * b0 * e0;
    ZeroSmall(disc, tol);
    QuadraticRoots(3 * e0, 3 * d0, 9 * disc, roots);
  } else if (b0 == 0) {
    roots.Add(0);
    if (b3 == 0) {
      if ((b1 < 0 && b2 > 0) || (b1 > 0 && b2 < 0)) roots.Add(b1 / (b1 - b2));
    } else {
      double disc = e0 * e0 - (4.0 / 3.0) * f * d0;
      ZeroSmall(disc, tol);
      FactorRoots(f, 3 * e0, 9 * disc, 0, roots);
    }
    if (b3 == 0) roots.Add(1);
  } else if (b3 == 0) {
    // The factor in s = t - 1.
    double disc = e1 * e1 - (4.0 / 3.0) * f * d2;
    ZeroSmall(disc, tol);
    FactorRoots(f, 3 * e1, 9 * disc, 1, roots);
    roots.Add(1);
  } else {
    GeneralCubicRoots(p, d0, e0, e1, f, roots);
  }
  roots.Sort();
  r.count = roots.count();
  std::copy(roots.roots(), roots.roots() + r.count, r.roots);
  FillSigns(p, b0, b3, r);
  return r;
}

}  // namespace lm::knife

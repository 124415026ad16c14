// The numeric routines the combination stages share: evaluation of cubic
// segments, vector lengths and the root finder for cubics in Bernstein form.
#pragma once

#include <cstdint>

namespace lm::knife {

struct Vec2 {
  double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Sum of the absolute coordinate differences: the engine's point distance.
double Taxicab(Vec2 a, Vec2 b);

// A cubic Bezier: start, two control points, end.
struct Bezier {
  Vec2 p[4];
};

// Point and derivative of a cubic at t; t = 0 and t = 1 are exact.
void EvaluateBezier(const Bezier& curve, double t, Vec2* point, Vec2* derivative);
Vec2 BezierPoint(const Bezier& curve, double t);
Vec2 BezierDerivative(const Bezier& curve, double t);

// Value and one third of the derivative of one coordinate, by de Casteljau.
void EvalBezierCoordinate(const double c[4], double t, double* value, double* third);

// Length without overflow: the larger component times the root of the
// scaled sum of squares.
double VectorLength(Vec2 v);
// Angle of a direction in [0, 2 pi).
double TangentAngle(Vec2 v);
inline int32_t Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Roots in [0, 1] of the cubic with Bernstein coefficients b[0..3]. count is
// -1 when the cubic is zero everywhere, else 0 to 3; roots ascend; signs[i]
// is the sign of the cubic on the interval before roots[i] (signs[count] on
// the last one). A double root is reported twice, with an empty interval of
// the opposite sign between.
struct BernsteinRoots {
  int32_t count = 0;
  double roots[3] = {};
  int32_t signs[4] = {};
};
BernsteinRoots FindBernsteinRoots(const double b[4]);

}  // namespace lm::knife

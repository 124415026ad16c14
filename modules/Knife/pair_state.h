// The working state of one segment pair intersection, shared by its straight
// cases (pair_intersect.cpp), its curved stages (curved_pairs.cpp) and its
// sampling search (sampling_search.cpp).
#pragma once

#include <cstdint>

#include "bezier_math.h"
#include "pair_intersect.h"

namespace lm::knife {

// One coordinate in power form: value c0 + c1 t + c2 t^2 + c3 t^3 and one
// third of its derivative e0 + e1 t + e2 t^2.
struct PowerCoordinate {
  double c[4];
  double e[3];
};
PowerCoordinate BezierToPowerBasis(const double p[4]);
void EvalPowerCubic(const PowerCoordinate& p, double t, double* value, double* third);

// Scales a vector to unit length; a zero vector stays zero.
Vec2 UnitVector(Vec2 v);

struct PairBox {
  double left, right, bottom, top;
};

struct PairCurve {
  double x[4], y[4];  // the control values as handed over
  PowerCoordinate px, py;
  int32_t xDirection, yDirection, bend;
  Vec2 start, end;            // the points at t = 0 and 1
  Vec2 startThird, endThird;  // one third of the derivative there
  Vec2 polygon[4];            // the working control polygon
  PairBox box;

  // Point and one third of the derivative from the power basis.
  void Eval(double t, Vec2* point, Vec2* third) const;
  Vec2 At(double t) const;
};

// Parameters of an oriented piece run so that x grows (reversed) and, when
// mirrored, y and its derivative are negated.
struct Orientation {
  bool reversed = false;
  bool mirrored = false;
};
void EvalOrientedSegment(const PairCurve& curve, Orientation orientation, double t, Vec2* point, Vec2* third);

// An oriented piece with its current interval [s, e] and the points and one
// third derivatives at both ends.
struct OrientedPiece {
  const PairCurve* curve = nullptr;
  Orientation orientation;
  double s = 0, e = 1;
  Vec2 S, Sd, E, Ed;

  void Refresh() {
    EvalOrientedSegment(*curve, orientation, s, &S, &Sd);
    EvalOrientedSegment(*curve, orientation, e, &E, &Ed);
  }
  Vec2 At(double t, Vec2* third) const {
    Vec2 point;
    EvalOrientedSegment(*curve, orientation, t, &point, third);
    return point;
  }
  // The parameter on the whole segment as handed over.
  double Original(double t) const { return orientation.reversed ? 1 - t : t; }
};

enum class PairOutcome { kDone, kRestart };

// Which crossing of a line a moving point takes, in ascending root order.
enum class Pick { kFirst, kLast };
// Lines as a point and a unit direction: the level x = c, the level y = c.
inline Vec2 LevelX(double x) { return {x, 0}; }
inline Vec2 LevelY(double y) { return {0, y}; }
inline constexpr Vec2 kUp{0, 1};
inline constexpr Vec2 kRight{1, 0};

struct PairIntersection {
  PairIntersection(const PairSegment& a, const PairSegment& b, int32_t capacity, int32_t* count, double* tA,
                   double* tB);
  // The whole intersection; answers 0 or the code that stopped it.
  int32_t Run();

  PairCurve a, b;
  double tol = 0;
  int32_t error = 0;
  int32_t capacity;
  int32_t* count;
  double* tA;
  double* tB;

  // Records one pair unless it repeats a recorded one.
  void AddIntersection(double pA, double pB);
  // Bernstein coefficients of the signed distance from the line through
  // `ref` along `unit` ((P - ref) x unit), or of the projection on `unit`
  // ((P - ref) . unit), of a control polygon; tiny ones become 0.
  void DistanceCoefficients(const Vec2 polygon[4], Vec2 ref, Vec2 unit, double out[4]) const;
  void ProjectionCoefficients(const Vec2 polygon[4], Vec2 ref, Vec2 unit, double out[4]) const;
  // The control polygon of the oriented piece between its interval ends.
  void SubPolygon(const OrientedPiece& piece, Vec2 out[4]) const;
  bool Coincide(Vec2 p, Vec2 q) const { return Taxicab(p, q) <= tol; }
  bool CoincideEach(Vec2 p, Vec2 q) const;

  PairOutcome StraightPair();
  PairOutcome StraightCurved(bool aStraight, bool afterOneOverlapEnd);
  bool OverlapCase(int32_t which, bool* recorded);
  // curved_pairs.cpp
  PairOutcome CurvedPair();
  PairOutcome OppositeSlopes();
  PairOutcome OppositeBends();
  PairOutcome SameBends();
  // sampling_search.cpp: ends the call.
  void SamplingSearch(int32_t entryFlag);
};

}  // namespace lm::knife

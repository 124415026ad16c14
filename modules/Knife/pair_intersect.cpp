// Segment pair intersection: the entry with its tolerances, end-point and
// box tests, the recording rule, and the pairs in which one or both pieces
// are straight. Pairs of two curved pieces go to curved_pairs.cpp.
#include "pair_intersect.h"

#include <algorithm>
#include <cmath>

#include "pair_state.h"

namespace lm::knife {
namespace {

constexpr double kPointBox = 1e-10;
constexpr double kDuplicate = 1e-10;
// A segment found lying on a line turns straight, so a pair is classified at
// most three times; the limit only guards against a cycle.
constexpr int32_t kClassifyLimit = 4;

PairBox EndPointBox(const PairCurve& c) {
  PairBox box;
  box.left = c.xDirection >= 1 ? c.start.x : c.end.x;
  box.right = c.xDirection < 0 ? c.start.x : c.end.x;
  box.bottom = c.yDirection >= 1 ? c.start.y : c.end.y;
  box.top = c.yDirection < 0 ? c.start.y : c.end.y;
  return box;
}

void SetUpCurve(const PairSegment& in, PairCurve& c) {
  std::copy(in.x, in.x + 4, c.x);
  std::copy(in.y, in.y + 4, c.y);
  c.xDirection = in.xDirection;
  c.yDirection = in.yDirection;
  c.bend = in.bend;
  c.px = BezierToPowerBasis(c.x);
  c.py = BezierToPowerBasis(c.y);
  c.Eval(0, &c.start, &c.startThird);
  c.Eval(1, &c.end, &c.endThird);
  c.box = EndPointBox(c);
  c.polygon[0] = c.start;
  c.polygon[1] = c.start + c.startThird;
  c.polygon[2] = c.end - c.endThird;
  c.polygon[3] = c.end;
}

}  // namespace

PowerCoordinate BezierToPowerBasis(const double p[4]) {
  PowerCoordinate out;
  out.c[0] = p[0];
  out.c[1] = 3 * (p[1] - p[0]);
  out.c[2] = 3 * (p[2] - 2 * p[1] + p[0]);
  out.c[3] = p[3] - 3 * p[2] + 3 * p[1] - p[0];
  out.e[0] = p[1] - p[0];
  out.e[1] = 2 * (p[2] - 2 * p[1] + p[0]);
  out.e[2] = out.c[3];
  return out;
}

void EvalPowerCubic(const PowerCoordinate& p, double t, double* value, double* third) {
  *value = ((p.c[3] * t + p.c[2]) * t + p.c[1]) * t + p.c[0];
  *third = (p.e[2] * t + p.e[1]) * t + p.e[0];
}

Vec2 UnitVector(Vec2 v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y);
  if (ax == 0 && ay == 0) return v;
  double length;
  if (ax == ay) {
    length = std::sqrt(2.0) * ax;
  } else {
    const double larger = std::max(ax, ay), smaller = std::min(ax, ay);
    const double ratio = smaller / larger;
    length = larger * std::sqrt(1 + ratio * ratio);
  }
  return {v.x / length, v.y / length};
}

void PairCurve::Eval(double t, Vec2* point, Vec2* third) const {
  EvalPowerCubic(px, t, &point->x, &third->x);
  EvalPowerCubic(py, t, &point->y, &third->y);
}

Vec2 PairCurve::At(double t) const {
  Vec2 point, third;
  Eval(t, &point, &third);
  return point;
}

void EvalOrientedSegment(const PairCurve& curve, Orientation orientation, double t, Vec2* point, Vec2* third) {
  curve.Eval(orientation.reversed ? 1 - t : t, point, third);
  if (orientation.reversed) *third = -1.0 * *third;
  if (orientation.mirrored) {
    point->y = -point->y;
    third->y = -third->y;
  }
}

PairIntersection::PairIntersection(const PairSegment& inA, const PairSegment& inB, int32_t capacityIn,
                                   int32_t* countOut, double* tAOut, double* tBOut)
    : capacity(capacityIn), count(countOut), tA(tAOut), tB(tBOut) {
  SetUpCurve(inA, a);
  SetUpCurve(inB, b);
  double scale = 0;
  for (int32_t k = 0; k < 4; ++k) {
    scale = std::max({scale, std::fabs(a.x[k]), std::fabs(a.y[k]), std::fabs(b.x[k]), std::fabs(b.y[k])});
  }
  tol = 1e-13 * scale;
  *count = 0;
}

bool PairIntersection::CoincideEach(Vec2 p, Vec2 q) const {
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

void PairIntersection::AddIntersection(double pA, double pB) {
  if (*count < 0) return;
  if (*count == 0) {
    tA[0] = pA;
    tB[0] = pB;
    *count = 1;
    return;
  }
  if (*count == capacity) {
    *count = -capacity;
    return;
  }
  auto point = [](const double x[4], const double y[4], double t) {
    Vec2 p, third;
    EvalBezierCoordinate(x, t, &p.x, &third.x);
    EvalBezierCoordinate(y, t, &p.y, &third.y);
    return p;
  };
  const Vec2 onA = point(a.x, a.y, pA), onB = point(b.x, b.y, pB);
  for (int32_t i = 0; i < *count; ++i) {
    if (Taxicab(onA, point(a.x, a.y, tA[i])) <= kDuplicate && Taxicab(onB, point(b.x, b.y, tB[i])) <= kDuplicate &&
        std::fabs(pA - tA[i]) + std::fabs(pB - tB[i]) <= kDuplicate) {
      return;
    }
  }
  tA[*count] = pA;
  tB[*count] = pB;
  ++*count;
}

void PairIntersection::DistanceCoefficients(const Vec2 polygon[4], Vec2 ref, Vec2 unit, double out[4]) const {
  for (int32_t k = 0; k < 4; ++k) {
    const double v = Cross(polygon[k] - ref, unit);
    out[k] = std::fabs(v) <= tol ? 0 : v;
  }
}

void PairIntersection::ProjectionCoefficients(const Vec2 polygon[4], Vec2 ref, Vec2 unit, double out[4]) const {
  for (int32_t k = 0; k < 4; ++k) {
    const double v = Dot(polygon[k] - ref, unit);
    out[k] = std::fabs(v) <= tol ? 0 : v;
  }
}

void PairIntersection::SubPolygon(const OrientedPiece& piece, Vec2 out[4]) const {
  Vec2 s, sd, e, ed;
  EvalOrientedSegment(*piece.curve, piece.orientation, piece.s, &s, &sd);
  EvalOrientedSegment(*piece.curve, piece.orientation, piece.e, &e, &ed);
  const double length = piece.e - piece.s;
  out[0] = s;
  out[1] = s + length * sd;
  out[2] = e - length * ed;
  out[3] = e;
}

int32_t PairIntersection::Run() {
  if (Coincide(a.start, b.start)) AddIntersection(0, 0);
  if (Coincide(a.end, b.start)) AddIntersection(1, 0);
  if (Coincide(a.start, b.end)) AddIntersection(0, 1);
  if (Coincide(a.end, b.end)) AddIntersection(1, 1);
  const PairBox& ba = a.box;
  const PairBox& bb = b.box;
  if (ba.right < bb.left || bb.right < ba.left || ba.top < bb.bottom || bb.top < ba.bottom) return 0;
  if ((ba.right - ba.left) + (ba.top - ba.bottom) < kPointBox) return 0;
  if ((bb.right - bb.left) + (bb.top - bb.bottom) < kPointBox) return 0;
  for (int32_t round = 0; round < kClassifyLimit; ++round) {
    PairOutcome outcome;
    if (a.bend == 0 && b.bend == 0) {
      outcome = StraightPair();
    } else if (a.bend == 0) {
      outcome = StraightCurved(true, false);
    } else if (b.bend == 0) {
      outcome = StraightCurved(false, false);
    } else {
      outcome = CurvedPair();
    }
    if (outcome == PairOutcome::kDone) break;
  }
  return error;
}

namespace {

// Normal of a chord, (y0 - y1, x1 - x0), made unit length.
Vec2 ChordNormal(const PairCurve& c) { return UnitVector({c.start.y - c.end.y, c.end.x - c.start.x}); }

// The first root, or none.
bool FirstRoot(const double coefficients[4], double* root) {
  const BernsteinRoots r = FindBernsteinRoots(coefficients);
  if (r.count <= 0) return false;
  *root = r.roots[0];
  return true;
}

}  // namespace

PairOutcome PairIntersection::StraightPair() {
  const Vec2 uA = UnitVector(a.end - a.start);
  const Vec2 nB = ChordNormal(b);
  if (std::fabs(Dot(uA, nB)) > tol) {
    double c[4];
    ProjectionCoefficients(a.polygon, b.start, nB, c);
    const BernsteinRoots onB = FindBernsteinRoots(c);
    if (onB.count == 0) return PairOutcome::kDone;
    const bool overlapA = onB.count == -1 || (onB.count > 1 && onB.roots[0] != onB.roots[onB.count - 1]);
    if (!overlapA) {
      ProjectionCoefficients(b.polygon, a.start, ChordNormal(a), c);
      const BernsteinRoots onA = FindBernsteinRoots(c);
      if (onA.count == 0) return PairOutcome::kDone;
      if (!(onA.count == -1 || (onA.count > 1 && onA.roots[0] != onA.roots[onA.count - 1]))) {
        AddIntersection(onB.roots[0], onA.roots[0]);
        return PairOutcome::kDone;
      }
    }
  }
  // Overlap: the cases in which end points coincide, in their order.
  bool anyEnds = false;
  for (int32_t which = 0; which < 4; ++which) {
    bool recorded = false;
    if (OverlapCase(which, &recorded)) return PairOutcome::kDone;
    anyEnds = anyEnds || recorded;
  }
  if (anyEnds) return PairOutcome::kDone;
  // No end points coincide: where each chord's ends fall on the other.
  const Vec2 uB = UnitVector(b.end - b.start);
  int32_t found = 0;
  double c[4], root;
  for (double aEnd : {0.0, 1.0}) {
    const Vec2 end = aEnd == 0 ? a.start : a.end;
    ProjectionCoefficients(b.polygon, end, uA, c);
    if (FirstRoot(c, &root) && Coincide(b.At(root), end)) {
      AddIntersection(aEnd, root);
      if (++found == 2) return PairOutcome::kDone;
    }
  }
  for (double bEnd : {0.0, 1.0}) {
    const Vec2 end = bEnd == 0 ? b.start : b.end;
    ProjectionCoefficients(a.polygon, end, uB, c);
    if (FirstRoot(c, &root) && Coincide(a.At(root), end)) {
      AddIntersection(root, bEnd);
      if (++found == 2) return PairOutcome::kDone;
    }
  }
  if (found == 0) return PairOutcome::kDone;
  return StraightCurved(true, true);
}

// Overlap case `which`: A's end aEnd on B's end bEnd. Answers true when the
// call is to return; `recorded` tells whether the ends coincided.
bool PairIntersection::OverlapCase(int32_t which, bool* recorded) {
  static constexpr double kEnds[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const double aEnd = kEnds[which][0], bEnd = kEnds[which][1];
  const Vec2 pa = aEnd == 0 ? a.start : a.end, pb = bEnd == 0 ? b.start : b.end;
  if (!Coincide(pa, pb)) return false;
  *recorded = true;
  AddIntersection(aEnd, bEnd);
  const double aOther = 1 - aEnd, bOther = 1 - bEnd;
  const Vec2 qa = aOther == 0 ? a.start : a.end, qb = bOther == 0 ? b.start : b.end;
  if (Coincide(qa, qb)) {
    AddIntersection(aOther, bOther);
    return true;
  }
  double c[4], root;
  ProjectionCoefficients(a.polygon, qb, UnitVector(b.end - b.start), c);
  if (FirstRoot(c, &root)) {
    if (Coincide(a.At(root), qb)) {
      AddIntersection(root, bOther);
    } else {
      error = 301 + 2 * which;
    }
    return true;
  }
  ProjectionCoefficients(b.polygon, qa, UnitVector(a.end - a.start), c);
  if (FirstRoot(c, &root)) {
    if (Coincide(b.At(root), qa)) {
      AddIntersection(aOther, root);
    } else {
      error = 302 + 2 * which;
    }
    return true;
  }
  return false;
}

PairOutcome PairIntersection::StraightCurved(bool aStraight, bool afterOneOverlapEnd) {
  PairCurve& line = aStraight ? a : b;
  PairCurve& curve = aStraight ? b : a;
  const Vec2 u = UnitVector(line.end - line.start);
  double c[4];
  DistanceCoefficients(curve.polygon, line.start, u, c);
  const BernsteinRoots r = FindBernsteinRoots(c);
  if (r.count == -1) {
    // After one overlap end of two straight pieces the other piece lies on
    // the line again: classifying once more would repeat the same steps.
    if (afterOneOverlapEnd) return PairOutcome::kDone;
    curve.bend = 0;
    return PairOutcome::kRestart;
  }
  if (r.count == 0) return PairOutcome::kDone;
  const int32_t used[2] = {0, r.count - 1};
  for (int32_t k = 0; k < (r.count >= 2 ? 2 : 1); ++k) {
    const double tCurve = r.roots[used[k]];
    double p[4], tLine;
    ProjectionCoefficients(line.polygon, curve.At(tCurve), u, p);
    if (!FirstRoot(p, &tLine)) continue;
    if (aStraight) {
      AddIntersection(tLine, tCurve);
    } else {
      AddIntersection(tCurve, tLine);
    }
  }
  return PairOutcome::kDone;
}

int32_t IntersectSegmentPair(const PairSegment& a, const PairSegment& b, int32_t capacity, int32_t* count, double* tA,
                             double* tB) {
  PairIntersection pair(a, b, capacity, count, tA, tB);
  return pair.Run();
}

}  // namespace lm::knife

// Pairs of two curved pieces. Every piece is monotone in x and y and turns
// one way, so two pieces meet in few places; each stage walks towards them
// with line-and-curve steps (a level, a chord or a tangent line of one piece
// crossed by the other), and hands a walk that stalls to the sampling search.
#include <algorithm>
#include <cmath>

#include "pair_state.h"

namespace lm::knife {
namespace {

// Tangent walks converge in a few steps on separated crossings; one that
// still creeps after this many goes to the sampling search.
constexpr int32_t kWalkLimit = 64;
constexpr int32_t kCycleLimit = 20;
constexpr int32_t kMaxPieces = 4;

enum class Pick { kFirst, kLast };

// A point of a piece on its whole parameter range.
struct WalkPoint {
  double t = 0;
  Vec2 p, d;
};

WalkPoint PointAt(const PairCurve& c, double t) {
  WalkPoint w;
  w.t = t;
  c.Eval(t, &w.p, &w.d);
  return w;
}

Vec2 LevelX(double x) { return {x, 0}; }
Vec2 LevelY(double y) { return {0, y}; }
constexpr Vec2 kUp{0, 1};
constexpr Vec2 kRight{1, 0};

// Outcome of moving a point to its crossing of a line: -1 the piece lies on
// the line, 0 no crossing, 1 moved.
int32_t MoveTo(const PairIntersection& s, const PairCurve& c, WalkPoint& w, Vec2 ref, Vec2 unit, Pick pick) {
  double coefficients[4];
  s.DistanceCoefficients(c.polygon, ref, unit, coefficients);
  const BernsteinRoots r = FindBernsteinRoots(coefficients);
  if (r.count <= 0) return r.count;
  w = PointAt(c, pick == Pick::kFirst ? r.roots[0] : r.roots[r.count - 1]);
  return 1;
}

bool ZeroVector(Vec2 v) { return v.x == 0 && v.y == 0; }

}  // namespace

PairOutcome PairIntersection::CurvedPair() {
  const int32_t slopeA = a.xDirection * a.yDirection, slopeB = b.xDirection * b.yDirection;
  if ((slopeA > 0 && slopeB < 0) || (slopeA < 0 && slopeB > 0)) return OppositeSlopes();
  if ((a.bend * a.xDirection) * (b.bend * b.xDirection) < 0) return OppositeBends();
  return SameBends();
}

PairOutcome PairIntersection::OppositeSlopes() {
  for (const auto& [ea, eb] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}, {1.0, 1.0}}) {
    if (CoincideEach(a.At(ea), b.At(eb))) {
      AddIntersection(ea, eb);
      return PairOutcome::kDone;
    }
  }
  const int32_t rA = a.bend * a.xDirection, rB = b.bend * b.xDirection;
  // The sweep: mode 1 x grows, 2 y grows, 3 x falls, 4 y falls.
  int32_t mode;
  bool ownerIsB;
  double level;
  if (rA >= 0 && rB >= 0) {
    mode = 2;
    level = std::max(a.box.bottom, b.box.bottom);
    ownerIsB = a.box.bottom <= b.box.bottom;
  } else if (rA <= 0 && rB <= 0) {
    mode = 4;
    level = std::min(a.box.top, b.box.top);
    ownerIsB = b.box.top <= a.box.top;
  } else if (a.bend * a.yDirection <= 0 && b.bend * b.yDirection <= 0) {
    mode = 1;
    level = std::max(a.box.left, b.box.left);
    ownerIsB = a.box.left <= b.box.left;
  } else {
    mode = 3;
    level = std::min(a.box.right, b.box.right);
    ownerIsB = b.box.right <= a.box.right;
  }
  const bool levelIsX = mode == 1 || mode == 3;
  // The owner's end that carries the bound.
  const PairCurve& owner = ownerIsB ? b : a;
  double ownerT;
  switch (mode) {
    case 1: ownerT = owner.xDirection >= 1 ? 0 : 1; break;
    case 3: ownerT = owner.xDirection < 0 ? 0 : 1; break;
    case 2: ownerT = owner.yDirection >= 1 ? 0 : 1; break;
    default: ownerT = owner.yDirection < 0 ? 0 : 1; break;
  }
  WalkPoint pa, pb;
  (ownerIsB ? pb : pa) = PointAt(owner, ownerT);
  PairCurve& other = ownerIsB ? a : b;
  WalkPoint& otherPoint = ownerIsB ? pa : pb;
  const int32_t moved = levelIsX ? MoveTo(*this, other, otherPoint, LevelX(level), kUp, Pick::kFirst)
                                 : MoveTo(*this, other, otherPoint, LevelY(level), kRight, Pick::kFirst);
  if (moved == -1) {
    other.bend = 0;
    return PairOutcome::kRestart;
  }
  if (moved == 0) {
    error = ownerIsB ? 310 : 309;
    return PairOutcome::kDone;
  }
  // A level between the two points, across the sweep.
  const Vec2 mid = 0.5 * (pa.p + pb.p);
  const Vec2 ref = levelIsX ? LevelY(mid.y) : LevelX(mid.x);
  const Vec2 unit = levelIsX ? kRight : kUp;
  bool lastIsB = true;
  int32_t step = MoveTo(*this, b, pb, ref, unit, Pick::kFirst);
  if (step == -1) {
    b.bend = 0;
    return PairOutcome::kRestart;
  }
  if (step == 0) {
    lastIsB = false;
    step = MoveTo(*this, a, pa, ref, unit, Pick::kFirst);
    if (step == -1) {
      a.bend = 0;
      return PairOutcome::kRestart;
    }
    if (step == 0) return PairOutcome::kDone;
  }
  auto advance = [mode](const WalkPoint& now, const WalkPoint& then) {
    switch (mode) {
      case 1: return now.p.x - then.p.x;
      case 3: return then.p.x - now.p.x;
      case 2: return now.p.y - then.p.y;
      default: return then.p.y - now.p.y;
    }
  };
  // Tangent walk: each piece in turn moves to the other's tangent line.
  WalkPoint savedA = pa, savedB = pb;
  for (int32_t steps = 0;; ++steps) {
    if (steps % 2 == 0) {
      savedA = pa;
      savedB = pb;
    }
    if (Coincide(pa.p, pb.p)) {
      AddIntersection(pa.t, pb.t);
      return PairOutcome::kDone;
    }
    const WalkPoint& last = lastIsB ? pb : pa;
    if (steps >= kWalkLimit || ZeroVector(last.d)) break;
    PairCurve& mover = lastIsB ? a : b;
    WalkPoint& moverPoint = lastIsB ? pa : pb;
    const int32_t result = MoveTo(*this, mover, moverPoint, last.p, UnitVector(last.d), Pick::kFirst);
    if (result == -1) {
      mover.bend = 0;
      return PairOutcome::kRestart;
    }
    if (result == 0) return PairOutcome::kDone;
    lastIsB = !lastIsB;
    const int32_t made = steps + 1;
    if (made % 2 == 0 && made >= 4 && !(advance(pa, savedA) > 0 && advance(pb, savedB) > 0)) break;
  }
  // The walk stalled: settle on the better of the two states, or sample.
  if (CoincideEach(pa.p, pb.p)) {
    AddIntersection(pa.t, pb.t);
    return PairOutcome::kDone;
  }
  const double notLast = lastIsB ? advance(pa, savedA) : advance(pb, savedB);
  if (notLast <= 0) {
    pa = savedA;
    pb = savedB;
  } else {
    (lastIsB ? pb : pa) = lastIsB ? savedB : savedA;
  }
  if (CoincideEach(pa.p, pb.p)) {
    AddIntersection(pa.t, pb.t);
    return PairOutcome::kDone;
  }
  SamplingSearch(1);
  return PairOutcome::kDone;
}

namespace {

// One side of the opposite-bend stage; `left` walks from the left ends with
// x growing, otherwise from the right ends with x falling.
enum class SideEnd { kNextSide, kReturn, kRestart };

}  // namespace

PairOutcome PairIntersection::OppositeBends() {
  const int32_t rA = a.bend * a.xDirection, rB = b.bend * b.xDirection;
  for (const bool left : {true, false}) {
    // The end of each piece on this side.
    auto endOf = [left](const PairCurve& c) {
      if (left) return c.xDirection < 1 ? 1.0 : 0.0;
      return c.xDirection < 0 ? 0.0 : 1.0;
    };
    // Towards the other side: x grows on the left side, falls on the right.
    auto gained = [left](double now, double then) { return left ? now - then : then - now; };
    WalkPoint pa = PointAt(a, endOf(a)), pb = PointAt(b, endOf(b));
    if (Coincide(pa.p, pb.p)) {
      AddIntersection(pa.t, pb.t);
      continue;
    }
    // The piece whose end lies outside moves to the other's end level.
    const bool aMoves = left ? pa.p.x <= pb.p.x : pb.p.x <= pa.p.x;
    {
      PairCurve& mover = aMoves ? a : b;
      WalkPoint& moverPoint = aMoves ? pa : pb;
      const double x = aMoves ? pb.p.x : pa.p.x;
      const int32_t moved = MoveTo(*this, mover, moverPoint, LevelX(x), kUp, Pick::kFirst);
      if (moved == -1) {
        mover.bend = 0;
        return PairOutcome::kRestart;
      }
      if (moved == 0) {
        error = left ? (aMoves ? 312 : 311) : (aMoves ? 314 : 313);
        return PairOutcome::kDone;
      }
    }
    if (Coincide(pa.p, pb.p)) {
      AddIntersection(pa.t, pb.t);
      if (!left) return PairOutcome::kDone;
      continue;
    }
    bool lastIsB;
    const int32_t r = left ? rA : rB;
    if (left && r == 1 && pb.p.y < pa.p.y) {
      lastIsB = false;
    } else if (left && r == -1 && pa.p.y < pb.p.y) {
      lastIsB = true;
    } else if (!left && r == -1 && pb.p.y < pa.p.y) {
      lastIsB = true;
    } else if (!left && r == 1 && pa.p.y < pb.p.y) {
      lastIsB = false;
    } else {
      if (!left) return PairOutcome::kDone;
      continue;
    }
    // The crossing nearest this side's end of the moving piece.
    auto pickFor = [left](const PairCurve& c) {
      if (left) return c.xDirection < 1 ? Pick::kLast : Pick::kFirst;
      return c.xDirection < 0 ? Pick::kFirst : Pick::kLast;
    };
    WalkPoint savedA = pa, savedB = pb;
    bool settled = false;
    for (int32_t steps = 0;; ++steps) {
      if (steps % 2 == 0) {
        savedA = pa;
        savedB = pb;
      }
      if (Coincide(pa.p, pb.p)) {
        AddIntersection(pa.t, pb.t);
        settled = true;
        break;
      }
      const WalkPoint& last = lastIsB ? pb : pa;
      if (steps >= kWalkLimit || ZeroVector(last.d)) break;
      PairCurve& mover = lastIsB ? a : b;
      WalkPoint& moverPoint = lastIsB ? pa : pb;
      const int32_t result = MoveTo(*this, mover, moverPoint, last.p, UnitVector(last.d), pickFor(mover));
      if (result == -1) {
        mover.bend = 0;
        return PairOutcome::kRestart;
      }
      if (result == 0) return PairOutcome::kDone;
      lastIsB = !lastIsB;
      const int32_t made = steps + 1;
      if (made % 2 == 0 && made >= 4 && !(gained(pa.p.x, savedA.p.x) > 0 && gained(pb.p.x, savedB.p.x) > 0)) break;
    }
    if (settled) {
      if (!left) return PairOutcome::kDone;
      continue;
    }
    if (!CoincideEach(pa.p, pb.p)) {
      const double notLast = lastIsB ? gained(pa.p.x, savedA.p.x) : gained(pb.p.x, savedB.p.x);
      if (notLast <= 0) {
        pa = savedA;
        pb = savedB;
      } else {
        (lastIsB ? pb : pa) = lastIsB ? savedB : savedA;
      }
    }
    if (!CoincideEach(pa.p, pb.p)) {
      // The farthest of the four points towards the other side is the
      // reference; the other piece moves to its level.
      const double values[4] = {pa.p.x, savedA.p.x, pb.p.x, savedB.p.x};
      int32_t best = 0;
      for (int32_t i = 1; i < 4; ++i) {
        if (gained(values[i], values[best]) > 0) best = i;
      }
      const bool referenceIsA = best < 2;
      if (best == 1) pa = savedA;
      if (best == 3) pb = savedB;
      PairCurve& mover = referenceIsA ? b : a;
      WalkPoint& moverPoint = referenceIsA ? pb : pa;
      const double x = referenceIsA ? pa.p.x : pb.p.x;
      const int32_t moved = MoveTo(*this, mover, moverPoint, LevelX(x), kUp, Pick::kFirst);
      if (moved == -1) {
        mover.bend = 0;
        return PairOutcome::kRestart;
      }
      if (moved == 0 || !Coincide(pa.p, pb.p)) {
        SamplingSearch(2);
        return PairOutcome::kDone;
      }
    }
    AddIntersection(pa.t, pb.t);
    if (!left) return PairOutcome::kDone;
  }
  return PairOutcome::kDone;
}

namespace {

enum class SearchEnd { kFound, kReturn, kSample };

// The same-bend stage's state: both pieces oriented so that x grows and they
// turn the same way, each with its current interval.
struct SameBendWalk {
  PairIntersection& s;
  OrientedPiece A, B;

  // Moves an interval end to a crossing of a line: -1 on the line, 0 none.
  int32_t Move(OrientedPiece& p, bool start, Vec2 ref, Vec2 unit, Pick pick) {
    Vec2 polygon[4];
    s.SubPolygon(p, polygon);
    double c[4];
    s.DistanceCoefficients(polygon, ref, unit, c);
    const BernsteinRoots r = FindBernsteinRoots(c);
    if (r.count <= 0) return r.count;
    const double t = p.s + (p.e - p.s) * (pick == Pick::kFirst ? r.roots[0] : r.roots[r.count - 1]);
    (start ? p.s : p.e) = t;
    p.Refresh();
    return 1;
  }
  // A chord line through a point, vertical when the chord is a point.
  Vec2 ChordUnit(const OrientedPiece& p) const {
    const Vec2 chord = p.E - p.S;
    if (std::fabs(chord.x) <= s.tol && std::fabs(chord.y) <= s.tol) return kUp;
    return UnitVector(chord);
  }
  // A tangent line, horizontal when the derivative vanishes.
  Vec2 TangentUnit(Vec2 third) const {
    if (std::fabs(third.x) <= s.tol && std::fabs(third.y) <= s.tol) return kRight;
    return UnitVector(third);
  }

  // From the interval starts towards the ends: the first intersection. In
  // a piece split (`lenient`) a missing crossing does not end the call.
  SearchEnd LeftSearch(bool lenient) {
    const bool bFirst = B.S.y <= A.S.y;
    OrientedPiece& F = bFirst ? B : A;
    OrientedPiece& O = bFirst ? A : B;
    OrientedPiece* passed = nullptr;
    for (int32_t cycle = 0;; ++cycle) {
      if (cycle > kCycleLimit) return SearchEnd::kSample;
      if (s.CoincideEach(F.S, O.S)) break;
      const int32_t chord = Move(O, true, F.S, ChordUnit(F), Pick::kFirst);
      if (chord == 0 && !lenient) return SearchEnd::kReturn;
      if (O.S.x <= F.S.x) {
        passed = &O;
        break;
      }
      const int32_t tangent = Move(F, true, O.S, TangentUnit(O.Sd), Pick::kLast);
      if (tangent == 0 && !lenient) return SearchEnd::kReturn;
      if (tangent == -1 || tangent == 0) {
        F.s = F.e;
        F.Refresh();
      }
      if (F.S.x <= O.S.x) {
        passed = &F;
        break;
      }
    }
    if (!s.Coincide(A.S, B.S) && passed != nullptr) {
      OrientedPiece& other = passed == &A ? B : A;
      if (Move(*passed, true, LevelX(other.S.x), kUp, Pick::kLast) == 0) return SearchEnd::kSample;
      if (!s.Coincide(A.S, B.S)) return SearchEnd::kSample;
    }
    return SearchEnd::kFound;
  }

  // From the interval ends towards the starts: the last intersection.
  SearchEnd RightSearch() {
    const bool bFirst = B.E.y <= A.E.y;
    OrientedPiece& F = bFirst ? B : A;
    OrientedPiece& O = bFirst ? A : B;
    OrientedPiece* passed = nullptr;
    for (int32_t cycle = 0;; ++cycle) {
      if (cycle > kCycleLimit) return SearchEnd::kSample;
      if (s.CoincideEach(F.E, O.E)) break;
      Move(O, false, F.E, ChordUnit(F), Pick::kLast);
      if (O.E.x >= F.E.x) {
        passed = &O;
        break;
      }
      const int32_t tangent = Move(F, false, O.E, TangentUnit(O.Ed), Pick::kFirst);
      if (tangent != 1) {
        F.e = F.s;
        F.Refresh();
      }
      if (F.E.x >= O.E.x) {
        passed = &F;
        break;
      }
    }
    if (!s.Coincide(A.E, B.E) && passed != nullptr) {
      OrientedPiece& other = passed == &A ? B : A;
      if (Move(*passed, false, LevelX(other.E.x), kUp, Pick::kLast) == 0) return SearchEnd::kSample;
      if (!s.Coincide(A.E, B.E)) return SearchEnd::kSample;
    }
    return SearchEnd::kFound;
  }
};

double Size(const OrientedPiece& p, double tol) {
  const double size = std::max(std::fabs(p.E.x - p.S.x), std::fabs(p.E.y - p.S.y));
  return size <= 10 * tol ? 0 : size;
}

struct PairPiece {
  double sA, eA, sB, eB;
  enum State { kOpen, kSingle, kCoincident } state = kOpen;
};

double LargestDifference(Vec2 p, Vec2 q) { return std::max(std::fabs(p.x - q.x), std::fabs(p.y - q.y)); }

}  // namespace

PairOutcome PairIntersection::SameBends() {
  SameBendWalk walk{*this, {}, {}};
  OrientedPiece& A = walk.A;
  OrientedPiece& B = walk.B;
  A.curve = &a;
  B.curve = &b;
  A.orientation = {a.xDirection < 0, a.bend * a.xDirection < 0};
  B.orientation = {b.xDirection < 0, b.bend * b.xDirection < 0};
  A.Refresh();
  B.Refresh();
  auto record = [&](double sA, double sB) { AddIntersection(A.Original(sA), B.Original(sB)); };
  auto restart = [&](OrientedPiece& p) {
    (p.curve == &a ? a : b).bend = 0;
    return PairOutcome::kRestart;
  };

  // The common x range.
  if (A.S.x != B.S.x) {
    const bool aLeft = A.S.x < B.S.x;
    OrientedPiece& p = aLeft ? A : B;
    const int32_t moved = walk.Move(p, true, LevelX((aLeft ? B : A).S.x), kUp, Pick::kFirst);
    if (moved == -1) return restart(p);
    if (moved == 0) {
      error = aLeft ? 316 : 315;
      return PairOutcome::kDone;
    }
  }
  if (A.E.x != B.E.x) {
    const bool aRight = A.E.x > B.E.x;
    OrientedPiece& p = aRight ? A : B;
    const int32_t moved = walk.Move(p, false, LevelX((aRight ? B : A).E.x), kUp, Pick::kFirst);
    if (moved == -1) return restart(p);
    if (moved == 0) {
      error = aRight ? 318 : 317;
      return PairOutcome::kDone;
    }
  }

  // Pieces shrunk to points.
  const double sizeA = Size(A, tol), sizeB = Size(B, tol);
  if (sizeA == 0 && sizeB == 0) {
    if (std::fabs(A.S.y - B.S.y) <= tol) record(A.s, B.s);
    return PairOutcome::kDone;
  }
  if (sizeA == 0 || sizeB == 0) {
    OrientedPiece& point = sizeA == 0 ? A : B;
    OrientedPiece& curve = sizeA == 0 ? B : A;
    Vec2 polygon[4];
    SubPolygon(curve, polygon);
    double c[4];
    DistanceCoefficients(polygon, point.S, kRight, c);
    const BernsteinRoots r = FindBernsteinRoots(c);
    if (r.count == -1) return restart(curve);
    const double s0 = curve.s, e0 = curve.e;
    for (int32_t i = 0; i < r.count; ++i) {
      curve.s = s0 + (e0 - s0) * r.roots[i];
      curve.Refresh();
      if (Taxicab(A.S, B.S) <= 10 * tol) {
        record(A.s, B.s);
        return PairOutcome::kDone;
      }
    }
    return PairOutcome::kDone;
  }

  // The first and the last intersection.
  const SearchEnd left = walk.LeftSearch(false);
  if (left == SearchEnd::kReturn) return PairOutcome::kDone;
  if (left == SearchEnd::kSample) {
    SamplingSearch(0);
    return PairOutcome::kDone;
  }
  const double firstA = A.s, firstB = B.s;
  if (walk.RightSearch() == SearchEnd::kSample) {
    SamplingSearch(0);
    return PairOutcome::kDone;
  }
  PairPiece pieces[kMaxPieces + 1];
  int32_t held = 1;
  pieces[0] = {firstA, A.e, firstB, B.e};

  // Split open pieces at their middle until every piece is a point or a
  // common stretch.
  for (int32_t pass = 0;; ++pass) {
    const int32_t atStart = held;
    for (int32_t i = 0; i < atStart; ++i) {
      if (held > kMaxPieces || pass > kMaxPieces) {
        SamplingSearch(0);
        return PairOutcome::kDone;
      }
      PairPiece& piece = pieces[i];
      if (piece.state != PairPiece::kOpen) continue;
      A.s = piece.sA;
      A.e = piece.eA;
      B.s = piece.sB;
      B.e = piece.eB;
      A.Refresh();
      B.Refresh();
      if (LargestDifference(A.S, A.E) <= tol && LargestDifference(B.S, B.E) <= tol) {
        piece.state = PairPiece::kSingle;
        continue;
      }
      const double lengthA = A.e - A.s, lengthB = B.e - B.s;
      if (std::max(LargestDifference(lengthA * A.Sd, lengthB * B.Sd),
                   LargestDifference(lengthA * A.Ed, lengthB * B.Ed)) <= tol) {
        piece.state = PairPiece::kCoincident;
        continue;
      }
      // The middle: where each part crosses the perpendicular through the
      // mean of the end points.
      const Vec2 q = 0.25 * (A.S + A.E + B.S + B.E);
      const Vec2 across = UnitVector((A.E - A.S) + (B.E - B.S));
      double middle[2];
      for (int32_t k = 0; k < 2; ++k) {
        OrientedPiece& part = k == 0 ? A : B;
        Vec2 polygon[4];
        SubPolygon(part, polygon);
        double c[4];
        ProjectionCoefficients(polygon, q, across, c);
        const BernsteinRoots r = FindBernsteinRoots(c);
        if (r.count == 0) {
          SamplingSearch(0);
          return PairOutcome::kDone;
        }
        middle[k] = part.s + (part.e - part.s) * (r.count == -1 ? 0.5 : r.roots[0]);
      }
      // After the middle: the first intersection J.
      A.s = middle[0];
      A.e = piece.eA;
      B.s = middle[1];
      B.e = piece.eB;
      A.Refresh();
      B.Refresh();
      if (walk.LeftSearch(true) != SearchEnd::kFound) {
        SamplingSearch(0);
        return PairOutcome::kDone;
      }
      const PairPiece after{A.s, piece.eA, B.s, piece.eB};
      // Before the middle: the last intersection K.
      A.s = piece.sA;
      A.e = middle[0];
      B.s = piece.sB;
      B.e = middle[1];
      A.Refresh();
      B.Refresh();
      if (walk.RightSearch() != SearchEnd::kFound) {
        SamplingSearch(0);
        return PairOutcome::kDone;
      }
      piece.eA = A.e;
      piece.eB = B.e;
      pieces[held++] = after;
    }
    if (held > kMaxPieces) {
      SamplingSearch(0);
      return PairOutcome::kDone;
    }
    if (held == atStart) break;
  }
  for (int32_t i = 0; i < held; ++i) {
    const PairPiece& piece = pieces[i];
    if (piece.state == PairPiece::kCoincident) {
      record(piece.sA, piece.sB);
      record(piece.eA, piece.eB);
    } else {
      record(0.5 * (piece.sA + piece.eA), 0.5 * (piece.sB + piece.eB));
    }
  }
  return PairOutcome::kDone;
}

}  // namespace lm::knife

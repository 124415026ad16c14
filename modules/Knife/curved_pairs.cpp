// Pairs of two curved pieces. Every piece is monotone in x and y and turns
// one way, so two pieces meet in few places; each stage walks towards them
// with line-and-curve steps (a level, a chord or a tangent line of one piece
// crossed by the other), and hands a walk that stalls to the sampling search.
// This file chooses the stage and holds the opposite-slope and opposite-bend
// stages; the same-bend stage is in same_bend_pairs.cpp.
#include <algorithm>
#include <cmath>

#include "pair_state.h"

namespace lm::knife {
namespace {

// Tangent walks converge in a few steps on separated crossings; one that
// still creeps after this many goes to the sampling search.
constexpr int32_t kWalkLimit = 64;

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

}  // namespace lm::knife

// The same-bend stage of two curved pieces: both oriented so that x grows
// and they turn the same way, the first and the last intersection are found
// by chord-and-tangent searches from both ends, and the stretch between them
// is split at its middle until every part is a point or a common stretch.
#include <algorithm>
#include <cmath>

#include "pair_state.h"

namespace lm::knife {
namespace {

constexpr int32_t kCycleLimit = 20;
constexpr int32_t kMaxPieces = 4;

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
    return Settle(passed, true);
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
    return Settle(passed, false);
  }

  // After a search: the piece that passed the other moves back to the
  // other's x at the starts (or ends); they must meet there.
  SearchEnd Settle(OrientedPiece* passed, bool starts) {
    auto at = [starts](const OrientedPiece& p) { return starts ? p.S : p.E; };
    if (passed == nullptr || s.Coincide(at(A), at(B))) return SearchEnd::kFound;
    const OrientedPiece& other = passed == &A ? B : A;
    if (Move(*passed, starts, LevelX(at(other).x), kUp, Pick::kLast) == 0) return SearchEnd::kSample;
    return s.Coincide(at(A), at(B)) ? SearchEnd::kFound : SearchEnd::kSample;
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

// The slow and sure method for two curved pieces: both are clipped to the
// stretch in which they face each other along a common axis, and that
// stretch is walked in 100 steps, watching the sign of the gap between the
// pieces across the axis; every sign change and every stretch of contact is
// refined by a bounded bisection.
#include <algorithm>
#include <cmath>

#include "pair_state.h"

namespace lm::knife {
namespace {

constexpr int32_t kSamples = 100;
// Halving more often than this cannot narrow a bracket of doubles further.
constexpr int32_t kMaxSteps = 128;

struct Sample {
  Vec2 at;  // the sample's point on the axis line
  double tA = 0, tB = 0;
  int32_t sign = 0;
};

struct Sampler {
  PairIntersection& s;
  OrientedPiece A, B;
  Vec2 q, axis;

  double Projection(Vec2 p) const {
    const double v = Dot(p - q, axis);
    return std::fabs(v) <= s.tol ? 0 : v;
  }
  // Where the piece first crosses the perpendicular to the axis through
  // `at`, as a parameter of its interval; false when it does not. A piece
  // lying on the perpendicular (a stretch clipped to one point, say) meets
  // it at its start.
  bool Cross(const OrientedPiece& p, Vec2 at, double* t) const {
    Vec2 polygon[4];
    s.SubPolygon(p, polygon);
    double c[4];
    s.ProjectionCoefficients(polygon, at, axis, c);
    const BernsteinRoots r = FindBernsteinRoots(c);
    if (r.count == 0) return false;
    *t = r.count == -1 ? p.s : p.s + (p.e - p.s) * r.roots[0];
    return true;
  }
  // Clips the start (or end) of `p` at the perpendicular through `at`.
  bool Clip(OrientedPiece& p, Vec2 at, bool start) {
    double t;
    if (!Cross(p, at, &t)) return false;
    (start ? p.s : p.e) = t;
    p.Refresh();
    return true;
  }
  bool Evaluate(Vec2 at, Sample* out) {
    out->at = at;
    if (!Cross(A, at, &out->tA)) {
      s.error = 323;
      return false;
    }
    if (!Cross(B, at, &out->tB)) {
      s.error = 324;
      return false;
    }
    Vec2 third;
    const Vec2 pa = A.At(out->tA, &third), pb = B.At(out->tB, &third);
    double gap = (pa.y - pb.y) * axis.x - (pa.x - pb.x) * axis.y;
    if (std::fabs(gap) <= s.tol) gap = 0;
    out->sign = Sign(gap);
    return true;
  }
  void Record(const Sample& sample) { s.AddIntersection(A.Original(sample.tA), B.Original(sample.tB)); }
};

}  // namespace

void PairIntersection::SamplingSearch(int32_t entryFlag) {
  Sampler w{*this, {}, {}, {}, {}};
  w.A.curve = &a;
  w.B.curve = &b;
  w.A.orientation = {a.xDirection < 0, entryFlag == 0 && a.bend * a.xDirection < 0};
  w.B.orientation = {b.xDirection < 0, entryFlag == 0 && b.bend * b.xDirection < 0};
  w.A.Refresh();
  w.B.Refresh();
  OrientedPiece& A = w.A;
  OrientedPiece& B = w.B;

  const double chordA = VectorLength(A.E - A.S), chordB = VectorLength(B.E - B.S);
  if (chordA <= tol || chordB <= tol) return;
  w.axis = entryFlag == 0 ? UnitVector((1 / chordA) * (A.E - A.S) + (1 / chordB) * (B.E - B.S)) : Vec2{1, 0};
  w.q = 0.25 * (A.S + A.E + B.S + B.E);

  // Clip both pieces to the stretch where they face each other.
  Vec2 s0, s1;
  if (w.Projection(A.S) <= w.Projection(B.S)) {
    if (!w.Clip(A, B.S, true)) return void(error = 320);
    s0 = w.q + w.Projection(B.S) * w.axis;
  } else {
    if (!w.Clip(B, A.S, true)) return void(error = 319);
    s0 = w.q + w.Projection(A.S) * w.axis;
  }
  if (w.Projection(B.E) <= w.Projection(A.E)) {
    if (!w.Clip(A, B.E, false)) return void(error = 322);
    s1 = w.q + w.Projection(B.E) * w.axis;
  } else {
    if (!w.Clip(B, A.E, false)) return void(error = 321);
    s1 = w.q + w.Projection(A.E) * w.axis;
  }
  {
    const double lengthA = A.e - A.s, lengthB = B.e - B.s;
    const double difference = std::max({std::max(std::fabs(A.S.x - B.S.x), std::fabs(A.S.y - B.S.y)),
                                        std::max(std::fabs(A.E.x - B.E.x), std::fabs(A.E.y - B.E.y)),
                                        std::max(std::fabs((A.S + lengthA * A.Sd).x - (B.S + lengthB * B.Sd).x),
                                                 std::fabs((A.S + lengthA * A.Sd).y - (B.S + lengthB * B.Sd).y)),
                                        std::max(std::fabs((A.E - lengthA * A.Ed).x - (B.E - lengthB * B.Ed).x),
                                                 std::fabs((A.E - lengthA * A.Ed).y - (B.E - lengthB * B.Ed).y))});
    if (difference <= tol) {
      AddIntersection(A.Original(A.s), B.Original(B.s));
      AddIntersection(A.Original(A.e), B.Original(B.e));
      return;
    }
  }

  const double step = (std::fabs(s1.x - s0.x) + std::fabs(s1.y - s0.y)) / kSamples;
  int32_t steps = 1;
  if (step > tol) {
    const double depth = (std::log(step) - std::log(tol)) / std::log(2.0) + 1;
    steps = depth >= kMaxSteps ? kMaxSteps : std::max(1, int32_t(depth));
  }

  enum class State { kScanning, kContact } state = State::kScanning;
  Sample previous;
  for (int32_t k = 0; k <= kSamples; ++k) {
    Sample current;
    const Vec2 at = k == kSamples ? s1 : s0 + (double(k) / kSamples) * (s1 - s0);
    if (!w.Evaluate(at, &current)) return;
    if (k == 0) {
      previous = current;
      if (current.sign == 0) {
        w.Record(current);
        state = State::kContact;
      }
      continue;
    }
    if (state == State::kScanning) {
      if (current.sign == previous.sign) {
        previous = current;
        continue;
      }
      // A crossing (opposite signs) or an entry into contact (sign 0).
      const bool entry = current.sign == 0;
      Sample low = previous, high = current;
      previous = current;
      for (int32_t halvings = 1;; ++halvings) {
        Sample mid;
        if (!w.Evaluate(0.5 * (low.at + high.at), &mid)) return;
        if (!entry && (mid.sign == 0 || halvings > steps)) {
          w.Record(mid);
          break;
        }
        if (entry && halvings > steps) {
          w.Record(mid);
          state = State::kContact;
          if (k == kSamples) w.Record(current);
          break;
        }
        if (entry ? mid.sign == 0 : mid.sign != low.sign) {
          high = mid;
        } else {
          low = mid;
        }
      }
      continue;
    }
    // In contact.
    if (current.sign == 0) {
      previous = current;
      if (k == kSamples) w.Record(current);
      continue;
    }
    Sample low = previous, high = current;
    previous = current;
    for (int32_t halvings = 1;; ++halvings) {
      Sample mid;
      if (!w.Evaluate(0.5 * (low.at + high.at), &mid)) return;
      if (halvings > steps) {
        w.Record(mid);
        state = State::kScanning;
        break;
      }
      if (mid.sign == 0) {
        low = mid;
      } else {
        high = mid;
      }
    }
  }
}

}  // namespace lm::knife

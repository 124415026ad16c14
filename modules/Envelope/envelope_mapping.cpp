#include "envelope_mapping.h"

#include <array>
#include <cstdlib>

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kSlack = 255;
constexpr int16_t kStyleDistort = 3;

using Curve = std::array<FixedPoint, 4>;

Fixed Mul(Fixed a, Fixed b) { return Host().FixedMul(a, b); }
// a / b, or 0 when either is 0: a zero span does not divide.
Fixed SafeDiv(Fixed a, Fixed b) { return a == 0 || b == 0 ? 0 : Host().FixedDiv(a, b); }

FixedPoint EvaluateBezier(const Curve& p, Fixed t) {
  const Fixed s = kOne - t;
  const Fixed s2 = Mul(s, s), t2 = Mul(t, t);
  const Fixed w1 = Mul(t, s2), w2 = Mul(s, t2);
  const Fixed s3 = Mul(s2, s), t3 = Mul(t2, t);
  const auto coordinate = [&](Fixed c0, Fixed c1, Fixed c2, Fixed c3) {
    return Mul(c0, s3) + Mul(c1, 3 * w1) + Mul(c2, 3 * w2) + Mul(c3, t3);
  };
  return {coordinate(p[0].v, p[1].v, p[2].v, p[3].v), coordinate(p[0].h, p[1].h, p[2].h, p[3].h)};
}

// The mapping of one call: the request, the cell of the point being mapped
// and the edge points and corners taken from both outlines.
class Mesh {
 public:
  explicit Mesh(const EnvelopeMapRequest& request) : r_(request) {
    const int32_t c = r_.columns, rows = r_.rows;
    const int32_t firsts[4] = {1, c + 1, c + rows + 1, 2 * c + rows + 1};
    for (int i = 0; i < 4; ++i) {
      refCorner_[size_t(i)] = Ref(firsts[i], 0);
      envCorner_[size_t(i)] = Env(firsts[i], 0);
    }
  }

  void MapAll() {
    FixedPoint last{};
    for (int32_t k = 1; k <= r_.pointCount / 4; ++k) {
      FixedPoint* p = r_.points + 4 * (k - 1);
      if (k == 1)
        MapPoint(p[0]);
      else
        p[0] = last;
      for (int i = 1; i < 4; ++i) MapPoint(p[i]);
      last = p[3];
    }
  }

 private:
  // Point i (0..3) of segment s (from 1) of an outline.
  FixedPoint Ref(int32_t s, int i) const { return r_.reference[4 * (s - 1) + i]; }
  FixedPoint Env(int32_t s, int i) const { return r_.envelope[4 * (s - 1) + i]; }

  bool SpansH(const FixedPoint& p, int32_t s) const {
    const Fixed a = Ref(s, 0).h, b = Ref(s, 3).h;
    return std::min(a, b) - kSlack <= p.h && p.h <= std::max(a, b) + kSlack;
  }
  bool SpansV(const FixedPoint& p, int32_t s) const {
    const Fixed a = Ref(s, 0).v, b = Ref(s, 3).v;
    return std::min(a, b) - kSlack <= p.v && p.v <= std::max(a, b) + kSlack;
  }

  bool LocateCell(const FixedPoint& p) {
    const int32_t c = r_.columns, rows = r_.rows;
    top_ = 0;
    right_ = 0;
    for (int32_t i = 1; i <= c && top_ == 0; ++i) {
      if (SpansH(p, i)) {
        top_ = i;
        bottom_ = 2 * c + rows + 1 - i;
      }
    }
    for (int32_t j = c + 1; j <= c + rows && right_ == 0; ++j) {
      if (SpansV(p, j)) {
        right_ = j;
        left_ = 2 * (c + rows) - (j - c - 1);
      }
    }
    return top_ != 0 && right_ != 0;
  }

  Curve Copy(bool reference, int32_t s) const {
    Curve q{};
    for (int i = 0; i < 4; ++i) q[size_t(i)] = reference ? Ref(s, i) : Env(s, i);
    if (r_.style == kStyleDistort) {
      q[1] = {q[0].v + (q[3].v - q[0].v) / 3, q[0].h + (q[3].h - q[0].h) / 3};
      q[2] = {q[3].v + (q[0].v - q[3].v) / 3, q[3].h + (q[0].h - q[3].h) / 3};
    }
    return q;
  }

  void EvaluateEdgeByH(const FixedPoint& p, int32_t s, FixedPoint& ref, FixedPoint& env) const {
    if (!SpansH(p, s)) return;
    const FixedPoint p0 = Ref(s, 0), p3 = Ref(s, 3);
    // A column of zero width maps its points to its start.
    const Fixed t = p.h == p0.h || p3.h == p0.h ? 0 : Host().FixedDiv(p.h - p0.h, p3.h - p0.h);
    ref = EvaluateBezier(Copy(true, s), t);
    env = EvaluateBezier(Copy(false, s), t);
  }

  // The point at fraction `f` of the way from envTop to envBottom.
  FixedPoint Between(Fixed f) const {
    return {envTop_.v + Mul(f, envBottom_.v - envTop_.v), envTop_.h + Mul(f, envBottom_.h - envTop_.h)};
  }
  Fixed Fraction(Fixed v) const { return SafeDiv(refTop_.v - v, refTop_.v - refBottom_.v); }

  FixedPoint SideCorrection(int i, Fixed d, Fixed f) const {
    const int32_t rIndex = 4 * (right_ - 1) + i, mIndex = 4 * (left_ - 1) + 3 - i;
    const FixedPoint& tl = refCorner_[0];
    const FixedPoint& bl = refCorner_[3];
    const FixedPoint &eTL = envCorner_[0], &eTR = envCorner_[1], &eBR = envCorner_[2], &eBL = envCorner_[3];
    const Fixed g = SafeDiv(r_.reference[mIndex].v - tl.v, bl.v - tl.v);
    const FixedPoint la{eTL.v + Mul(g, eBL.v - eTL.v), eTL.h + Mul(g, eBL.h - eTL.h)};
    const Fixed g2 = SafeDiv(r_.reference[rIndex].v - tl.v, bl.v - tl.v);
    const FixedPoint ra{eTR.v + Mul(g2, eBR.v - eTR.v), eTR.h + Mul(g2, eBR.h - eTR.h)};
    const FixedPoint& er = r_.envelope[rIndex];
    const FixedPoint& em = r_.envelope[mIndex];
    return {Mul(d, er.v - ra.v) + Mul(f, em.v - la.v), Mul(d, er.h - ra.h) + Mul(f, em.h - la.h)};
  }

  void MapInterior(FixedPoint& p) const {
    if (r_.rows == 1) {
      const Fixed f = Fraction(p.v);
      p = Between(f);
      return;
    }
    const int32_t c = r_.columns;
    Curve q{};
    for (int k = 0; k < 4; ++k)
      q[size_t(k)] = {Ref(right_, k).v, right_ == c + 1 || right_ == c + r_.rows ? refTop_.h : p.h};
    if (right_ == c + 1) q[0] = refTop_;
    if (right_ == c + r_.rows) q[3] = refBottom_;
    Curve w{};
    for (int k = 0; k < 4; ++k) w[size_t(k)] = Between(Fraction(q[size_t(k)].v));
    w[1] = {w[0].v + (w[3].v - w[0].v) / 3, w[0].h + (w[3].h - w[0].h) / 3};
    w[2] = {w[3].v + (w[0].v - w[3].v) / 3, w[3].h + (w[0].h - w[3].h) / 3};
    const Fixed leftH = Ref(left_, 0).h, rightH = Ref(right_, 0).h;
    const Fixed d = SafeDiv(q[0].h - leftH, rightH - leftH);
    const Fixed f = SafeDiv(q[0].h - rightH, leftH - rightH);
    for (int i = 0; i < 4; ++i) {
      const FixedPoint correction = SideCorrection(i, d, f);
      w[size_t(i)].v += correction.v;
      w[size_t(i)].h += correction.h;
    }
    // A row of zero height maps its points to its start.
    const Fixed t = SafeDiv(p.v - q[0].v, q[3].v - q[0].v);
    p = EvaluateBezier(w, t);
  }

  void MapPoint(FixedPoint& p) {
    if (!LocateCell(p)) return;
    EvaluateEdgeByH(p, top_, refTop_, envTop_);
    EvaluateEdgeByH(p, bottom_, refBottom_, envBottom_);
    MapInterior(p);
  }

  const EnvelopeMapRequest& r_;
  int32_t top_ = 0, bottom_ = 0, right_ = 0, left_ = 0;
  FixedPoint refTop_{}, refBottom_{}, envTop_{}, envBottom_{};
  std::array<FixedPoint, 4> refCorner_{}, envCorner_{};  // top-left, top-right, bottom-right, bottom-left
};

}  // namespace

void MapPointsThroughEnvelope(const EnvelopeMapRequest* request) {
  if (request == nullptr || request->points == nullptr || request->envelope == nullptr ||
      request->reference == nullptr || request->rows < 1 || request->columns < 1) {
    return;
  }
  // Both outlines must hold every segment the grid names.
  const int64_t needed = 8 * int64_t(request->rows + request->columns);
  if (request->envelopeCount < needed || request->referenceCount < needed) return;
  Mesh(*request).MapAll();
}

int32_t DistortPointClass(int32_t point) {
  switch (point) {
    case 5:
    case 13:
    case 21:
    case 29: return 2;
    case 9:
    case 17:
    case 25:
    case 32: return 1;
    default: return 0;
  }
}

}  // namespace lm::envelope

#include "distort_handles.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "envelope_mapping.h"
#include "sdk/envelope_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr int16_t kKindFirstControl = 2;
constexpr int16_t kKindSecondControl = 4;
constexpr int16_t kKindJoint = 6;
constexpr int16_t kAxisVertical = 1;
constexpr int16_t kAxisHorizontal = 2;

// A drag's live outline, its start outline and its dragged point, fixed by
// its first step for the steps that follow.
struct DragState {
  FixedPoint* live = nullptr;
  const FixedPoint* start = nullptr;
  int16_t point = 0;
};
DragState gDrag;

// Outlines are numbered from 1.
class Outline {
 public:
  Outline(const FixedPoint* start, FixedPoint* live, FixedPoint d) : p_(start), s_(live), d_(d) {}

  // S[x] = P[x] + f D.
  void Move(int32_t x, double f) {
    const Fixed factor = Host().DoubleToFixed(f);
    s_[x - 1] = {p_[x - 1].v + Host().FixedMul(d_.v, factor), p_[x - 1].h + Host().FixedMul(d_.h, factor)};
  }
  // S[x] = P[x] + D.
  void MoveWhole(int32_t x) { s_[x - 1] = {p_[x - 1].v + d_.v, p_[x - 1].h + d_.h}; }
  void Keep(int32_t x) { s_[x - 1] = p_[x - 1]; }
  // The block's controls at the thirds of its chord, from the live ends.
  void Straighten(int32_t k) {
    const FixedPoint a = s_[k - 1], b = s_[k + 2];
    s_[k] = {a.v + (b.v - a.v) / 3, a.h + (b.h - a.h) / 3};
    s_[k + 1] = {b.v + (a.v - b.v) / 3, b.h + (a.h - b.h) / 3};
  }
  void StraightenSide(int16_t side) { Straighten(4 * side - 3); }
  // S[x] = P[x] + 3/4 D, truncated to whole quarter points: three quarters
  // of a drag under a third of a point move nothing.
  void MoveThreeQuarters(int32_t x) {
    auto quarter = [](Fixed d) { return Fixed(int64_t(d) * 3 / 65536 * 16384); };
    s_[x - 1] = {p_[x - 1].v + quarter(d_.v), p_[x - 1].h + quarter(d_.h)};
  }
  // The number of the live point at `address`, 0 when it is none of them.
  int32_t NumberOf(const FixedPoint* address) const {
    for (int32_t n = 1; n <= kDistortOutlinePoints; ++n) {
      if (s_ + (n - 1) == address) return n;
    }
    return 0;
  }

 private:
  const FixedPoint* p_;
  FixedPoint* s_;
  FixedPoint d_;
};

struct Rule {
  int32_t offset;  // from k
  double f;        // -1: copied from the start outline
};
constexpr double kCopy = -1.0;

void ApplyRules(Outline& o, int32_t k, std::initializer_list<Rule> rules) {
  for (const Rule& rule : rules) {
    if (rule.f == kCopy)
      o.Keep(k + rule.offset);
    else if (rule.f == 1.0)
      o.MoveWhole(k + rule.offset);
    else
      o.Move(k + rule.offset, rule.f);
  }
}

bool IsTopOrBottomSide(int32_t k) {
  const int32_t side = (k + 3) / 4;
  return side == 1 || side == 2 || side == 5 || side == 6;
}

// A control handle of the block k..k+3 that a corner drag moves.
void ControlHandleRules(int32_t style, int16_t kind, int32_t k, bool along, Outline& o) {
  const bool first = kind == kKindFirstControl;
  if (style == kEnvelopeStraightLine) {
    o.Move(first ? k + 3 : k, 0.5);
    o.Straighten(k);
  } else if (along) {
    if (first)
      ApplyRules(o, k, {{3, 0.5}, {2, 0.3333}, {1, 0.1667}});
    else
      ApplyRules(o, k, {{0, 0.5}, {1, 0.3333}, {2, 0.1667}});
  } else if (style == kEnvelopeSingleCusp) {
    if (first)
      ApplyRules(o, k, {{3, 0.25}, {2, 0.1}, {1, kCopy}});
    else
      ApplyRules(o, k, {{0, 0.25}, {1, 0.1}, {2, kCopy}});
  } else if (first) {
    ApplyRules(o, k, {{0, kCopy}, {1, kCopy}, {2, kCopy}, {3, 0.5}});
  } else {
    ApplyRules(o, k, {{0, 0.5}, {1, kCopy}, {2, kCopy}, {3, kCopy}});
  }
}

// The corner itself: the block that ends at it and the one that starts there.
void JointRules(int32_t style, int32_t n, int32_t k, bool along, Outline& o) {
  const bool before = n == kDistortOutlinePoints ? k + 3 == kDistortOutlinePoints : k + 3 == n - 1;
  const bool after = n == kDistortOutlinePoints ? k == 1 : k == n;
  if (!before && !after) return;
  if (style == kEnvelopeStraightLine) {
    if (before)
      ApplyRules(o, k, {{0, 0.5}, {3, 1.0}});
    else
      ApplyRules(o, k, {{0, 1.0}, {3, 0.5}});
    o.Straighten(k);
    return;
  }
  if (along) {
    if (before)
      ApplyRules(o, k, {{0, 0.5}, {1, 0.6667}, {2, 0.8333}, {3, 1.0}});
    else
      ApplyRules(o, k, {{0, 1.0}, {1, 0.8333}, {2, 0.6667}, {3, 0.5}});
  } else if (style == kEnvelopeSingleCusp) {
    if (before)
      ApplyRules(o, k, {{0, 0.25}, {1, 0.4125}, {2, 0.67}, {3, 1.0}});
    else
      ApplyRules(o, k, {{0, 1.0}, {1, 0.67}, {2, 0.4125}, {3, 0.25}});
  } else if (before) {
    ApplyRules(o, k, {{0, 0.5}, {1, 1.0}, {2, 1.0}, {3, 1.0}});
  } else {
    ApplyRules(o, k, {{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 0.5}});
  }
}

void AdjustCornerSides(int32_t style, int16_t kind, int32_t n, FixedPoint d, int32_t k, int16_t axis,
                       const FixedPoint* start, FixedPoint* live) {
  if (axis == kAxisVertical) d.h = 0;
  if (axis == kAxisHorizontal) d.v = 0;
  // Only the first point of a side begins a block.
  if (k % 4 != 1 || k + 3 > kDistortOutlinePoints) return;
  const bool along = IsTopOrBottomSide(k) ? axis == kAxisHorizontal : axis == kAxisVertical;
  Outline o(start, live, d);
  if (kind == kKindFirstControl || kind == kKindSecondControl)
    ControlHandleRules(style, kind, k, along, o);
  else if (kind == kKindJoint)
    JointRules(style, n, k, along, o);
}

void AdjustDistortOutline(int32_t style, int16_t n, const DistortHandle& handle, const FixedPoint& now, int16_t axis,
                          const FixedPoint* start, FixedPoint* live) {
  const FixedPoint d{now.v - start[n - 1].v, now.h - start[n - 1].h};
  const int32_t pointClass = DistortPointClass(n);
  Outline o(start, live, d);
  const bool control = handle.kind == kKindFirstControl || handle.kind == kKindSecondControl;
  if (pointClass == 2 && control && (style == kEnvelopeStraightLine || style == kEnvelopeSingleCusp)) {
    int16_t s1 = 0, s2 = 0;
    JointSides(n, s1, s2);
    if (style == kEnvelopeStraightLine) {
      o.StraightenSide(s1);
      o.StraightenSide(s2);
    } else {
      o.MoveThreeQuarters(handle.kind == kKindFirstControl ? 4 * s1 - 2 : 4 * s2 - 1);
    }
    return;
  }
  const bool cornerStyle =
      style == kEnvelopeStraightLine || style == kEnvelopeSingleCusp || style == kEnvelopeDoubleCusp;
  if (pointClass != 1 || !cornerStyle) return;
  const int32_t k = o.NumberOf(handle.point);
  if (k != 0) AdjustCornerSides(style, handle.kind, n, d, k, axis, start, live);
}

}  // namespace

int16_t DragAxis(int16_t n, const FixedPoint& start, const FixedPoint& now) {
  if ((n >= 3 && n <= 6) || (n >= 19 && n <= 22)) return kAxisVertical;
  if ((n >= 11 && n <= 14) || (n >= 27 && n <= 30)) return kAxisHorizontal;
  const bool nearCorner =
      n == 1 || n == 2 || (n >= 7 && n <= 10) || (n >= 15 && n <= 18) || (n >= 23 && n <= 26) || n == 31 || n == 32;
  if (!nearCorner) return 0;
  const double a = std::fabs(Host().FixedToDouble(Host().FixedAtan2(start.h - now.h, start.v - now.v)));
  return a > 0.785 && a < 2.355 ? kAxisVertical : kAxisHorizontal;
}

void JointSides(int16_t n, int16_t& first, int16_t& second) {
  constexpr std::pair<int16_t, int16_t> kJoints[] = {{5, 1},  {9, 2},  {13, 3}, {17, 4},
                                                     {21, 5}, {25, 6}, {29, 7}, {32, 8}};
  for (const auto& [joint, side] : kJoints) {
    if (joint != n) continue;
    first = side;
    second = int16_t(side % 8 + 1);
  }
}

uint8_t MoveDistortHandle(int32_t style, const DistortHandle& handle, const FixedPoint& newPoint, int16_t pointNumber,
                          const FixedPoint* startOutline) {
  if (handle.outline != nullptr) gDrag = {handle.outline, startOutline, pointNumber};
  const int16_t n = gDrag.point;
  if (gDrag.live == nullptr || gDrag.start == nullptr || n < 1 || n > kDistortOutlinePoints) return 1;
  const int16_t axis = DragAxis(n, gDrag.start[n - 1], newPoint);
  AdjustDistortOutline(style, n, handle, newPoint, axis, gDrag.start, gDrag.live);
  return 1;
}

}  // namespace lm::envelope

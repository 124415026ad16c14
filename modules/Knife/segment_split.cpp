// Monotone pieces, subdivision, split lists and the pass over every pair of
// pieces. The pair pass only visits pairs whose boxes come within the widest
// coincidence tolerance of each other: the others can neither share an end
// point nor pass the intersection's own box test, so skipping them changes
// nothing but the time.
#include "segment_split.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "pair_intersect.h"

namespace lm::knife {
namespace {

constexpr double kMergeGap = 1e-12;

IntervalSigns OneInterval(int32_t value) {
  IntervalSigns out;
  out.count = 1;
  out.bounds[0] = 0;
  out.bounds[1] = 1;
  out.values[0] = value;
  return out;
}

// Intervals [0, r1], [r1, r2], ... from the boundaries strictly inside (0, 1).
IntervalSigns Intervals(std::initializer_list<double> inner, std::initializer_list<int32_t> values) {
  IntervalSigns out;
  out.bounds[0] = 0;
  int32_t i = 1;
  for (double b : inner) out.bounds[i++] = b;
  out.bounds[i] = 1;
  out.count = i;
  int32_t k = 0;
  for (int32_t v : values) out.values[k++] = v;
  return out;
}

IntervalSigns Negated(IntervalSigns s) {
  for (int32_t i = 0; i < s.count; ++i) s.values[i] = -s.values[i];
  return s;
}

// The two-root rules for a derivative that is positive outside [lo, hi].
IntervalSigns TwoRootIntervals(double lo, double hi) {
  IntervalSigns out = OneInterval(1);
  if (hi <= 0 || lo >= 1) out = OneInterval(1);
  if (lo <= 0 && 0 <= hi && hi <= 1) out = Intervals({hi}, {-1, 1});
  if (lo <= 0 && hi >= 1) out = OneInterval(-1);
  if (lo >= 0 && hi <= 1) out = Intervals({lo, hi}, {1, -1, 1});
  if (0 <= lo && lo <= 1 && 1 <= hi) out = Intervals({lo}, {1, -1});
  return out;
}

}  // namespace

IntervalSigns CoordinateExtrema(const double c[4]) {
  double a = c[1] - c[0];
  const double b = c[2] - c[1];
  double m = a - b;
  double q = (c[3] - c[2]) + m - b;
  const double tol = 1e-14 * std::max({std::fabs(a), std::fabs(m), std::fabs(q)});
  for (double* v : {&a, &m, &q}) {
    if (std::fabs(*v) <= tol) *v = 0;
  }
  // The derivative is proportional to a - 2m t + q t^2.
  if (q == 0 && m == 0) return OneInterval(Sign(a));
  if (q == 0) {
    double r;
    if (std::fabs(2 * m) < std::fabs(a)) {
      r = ((a >= 0 && m >= 0) || (a <= 0 && m <= 0)) ? 2 : -2;
    } else {
      r = a / (2 * m);
    }
    IntervalSigns out;
    if (r > 0 && r < 1) {
      out = Intervals({r}, {1, -1});
    } else if (r >= 1) {
      out = OneInterval(1);
    } else {
      out = OneInterval(-1);
    }
    return m >= 0 ? out : Negated(out);
  }
  double disc = m * m - a * q;
  if (std::fabs(disc) <= tol) disc = 0;
  if (disc <= 0) return OneInterval(q > 0 ? 1 : -1);
  const double s = std::sqrt(disc);
  // Both roots without cancellation.
  const double r1 = m <= 0 ? (m - s) / q : a / (m + s);
  const double r2 = m >= 0 ? (m + s) / q : a / (m - s);
  return q > 0 ? TwoRootIntervals(r1, r2) : Negated(TwoRootIntervals(r2, r1));
}

IntervalSigns BendSigns(const double x[4], const double y[4]) {
  const double a1 = 3 * (x[1] - x[0]);
  const double a2 = 3 * ((x[2] - x[1]) - (x[1] - x[0]));
  const double a3 = (x[3] - x[2]) - (x[2] - x[1]) - ((x[2] - x[1]) - (x[1] - x[0]));
  const double b1 = 3 * (y[1] - y[0]);
  const double b2 = 3 * ((y[2] - y[1]) - (y[1] - y[0]));
  const double b3 = (y[3] - y[2]) - (y[2] - y[1]) - ((y[2] - y[1]) - (y[1] - y[0]));
  double c[4];
  c[0] = b2 * a1 - b1 * a2;
  c[1] = (b3 * a1 - b1 * a3) + c[0];
  c[3] = (3 * a3 + 2 * a2 + a1) * (3 * b3 + b2) - (3 * a3 + a2) * (3 * b3 + 2 * b2 + b1);
  c[2] = c[3] - ((2 * a2 + a1) * b3 - (2 * b2 + b1) * a3);
  double scale = 0;
  for (int32_t i = 0; i < 4; ++i) scale = std::max({scale, std::fabs(x[i]), std::fabs(y[i])});
  for (double& v : c) {
    if (std::fabs(v) <= 1e-13 * scale) v = 0;
  }
  const BernsteinRoots roots = FindBernsteinRoots(c);
  if (roots.count == -1) return OneInterval(0);
  IntervalSigns out;
  out.count = roots.count + 1;
  out.bounds[0] = 0;
  for (int32_t i = 0; i < roots.count; ++i) out.bounds[i + 1] = roots.roots[i];
  out.bounds[out.count] = 1;
  for (int32_t i = 0; i <= roots.count; ++i) out.values[i] = roots.signs[i];
  return out;
}

MonotoneSplit SplitSegmentMonotone(const double x[4], const double y[4]) {
  MonotoneSplit out;
  double scale = 0;
  for (int32_t i = 0; i < 4; ++i) scale = std::max({scale, std::fabs(x[i]), std::fabs(y[i])});
  const double limit = 1e-13 * scale;
  if (std::fabs(x[0] - x[1]) <= limit && std::fabs(x[2] - x[3]) <= limit && std::fabs(y[0] - y[1]) <= limit &&
      std::fabs(y[2] - y[3]) <= limit) {
    out.n = 1;
    out.t[0] = 0;
    out.t[1] = 1;
    out.xDirection[0] = x[0] < x[3] ? 1 : (x[0] > x[3] ? -1 : 0);
    out.yDirection[0] = y[0] < y[3] ? 1 : (y[0] > y[3] ? -1 : 0);
    out.bend[0] = 0;
    return out;
  }
  const IntervalSigns lists[3] = {CoordinateExtrema(x), CoordinateExtrema(y), BendSigns(x, y)};
  int32_t next[3] = {1, 1, 1};
  double current = 0;
  out.t[0] = 0;
  int32_t n = 0;
  for (;;) {
    bool exhausted = false;
    for (int32_t l = 0; l < 3 && !exhausted; ++l) {
      while (next[l] <= lists[l].count && std::fabs(lists[l].bounds[next[l]] - current) <= kMergeGap) ++next[l];
      exhausted = next[l] > lists[l].count;
    }
    if (exhausted || n == 10) break;
    out.xDirection[n] = lists[0].values[next[0] - 1];
    out.yDirection[n] = lists[1].values[next[1] - 1];
    out.bend[n] = lists[2].values[next[2] - 1];
    current = std::min({lists[0].bounds[next[0]], lists[1].bounds[next[1]], lists[2].bounds[next[2]]});
    for (int32_t l = 0; l < 3; ++l) {
      if (lists[l].bounds[next[l]] == current) ++next[l];
    }
    out.t[++n] = current;
  }
  out.n = n;
  if (n > 0) out.t[n] = 1;
  return out;
}

void EvaluateSegment(const CombineSegment& segment, double t, Vec2* point, Vec2* derivative) {
  EvaluateBezier(segment.curve, t, point, derivative);
}

void SubdivideSegment(std::vector<CombineSegment>& table, int32_t index, const MonotoneSplit& split) {
  const int32_t n = split.n;
  if (n == 1) {
    CombineSegment& piece = table[size_t(index)];
    piece.xDirection = split.xDirection[0];
    piece.yDirection = split.yDirection[0];
    piece.bend = split.bend[0];
    return;
  }
  const CombineSegment source = table[size_t(index)];
  table.insert(table.begin() + index + 1, size_t(n - 1), CombineSegment{});
  for (int32_t k = 0; k < n; ++k) {
    Vec2 p0, d0, p1, d1;
    EvaluateSegment(source, split.t[k], &p0, &d0);
    EvaluateSegment(source, split.t[k + 1], &p1, &d1);
    const double h = (split.t[k + 1] - split.t[k]) / 3;
    CombineSegment& piece = table[size_t(index + k)];
    piece.curve.p[0] = k == 0 ? source.curve.p[0] : p0;
    piece.curve.p[1] = split.bend[k] == 0 ? p0 : p0 + h * d0;
    piece.curve.p[2] = split.bend[k] == 0 ? p1 : p1 - h * d1;
    piece.curve.p[3] = p1;
    piece.xDirection = split.xDirection[k];
    piece.yDirection = split.yDirection[k];
    piece.bend = split.bend[k];
    piece.pathNumber = source.pathNumber;
    piece.openMark = source.openMark;
  }
}

void AddSplit(std::vector<std::vector<SplitEntry>>& splits, int32_t piece, double t, int32_t other, double u) {
  auto& list = splits[size_t(piece)];
  const auto at = std::upper_bound(list.begin(), list.end(), t,
                                   [](double value, const SplitEntry& entry) { return value < entry.t; });
  list.insert(at, SplitEntry{t, u, other});
}

void CompleteSplits(std::vector<std::vector<SplitEntry>>& splits) {
  for (size_t i = 0; i < splits.size(); ++i) {
    auto& list = splits[i];
    const int32_t self = int32_t(i);
    if (list.empty() || list.front().t > 0) list.insert(list.begin(), SplitEntry{0, 0, self});
    if (list.back().t < 1) list.push_back(SplitEntry{1, 1, self});
  }
}

namespace {

PairSegment PairInput(const CombineSegment& s) {
  PairSegment p;
  for (int32_t k = 0; k < 4; ++k) {
    p.x[k] = s.curve.p[k].x;
    p.y[k] = s.curve.p[k].y;
  }
  p.xDirection = s.xDirection;
  p.yDirection = s.yDirection;
  p.bend = s.bend;
  return p;
}

struct PieceBox {
  double left, right, bottom, top;
};

// The pairs i < j whose end-point boxes come within `slack` of each other,
// sorted by i, then j: the pieces are binned into a grid of cells about as
// large as a piece, and only pieces sharing a cell are compared. Pieces that
// span very many cells are compared with every piece instead.
std::vector<std::pair<int32_t, int32_t>> CandidatePairs(const std::vector<CombineSegment>& pieces, double slack) {
  const size_t n = pieces.size();
  std::vector<PieceBox> boxes(n);
  double left = std::numeric_limits<double>::infinity(), right = -left, bottom = left, top = -left, sizes = 0;
  for (size_t i = 0; i < n; ++i) {
    const Bezier& c = pieces[i].curve;
    PieceBox& b = boxes[i];
    b = {std::min(c.p[0].x, c.p[3].x) - slack, std::max(c.p[0].x, c.p[3].x) + slack,
         std::min(c.p[0].y, c.p[3].y) - slack, std::max(c.p[0].y, c.p[3].y) + slack};
    left = std::min(left, b.left);
    right = std::max(right, b.right);
    bottom = std::min(bottom, b.bottom);
    top = std::max(top, b.top);
    sizes += std::max(b.right - b.left, b.top - b.bottom);
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  auto meet = [&](size_t i, size_t j) {
    const PieceBox &a = boxes[i], &b = boxes[j];
    return !(b.left > a.right || a.left > b.right || b.bottom > a.top || a.bottom > b.top);
  };
  if (n < 2) return pairs;
  const double width = right - left, height = top - bottom;
  constexpr double kMaxCellsPerAxis = 1 << 20;
  const double cell =
      std::max({std::sqrt(width * height / double(n)), sizes / double(n), std::max(width, height) / kMaxCellsPerAxis});
  constexpr int64_t kMaxCellsPerPiece = 256;
  std::unordered_map<int64_t, std::vector<int32_t>> grid;
  std::vector<int32_t> large;
  if (!(cell > 0) || !std::isfinite(cell)) {
    for (size_t i = 0; i < n; ++i) large.push_back(int32_t(i));
  } else {
    for (size_t i = 0; i < n; ++i) {
      const PieceBox& b = boxes[i];
      const int64_t x0 = int64_t((b.left - left) / cell), x1 = int64_t((b.right - left) / cell);
      const int64_t y0 = int64_t((b.bottom - bottom) / cell), y1 = int64_t((b.top - bottom) / cell);
      if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerPiece) {
        large.push_back(int32_t(i));
        continue;
      }
      for (int64_t x = x0; x <= x1; ++x) {
        for (int64_t y = y0; y <= y1; ++y) grid[x * (int64_t(1) << 21) + y].push_back(int32_t(i));
      }
    }
  }
  for (const auto& [key, members] : grid) {
    for (size_t k = 0; k < members.size(); ++k) {
      for (size_t l = k + 1; l < members.size(); ++l) {
        if (meet(size_t(members[k]), size_t(members[l]))) pairs.emplace_back(members[k], members[l]);
      }
    }
  }
  for (int32_t big : large) {
    for (size_t j = 0; j < n; ++j) {
      if (j != size_t(big) && meet(size_t(big), j)) {
        pairs.emplace_back(std::min(big, int32_t(j)), std::max(big, int32_t(j)));
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

}  // namespace

void SplitAtIntersections(Engine& engine) {
  std::vector<CombineSegment>& table = engine.segments;
  for (size_t i = 0; i < table.size();) {
    double x[4], y[4];
    for (int32_t k = 0; k < 4; ++k) {
      x[k] = table[i].curve.p[k].x;
      y[k] = table[i].curve.p[k].y;
    }
    const MonotoneSplit split = SplitSegmentMonotone(x, y);
    if (split.n < 1 || split.n > 8) {
      engine.SetError(kErrorTooManyPieces);
      return;
    }
    SubdivideSegment(table, int32_t(i), split);
    i += size_t(split.n);
  }
  engine.splits.assign(table.size(), {});

  double scale = 0;
  for (const CombineSegment& s : table) {
    for (const Vec2& p : s.curve.p) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
  }
  // Twice the widest coincidence tolerance of any pair.
  const double slack = 2e-13 * scale;
  double tA[kPairCapacity], tB[kPairCapacity];
  for (const auto& [i, j] : CandidatePairs(table, slack)) {
    int32_t count = 0;
    const int32_t error =
        IntersectSegmentPair(PairInput(table[size_t(i)]), PairInput(table[size_t(j)]), kPairCapacity, &count, tA, tB);
    if (count >= kPairCapacity || count < 0) {
      engine.SetError(kErrorTooManyCrossings);
      return;
    }
    for (int32_t k = 0; k < count; ++k) {
      if (!(tA[k] >= 0 && tA[k] <= 1)) {
        engine.SetError(kErrorParameterOnFirst);
        return;
      }
      if (!(tB[k] >= 0 && tB[k] <= 1)) {
        engine.SetError(kErrorParameterOnSecond);
        return;
      }
      AddSplit(engine.splits, i, tA[k], j, tB[k]);
      AddSplit(engine.splits, j, tB[k], i, tA[k]);
    }
    if (error != 0) {
      engine.SetError(error);
      return;
    }
  }
  CompleteSplits(engine.splits);
}

}  // namespace lm::knife

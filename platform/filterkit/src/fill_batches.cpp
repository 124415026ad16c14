// The plan of joined pattern fills. Everything painted is kept, by item, in
// a coarse grid over the page as the box it can touch; a pattern fill may
// move back to an earlier fill of its kind when no box entered since that
// fill meets its own. Texts and clips, whose reach the scene does not hold,
// end every batch open before them, and so does a box too large for the grid.
#include "fill_batches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace filterkit::detail {
namespace {

// Room kept clear around a moved fill, so that no pixel of a rendering is
// shared by the fill and what it moved past.
constexpr double kClearance = 1;
// cairo's miter limit, which the writer leaves as it is.
constexpr double kMiterLimit = 10;
constexpr int kGridSide = 32;
// A box over more of the grid than this ends the open batches instead.
constexpr int kLargestCellCount = kGridSide * kGridSide / 8;

struct Box {
  double left, top, right, bottom;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  Box Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

Box PointsBox(const std::vector<PathOp>& ops) {
  Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const PathOp& op : ops) {
    const int points = op.kind == PathOp::kCurve ? 3 : op.kind == PathOp::kClose ? 0 : 1;
    for (int k = 0; k < points; ++k) {
      box.left = std::min(box.left, op.x[k]), box.right = std::max(box.right, op.x[k]);
      box.top = std::min(box.top, op.y[k]), box.bottom = std::max(box.bottom, op.y[k]);
    }
  }
  return box;
}

struct Direction {
  double x = 0, y = 0;
  bool Valid() const { return x != 0 || y != 0; }
};

// The miter's length over half the line width at a join of `in` and `out`,
// or 1 where the join is bevelled for passing the limit; the limit itself
// when a direction is unknown.
double JoinReach(const Direction& in, const Direction& out) {
  if (!in.Valid() || !out.Valid()) return kMiterLimit;
  const double cosine = -(in.x * out.x + in.y * out.y) / (std::hypot(in.x, in.y) * std::hypot(out.x, out.y));
  const double half = std::sqrt(std::max(0.0, (1 - cosine) / 2));  // sine of half the angle between them
  const double miter = half > 0 ? 1 / half : HUGE_VAL;
  return miter <= kMiterLimit ? std::max(miter, 1.0) : 1;
}

// How far a stroke of `width` reaches beyond its path's points, with cairo's
// butt caps and miter joins: half the width times the longest miter.
double StrokeReach(const std::vector<PathOp>& ops, double width) {
  double longest = 1;
  double x = 0, y = 0, startX = 0, startY = 0;
  Direction first, last;
  auto segment = [&](Direction in, Direction out) {
    if (!in.Valid() && !out.Valid()) return;  // no length: no join
    if (last.Valid()) longest = std::max(longest, JoinReach(last, in));
    if (!first.Valid()) first = in;
    last = out;
  };
  for (const PathOp& op : ops) {
    switch (op.kind) {
      case PathOp::kMove:
        x = startX = op.x[0], y = startY = op.y[0];
        first = last = {};
        break;
      case PathOp::kLine:
        segment({op.x[0] - x, op.y[0] - y}, {op.x[0] - x, op.y[0] - y});
        x = op.x[0], y = op.y[0];
        break;
      case PathOp::kCurve: {
        Direction in{op.x[0] - x, op.y[0] - y}, out{op.x[2] - op.x[1], op.y[2] - op.y[1]};
        if (!in.Valid()) in = {op.x[1] - x, op.y[1] - y};
        if (!out.Valid()) out = {op.x[2] - op.x[0], op.y[2] - op.y[0]};
        if (!in.Valid() || !out.Valid()) in = out = {op.x[2] - x, op.y[2] - y};
        segment(in, out);
        x = op.x[2], y = op.y[2];
        break;
      }
      case PathOp::kClose:
        segment({startX - x, startY - y}, {startX - x, startY - y});
        if (first.Valid()) longest = std::max(longest, JoinReach(last, first));
        x = startX, y = startY;
        first = last = {};
        break;
    }
  }
  return width / 2 * longest;
}

// The boxes painted so far, by the cells of the page they cover: each cell
// a chain of its entries, the latest first.
class Grid {
 public:
  Grid(double width, double height) : cellWidth_(width / kGridSide), cellHeight_(height / kGridSide) {
    latest_.fill(-1);
  }
  // False when the box is too large to be kept (the caller ends its batches).
  bool Add(size_t item, const Box& box) {
    const Span s = SpanOf(box);
    if ((s.right - s.left + 1) * (s.bottom - s.top + 1) > kLargestCellCount) return false;
    for (int row = s.top; row <= s.bottom; ++row)
      for (int column = s.left; column <= s.right; ++column) {
        int32_t& latest = latest_[size_t(row * kGridSide + column)];
        entries_.push_back({item, box, latest});
        latest = int32_t(entries_.size() - 1);
      }
    return true;
  }
  // Whether a box entered for `since` or a later item meets `box`.
  bool MeetsSince(size_t since, const Box& box) const {
    const Span s = SpanOf(box);
    for (int row = s.top; row <= s.bottom; ++row)
      for (int column = s.left; column <= s.right; ++column)
        for (int32_t e = latest_[size_t(row * kGridSide + column)]; e >= 0 && entries_[size_t(e)].item >= since;
             e = entries_[size_t(e)].before)
          if (entries_[size_t(e)].box.Meets(box)) return true;
    return false;
  }

 private:
  struct Entry {
    size_t item;
    Box box;
    int32_t before;  // the cell's entry before this one, or -1
  };
  struct Span {
    int left, top, right, bottom;
  };
  Span SpanOf(const Box& box) const {
    auto cell = [](double value, double size) {
      const double at = size > 0 ? std::floor(value / size) : 0;
      return int(std::clamp(at, 0.0, double(kGridSide - 1)));
    };
    return {cell(box.left, cellWidth_), cell(box.top, cellHeight_), cell(box.right, cellWidth_),
            cell(box.bottom, cellHeight_)};
  }
  double cellWidth_, cellHeight_;
  std::array<int32_t, kGridSide * kGridSide> latest_;
  std::vector<Entry> entries_;
};

// Fills that may be painted as one: one pattern, one repeat, one colour to
// stand in when the pattern's cells cannot be drawn.
using BatchKey = std::tuple<const ScenePattern*, double, double, double, double, int, int, int>;

BatchKey KeyOf(const SceneItem& item) {
  auto phase = [](double origin, double period) {
    const double p = std::fmod(origin, period);
    return p < 0 ? p + period : p;
  };
  return {item.pattern.get(),
          item.patternWidth,
          item.patternHeight,
          phase(item.patternX, item.patternWidth),
          phase(item.patternY, item.patternHeight),
          item.fillColour.r,
          item.fillColour.g,
          item.fillColour.b};
}

bool Finite(const Box& box) {
  return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) && std::isfinite(box.bottom);
}

Box ImageBox(const SceneItem& item) {
  const double xs[4] = {item.px, item.rx, item.qx, item.px + item.qx - item.rx};
  const double ys[4] = {item.py, item.ry, item.qy, item.py + item.qy - item.ry};
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
          *std::max_element(ys, ys + 4)};
}

}  // namespace

FillBatches PlanPatternFills(const Scene& scene) {
  const std::vector<SceneItem>& items = scene.items;
  FillBatches plan;
  plan.members.resize(items.size());
  if (std::none_of(items.begin(), items.end(), [](const SceneItem& i) { return i.fill && i.pattern != nullptr; }))
    return plan;
  Grid grid(scene.width, scene.height);
  std::map<BatchKey, size_t> open;  // the latest batch of each key
  size_t closedBefore = 0;          // batches anchored before this item are closed
  auto enter = [&](size_t i, const Box& box) {
    if (!Finite(box) || !grid.Add(i, box)) closedBefore = i + 1;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const SceneItem& item = items[i];
    if (item.kind == SceneItem::kImage) {
      enter(i, ImageBox(item));
      continue;
    }
    if (item.kind != SceneItem::kPath) {
      closedBefore = i + 1;
      continue;
    }
    const Box points = PointsBox(item.ops);
    if (item.fill && item.pattern != nullptr) {
      const Box clear = points.Grown(kClearance);
      const BatchKey key = KeyOf(item);
      const auto batch = open.find(key);
      const bool joins = batch != open.end() && batch->second >= closedBefore && Finite(clear) && !item.ops.empty() &&
                         item.ops.front().kind == PathOp::kMove && !grid.MeetsSince(batch->second, clear);
      if (joins) {
        plan.members[batch->second].push_back(i);
      } else {
        plan.members[i] = {i};
        open[key] = i;
      }
    }
    if (item.fill) enter(i, points);
    if (item.stroke) enter(i, points.Grown(StrokeReach(item.ops, item.width > 0 ? item.width : 0.25)));
  }
  return plan;
}

}  // namespace filterkit::detail

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "htmlkit/table_layout.h"

namespace lm::htmlkit {

bool RectsOverlap(const Rect32& a, const Rect32& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool RectInsideRect(const Rect32& a, const Rect32& b) {
  const bool within = b.top <= a.top && b.left <= a.left && b.bottom >= a.bottom && b.right >= a.right;
  const bool beyond = b.top < a.top || b.left < a.left || b.bottom > a.bottom || b.right > a.right;
  return within && beyond;
}

void SubtractRect(std::vector<Rect32>& pieces, const Rect32& c) {
  std::vector<Rect32> out;
  out.reserve(pieces.size() + 3);
  for (const Rect32& p : pieces) {
    if (!RectsOverlap(p, c)) {
      out.push_back(p);
      continue;
    }
    // Full-height strips left and right first, or full-width strips above
    // and below first: whichever cuts less.
    const int32_t l = std::max(p.left, c.left), r = std::min(p.right, c.right);
    const int32_t t = std::max(p.top, c.top), b = std::min(p.bottom, c.bottom);
    const int32_t h = p.bottom - p.top, w = p.right - p.left;
    const int32_t vertical = (p.left < c.left ? h : 0) + (c.right < p.right ? h : 0) + (p.top < c.top ? r - l : 0) +
                             (c.bottom < p.bottom ? r - l : 0);
    const int32_t horizontal = (p.top < c.top ? w : 0) + (c.bottom < p.bottom ? w : 0) + (p.left < c.left ? b - t : 0) +
                               (c.right < p.right ? b - t : 0);
    if (vertical < horizontal) {
      if (p.left < c.left) out.push_back({p.top, p.left, p.bottom, c.left});
      if (c.right < p.right) out.push_back({p.top, c.right, p.bottom, p.right});
      if (p.top < c.top) out.push_back({p.top, l, c.top, r});
      if (c.bottom < p.bottom) out.push_back({c.bottom, l, p.bottom, r});
    } else {
      if (p.top < c.top) out.push_back({p.top, p.left, c.top, p.right});
      if (c.bottom < p.bottom) out.push_back({c.bottom, p.left, p.bottom, p.right});
      if (p.left < c.left) out.push_back({t, p.left, b, c.left});
      if (c.right < p.right) out.push_back({t, c.right, b, p.right});
    }
  }
  pieces = std::move(out);
}

namespace {

template <typename Visit>
void ForSquares(const Rect32& r, int32_t square, Visit visit) {
  auto cell = [square](int32_t v) { return v >= 0 ? v / square : (v + 1) / square - 1; };
  for (int32_t y = cell(r.top); y <= cell(r.bottom - 1); ++y)
    for (int32_t x = cell(r.left); x <= cell(r.right - 1); ++x) visit(uint64_t(uint32_t(y)) << 32 | uint32_t(x));
}

}  // namespace

void RectIndex::Insert(const Rect32& rect, size_t id) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const size_t at = rects_.size();
  rects_.push_back(rect);
  ids_.push_back(id);
  ForSquares(rect, kSquare, [&](uint64_t key) { squares_[key].push_back(at); });
}

std::vector<size_t> RectIndex::Overlapping(const Rect32& rect) const {
  std::vector<size_t> found;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return found;
  ForSquares(rect, kSquare, [&](uint64_t key) {
    const auto it = squares_.find(key);
    if (it == squares_.end()) return;
    for (size_t at : it->second)
      if (RectsOverlap(rect, rects_[at])) found.push_back(at);
  });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (size_t& at : found) at = ids_[at];
  return found;
}

std::vector<Rect32> DisjointPieces(const std::vector<Rect32>& pieces) {
  std::vector<Rect32> out;
  RectIndex placed;
  for (const Rect32& p : pieces) {
    if (p.right <= p.left || p.bottom <= p.top) continue;
    std::vector<Rect32> parts{p};
    for (size_t k : placed.Overlapping(p)) {
      SubtractRect(parts, out[k]);
      if (parts.empty()) break;
    }
    for (const Rect32& part : parts) {
      placed.Insert(part, out.size());
      out.push_back(part);
    }
  }
  return out;
}

namespace {

size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// One round: the rectangles that meet through overlaps as groups, each with
// the rectangle around it. Joins into the group of the lower index, so that
// each group's root is its first rectangle.
std::vector<MergedArea> MergeRound(const std::vector<MergedArea>& in) {
  std::vector<size_t> parent(in.size());
  std::iota(parent.begin(), parent.end(), size_t(0));
  RectIndex index;
  for (size_t i = 0; i < in.size(); ++i) {
    for (size_t k : index.Overlapping(in[i].area)) {
      const size_t a = Root(parent, i), b = Root(parent, k);
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
    index.Insert(in[i].area, i);
  }
  std::vector<MergedArea> out;
  std::vector<size_t> slot(in.size(), SIZE_MAX);
  for (size_t i = 0; i < in.size(); ++i) {
    const size_t root = Root(parent, i);
    if (slot[root] == SIZE_MAX) {
      slot[root] = out.size();
      out.push_back({in[i].area, in[i].first, 0});
    }
    MergedArea& group = out[slot[root]];
    group.area = {std::min(group.area.top, in[i].area.top), std::min(group.area.left, in[i].area.left),
                  std::max(group.area.bottom, in[i].area.bottom), std::max(group.area.right, in[i].area.right)};
    group.members += in[i].members;
  }
  return out;
}

}  // namespace

std::vector<MergedArea> MergeOverlapping(const std::vector<Rect32>& rects) {
  std::vector<MergedArea> merged;
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top) merged.push_back({rects[i], i, 1});
  // A group's rectangle can reach into another group's: join again until
  // none does. Every round that changes anything has fewer groups.
  for (size_t count = SIZE_MAX; merged.size() < count;) {
    count = merged.size();
    merged = MergeRound(merged);
  }
  return merged;
}

}  // namespace lm::htmlkit

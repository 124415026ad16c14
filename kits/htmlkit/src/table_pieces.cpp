#include <algorithm>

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

}  // namespace lm::htmlkit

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

std::vector<Rect32> DisjointPieces(const std::vector<Rect32>& pieces) {
  std::vector<Rect32> out;
  for (const Rect32& p : pieces) {
    if (p.right <= p.left || p.bottom <= p.top) continue;
    std::vector<Rect32> parts{p};
    for (const Rect32& q : out) {
      if (!RectsOverlap(p, q)) continue;
      SubtractRect(parts, q);
      if (parts.empty()) break;
    }
    out.insert(out.end(), parts.begin(), parts.end());
  }
  return out;
}

}  // namespace lm::htmlkit

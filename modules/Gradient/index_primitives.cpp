// Index-buffer primitives of the gradient pixel renderer.
#include "index_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lm::gradient {
namespace {

struct Origin {
  int32_t x = 0, y = 0;
};
Origin& PixelOriginNow() {
  static Origin origin;
  return origin;
}

// A non-horizontal edge of the polygon filler.
struct ScanEdge {
  int32_t top, bottom;  // rows, top included, bottom excluded
  double x, step;       // x at the top row's centre and per row
};

}  // namespace

int16_t ClampToPixel(double value) {
  if (std::isnan(value)) return 0;
  return int16_t(std::clamp(std::floor(value), -32767.0, 32767.0));
}

void SetPixelOrigin(int32_t x, int32_t y) { PixelOriginNow() = {x, y}; }
void AddPixelOrigin(int32_t dx, int32_t dy) { PixelOriginNow().x += dx, PixelOriginNow().y += dy; }
void ResetPixelOrigin() { PixelOriginNow() = {}; }

namespace {

// Cuts the run [a, b] (ordered here) to 0 .. limit - 1; false when nothing is left.
bool ClipRun(int64_t& a, int64_t& b, int32_t limit) {
  if (a > b) std::swap(a, b);
  if (b < 0 || a >= limit) return false;
  a = std::max<int64_t>(a, 0), b = std::min<int64_t>(b, limit - 1);
  return true;
}

}  // namespace

void FillSpanH(int32_t x1, int32_t x2, int32_t y, uint8_t value, const IndexBuffer& buffer) {
  const Origin& o = PixelOriginNow();
  int64_t a = int64_t(x1) + o.x, b = int64_t(x2) + o.x;
  const int64_t row = int64_t(y) + o.y;
  if (row < 0 || row >= buffer.height || !ClipRun(a, b, buffer.width)) return;
  std::memset(buffer.pixels + row * buffer.width + a, value, size_t(b - a + 1));
}

void FillSpanV(int32_t x, int32_t y1, int32_t y2, uint8_t value, const IndexBuffer& buffer) {
  const Origin& o = PixelOriginNow();
  int64_t a = int64_t(y1) + o.y, b = int64_t(y2) + o.y;
  const int64_t column = int64_t(x) + o.x;
  if (column < 0 || column >= buffer.width || !ClipRun(a, b, buffer.height)) return;
  for (int64_t row = a; row <= b; ++row) buffer.pixels[row * buffer.width + column] = value;
}

void FillRectIndex(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t value, const IndexBuffer& buffer) {
  if (top > bottom) std::swap(top, bottom);
  const Origin& o = PixelOriginNow();
  const int64_t first = std::max<int64_t>(int64_t(top) + o.y, 0);
  const int64_t last = std::min<int64_t>(int64_t(bottom) + o.y, buffer.height - 1);
  for (int64_t row = first; row <= last; ++row) FillSpanH(left, right, int32_t(row - o.y), value, buffer);
}

void FillEllipseIndex(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t value,
                      const IndexBuffer& buffer) {
  auto grow = [](int32_t& first, int32_t& second) {
    const int64_t half = std::abs(int64_t(second) - first) >> 1;
    const double a = double(first) - 0.4 * double(half), b = double(second) + 0.4 * double(half);
    first = int32_t(std::clamp(a, -2.0e9, 2.0e9)), second = int32_t(std::clamp(b, -2.0e9, 2.0e9));
    if (first > second) std::swap(first, second);
  };
  grow(top, bottom);
  grow(left, right);
  if (top == bottom) return FillSpanH(left, right, top, value, buffer);
  if (left == right) return FillSpanV(left, top, bottom, value, buffer);
  const double cy = (double(top) + bottom) / 2, cx = (double(left) + right) / 2;
  const double a = (double(right) - left) / 2, b = (double(bottom) - top) / 2;
  // Only the rows the buffer shows are visited: time follows the pixels drawn.
  const Origin& o = PixelOriginNow();
  const int64_t first = std::max<int64_t>(top, -int64_t(o.y)),
                last = std::min<int64_t>(bottom, buffer.height - 1 - o.y);
  for (int64_t y = first; y <= last; ++y) {
    const double dy = (double(y) - cy) / b;
    const double half = dy * dy >= 1.0 ? 0.0 : a * std::sqrt(1.0 - dy * dy);
    FillSpanH(int32_t(std::lround(cx - half)), int32_t(std::lround(cx + half)), int32_t(y), value, buffer);
  }
}

int32_t FillPolygonIndex(const std::vector<PixelPoint>& points, uint8_t value, const IndexBuffer& buffer) {
  if (points.size() < 3) return 0;
  std::vector<ScanEdge> edges;
  edges.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    PixelPoint a = points[i == 0 ? points.size() - 1 : i - 1], b = points[i];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    const double step = double(b.x - a.x) / double(b.y - a.y);
    edges.push_back({a.y, b.y, a.x + step * 0.5, step});
  }
  if (edges.empty()) {
    // A polygon lying in one row: that row from its leftmost to rightmost point.
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const PixelPoint& p, const PixelPoint& q) { return p.x < q.x; });
    FillSpanH(lo->x, hi->x, points[0].y, value, buffer);
    return 0;
  }
  std::sort(edges.begin(), edges.end(), [](const ScanEdge& p, const ScanEdge& q) { return p.top < q.top; });
  const Origin& o = PixelOriginNow();
  int32_t bottom = edges[0].bottom;
  for (const ScanEdge& e : edges) bottom = std::max(bottom, e.bottom);
  // Rows outside the buffer are skipped; edges start at the first row shown.
  const int32_t firstRow = std::max(edges[0].top, -o.y), lastRow = std::min(bottom, buffer.height - o.y);
  std::vector<ScanEdge*> active;
  size_t next = 0;
  for (int32_t y = firstRow; y < lastRow; ++y) {
    while (next < edges.size() && edges[next].top <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const ScanEdge* e) { return e->bottom <= y; });
    if (active.empty()) continue;
    double lo = 1e18, hi = -1e18;
    for (const ScanEdge* e : active) {
      const double x = e->x + e->step * (y - e->top);
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
    const int16_t from = ClampToPixel(lo + 0.5), to = ClampToPixel(hi - 0.5);
    if (from <= to) FillSpanH(from, to, y, value, buffer);
  }
  return 0;
}

int32_t LerpByFraction(int32_t a, int32_t b, float t) {
  const int64_t k = int64_t(std::trunc(double(t) * 256));
  return int32_t(a + ((int64_t(b) - a) * k >> 8));
}

}  // namespace lm::gradient

// Polygon coverage by scanlines. For every sub-row of a pixel row the edges
// crossing its centre give spans by the non-zero rule; a span adds its
// exact sub-column count to the cells it covers, kept as changes from one
// cell to the next (two at each end of the span), so a pixel row costs its
// spans and one running sum over its width.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/polygon_render.h"

namespace lm::host {
namespace {

struct Edge {
  double x0, y0, y1;  // y0 < y1; x at y0
  double dxdy;
  int32_t winding;  // +1 downwards, -1 upwards
};

struct Active {
  double x;     // at the current sample row, in sub-columns from the clip's left
  double dxdy;  // sub-columns per row
  double y1;
  int32_t winding;
};

// The nearest integer (ties to even) without a library call: adding 1.5 x
// 2^52 leaves the integer in the low bits of the double. Good for values of
// 32 bits, which sub-pixel coordinates of 32-bit points are.
int64_t NearestInteger(double value) {
  const double shifted = value + 6755399441055744.0;
  int64_t bits = 0;
  std::memcpy(&bits, &shifted, sizeof bits);
  return int64_t(int32_t(uint32_t(bits)));
}

}  // namespace

int32_t RenderPolygonCoverage(const Rect32& clip, std::span<const int32_t> pointCounts, const PolygonPoint* points,
                              int32_t subPixelBits, uint8_t value, uint8_t* pixels, int32_t rowBytes, int32_t step) {
  if (clip.top >= clip.bottom || clip.left >= clip.right || pixels == nullptr || subPixelBits < 0 || subPixelBits > 8 ||
      step < 1) {
    return kPolygonBadArguments;
  }
  const int32_t scale = 1 << subPixelBits;
  const double unit = 1.0 / scale;
  std::vector<Edge> edges;
  double top = INFINITY, bottom = -INFINITY;
  const PolygonPoint* polygon = points;
  for (int32_t count : pointCounts) {
    if (count < 0) return kPolygonBadArguments;
    for (int32_t i = 0; i < count; ++i) {
      const PolygonPoint& a = polygon[i];
      const PolygonPoint& b = polygon[(i + 1) % count];
      if (a.v == b.v) continue;
      const bool down = a.v < b.v;
      const PolygonPoint& p = down ? a : b;
      const PolygonPoint& q = down ? b : a;
      const double y0 = p.v * unit, y1 = q.v * unit;
      edges.push_back({p.h * unit, y0, y1, double(q.h - p.h) / double(q.v - p.v), down ? 1 : -1});
      top = std::min(top, y0), bottom = std::max(bottom, y1);
    }
    polygon += count;
  }
  if (edges.empty()) return 0;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  const int32_t width = clip.right - clip.left;
  const int32_t firstRow = std::max<int32_t>(clip.top, int32_t(std::floor(top)));
  const int32_t endRow = std::min<int32_t>(clip.bottom, int32_t(std::ceil(bottom)));
  const int64_t left = int64_t(clip.left) * scale, columns = int64_t(width) * scale;
  const int32_t full = scale * scale;
  // Per cell of the row, the change of its sub-cell count from the cell
  // before (two past the last pixel: a span may end at the clip's right).
  std::vector<int32_t> steps(size_t(width) + 2);
  // Edges crossing the current sample row, kept in the order of their
  // crossings: from one sample row to the next that order barely changes,
  // so an insertion sort keeps it in about one pass.
  std::vector<Active> active;
  size_t next = 0;
  double lastY = 0;
  for (int32_t row = firstRow; row < endRow; ++row) {
    // Cells [lowCell, highCell] took spans in this row; only they are cleared and read.
    int64_t lowCell = width, highCell = -1, lastB = 0;
    for (int32_t s = 0; s < scale; ++s) {
      const double y = row + (s + 0.5) * unit;
      const double dy = y - lastY;
      lastY = y;
      // Step the edges to this sub-row, drop those that ended and note
      // whether they are still in order; only then are they sorted.
      size_t kept = 0;
      bool ordered = true;
      double previous = -INFINITY;
      for (size_t i = 0; i < active.size(); ++i) {
        Active& a = active[i];
        if (a.y1 <= y) continue;
        a.x += a.dxdy * dy;
        ordered = ordered && previous <= a.x;
        previous = a.x;
        if (kept != i) active[kept] = a;
        ++kept;
      }
      active.resize(kept);
      for (; next < edges.size() && edges[next].y0 <= y; ++next) {
        const Edge& e = edges[next];
        if (e.y1 > y) {
          active.push_back({(e.x0 + (y - e.y0) * e.dxdy) * scale - double(left), e.dxdy * scale, e.y1, e.winding});
          ordered = false;
        }
      }
      for (size_t i = 1; !ordered && i < active.size(); ++i) {
        if (active[i - 1].x <= active[i].x) continue;
        const Active moving = active[i];
        size_t j = i;
        for (; j > 0 && active[j - 1].x > moving.x; --j) active[j] = active[j - 1];
        active[j] = moving;
      }
      // The crossing of an edge in sub-columns of the clip; a span's right
      // end is the next span's left end when both are filled, so each
      // crossing is rounded once.
      const Active* crossings = active.data();
      auto column = [crossings, columns](size_t i) {
        return std::clamp<int64_t>(NearestInteger(crossings[i].x), 0, columns);
      };
      int32_t winding = 0;
      int64_t b = 0, firstA = -1;
      bool haveB = false;
      for (size_t i = 0, last = active.size(); i + 1 < last; ++i) {
        winding += crossings[i].winding;
        if (winding == 0) {
          haveB = false;
          continue;
        }
        const int64_t a = haveB ? b : column(i);
        b = column(i + 1);
        haveB = true;
        if (a >= b) continue;
        if (firstA < 0) firstA = a;
        // The span adds scale to every sub-row cell it covers whole and its
        // share to the cells at its ends; as differences from cell to cell
        // that is two changes at each end.
        const int64_t ca = a >> subPixelBits, cb = b >> subPixelBits;
        const int32_t ra = int32_t(a & (scale - 1)), rb = int32_t(b & (scale - 1));
        lastB = b;
        steps[size_t(ca)] += scale - ra;
        steps[size_t(ca + 1)] += ra;
        steps[size_t(cb)] += rb - scale;
        steps[size_t(cb + 1)] -= rb;
      }
      // Crossings are in order, so the sub-row's spans lie between its
      // first span's start and its last span's end.
      if (firstA >= 0) {
        lowCell = std::min(lowCell, firstA >> subPixelBits);
        highCell = std::max(highCell, (lastB >> subPixelBits) + 1);
      }
    }
    if (highCell < lowCell) continue;
    uint8_t* line = pixels + intptr_t(row - clip.top) * rowBytes;
    const int32_t shift = 2 * subPixelBits;
    const int64_t lastPixel = std::min<int64_t>(highCell, width - 1);
    // The running sum is the one serial part; turning counts into pixels is
    // then a straight loop the compiler makes vector code of.
    int32_t covered = 0;
    for (int64_t c = lowCell; c <= lastPixel; ++c) steps[size_t(c)] = covered += steps[size_t(c)];
    const auto pixelOf = [&](int32_t count) { return uint8_t((value * std::min(full, count) + full / 2) >> shift); };
    int32_t* counts = steps.data();
    if (step == 1) {
      for (int64_t c = lowCell; c <= lastPixel; ++c) {
        const int32_t count = counts[c];
        counts[c] = 0;
        line[c] = count > 0 ? pixelOf(count) : line[c];
      }
    } else {
      for (int64_t c = lowCell; c <= lastPixel; ++c) {
        const int32_t count = counts[c];
        counts[c] = 0;
        if (count > 0) line[intptr_t(c) * step] = pixelOf(count);
      }
    }
    for (int64_t c = lastPixel + 1; c <= highCell; ++c) steps[size_t(c)] = 0;
  }
  return 0;
}

}  // namespace lm::host

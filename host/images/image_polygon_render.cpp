// Polygon coverage by scanlines. For every sub-row of a pixel row the edges
// crossing its centre give spans by the non-zero rule; a span adds its
// exact sub-column count to the cells it covers: the partial cells at its
// ends directly, the whole cells between through a difference array, so a
// pixel row costs its spans and one pass over its width.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/polygon_render.h"

namespace lm::host {
namespace {

struct Edge {
  double x0, y0, y1;  // y0 < y1; x at y0
  double dxdy;
  int32_t winding;  // +1 downwards, -1 upwards
};

struct Crossing {
  double x;
  int32_t winding;
};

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
  const int64_t left = int64_t(clip.left) * scale, right = int64_t(clip.right) * scale;
  const int32_t full = scale * scale;
  std::vector<int32_t> runs(size_t(width) + 1), partial(size_t(width) + 1);
  std::vector<Crossing> crossings;
  std::vector<size_t> active;
  size_t next = 0;
  for (int32_t row = firstRow; row < endRow; ++row) {
    std::fill(runs.begin(), runs.end(), 0);
    std::fill(partial.begin(), partial.end(), 0);
    bool any = false;
    for (int32_t s = 0; s < scale; ++s) {
      const double y = row + (s + 0.5) * unit;
      while (next < edges.size() && edges[next].y0 <= y) active.push_back(next++);
      crossings.clear();
      std::erase_if(active, [&](size_t e) { return edges[e].y1 <= y; });
      for (size_t e : active) {
        const Edge& edge = edges[e];
        crossings.push_back({edge.x0 + (y - edge.y0) * edge.dxdy, edge.winding});
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int32_t winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].winding;
        if (winding == 0) continue;
        // The span in sub-columns of the clip, from its left edge.
        const int64_t a = std::clamp<int64_t>(std::llround(crossings[i].x * scale), left, right) - left;
        const int64_t b = std::clamp<int64_t>(std::llround(crossings[i + 1].x * scale), left, right) - left;
        if (a >= b) continue;
        any = true;
        const int64_t ca = a / scale, cb = b / scale;
        if (ca == cb) {
          partial[size_t(ca)] += int32_t(b - a);
          continue;
        }
        partial[size_t(ca)] += int32_t((ca + 1) * scale - a);
        runs[size_t(ca + 1)] += scale;
        runs[size_t(cb)] -= scale;
        partial[size_t(cb)] += int32_t(b - cb * scale);
      }
    }
    if (!any) continue;
    uint8_t* line = pixels + intptr_t(row - clip.top) * rowBytes;
    int32_t run = 0;
    for (int32_t c = 0; c < width; ++c) {
      run += runs[size_t(c)];
      const int32_t covered = std::min(full, run + partial[size_t(c)]);
      if (covered > 0) line[intptr_t(c) * step] = uint8_t((value * covered + full / 2) / full);
    }
  }
  return 0;
}

namespace {

int32_t Render(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts, int32_t totalPoints,
               const PolygonPoint* points, const uint8_t* value, const PolygonDestination* destination,
               const PolygonPoint* pointsEnd, int32_t subPixelBits) {
  if (clip == nullptr || pointCounts == nullptr || points == nullptr || value == nullptr || destination == nullptr ||
      polygonCount < 0 || totalPoints < 0 || pointsEnd != points + totalPoints) {
    return kPolygonBadArguments;
  }
  int64_t sum = 0;
  for (int32_t i = 0; i < polygonCount; ++i) sum += pointCounts[i] < 0 ? INT32_MIN : pointCounts[i];
  if (sum != totalPoints) return kPolygonBadArguments;
  return RenderPolygonCoverage(*clip, {pointCounts, size_t(polygonCount)}, points, subPixelBits, *value,
                               destination->pixels, destination->rowBytes, destination->step);
}

int32_t RenderPolygons(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts, int32_t totalPoints,
                       const PolygonPoint* points, int32_t, const uint8_t* value, const PolygonDestination* destination,
                       int32_t, const PolygonPoint* pointsEnd) {
  return Render(clip, polygonCount, pointCounts, totalPoints, points, value, destination, pointsEnd, 0);
}

int32_t RenderPolygonsAntialiased(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts,
                                  int32_t totalPoints, const PolygonPoint* points, int32_t, const uint8_t* value,
                                  const PolygonDestination* destination, int32_t, const PolygonPoint* pointsEnd,
                                  int32_t subPixelBits, void*) {
  return Render(clip, polygonCount, pointCounts, totalPoints, points, value, destination, pointsEnd, subPixelBits);
}

ImageMapPolygonRenderSuite gPolygons{&RenderPolygons, &RenderPolygonsAntialiased};
ImageMapBitmapOpsSuite gBitmapOps{};

}  // namespace

void PublishImageMapSuites(Host& host) {
  Broker& broker = host.broker();
  broker.PublishHostSuite(kPolygonRenderSuiteName, 1, &gPolygons, sizeof(gPolygons) / sizeof(SuiteProc));
  FillWithPlaceholder(broker.record(), &gBitmapOps, sizeof(gBitmapOps) / sizeof(SuiteProc));
  broker.PublishHostSuite(kBitmapOpsSuiteName, 1, &gBitmapOps, sizeof(gBitmapOps) / sizeof(SuiteProc));
}

}  // namespace lm::host

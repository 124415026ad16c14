// The shape rule of the pixel renderer: the gradient follows the filled
// outline as nested copies of it, shrinking from the outline itself (step 0)
// to an inner copy placed by the gradient's points (step N - 1).
#include <algorithm>
#include <cmath>
#include <vector>

#include "gradient_raster.h"
#include "sdk/fixed.h"
#include "view_mapping.h"

namespace lm::gradient {

int32_t RasterizeShape(const RenderContext& c) {
  const DrawFillRecord* fill = c.drawFill;
  if (fill == nullptr || fill->points == nullptr || fill->counts == nullptr || fill->subpaths <= 0) return 0;
  int64_t total = 0;
  for (int16_t s = 0; s < fill->subpaths; ++s) total += std::max(fill->counts[s], 0);
  if (total < 3) return 0;
  const GradientInkHeader& h = c.ink->header;
  const double top = FixedToDouble(fill->area.top), left = FixedToDouble(fill->area.left);
  const double ht = FixedToDouble(fill->area.bottom) - top, w = FixedToDouble(fill->area.right) - left;
  const double iTop = ht * FixedToDouble(h.startPoint.v), iLeft = w * FixedToDouble(h.startPoint.h);
  const double sv = ht > 0 ? (ht * FixedToDouble(h.endPoint.v) - iTop) / ht : 0;
  const double sh = w > 0 ? (w * FixedToDouble(h.endPoint.h) - iLeft) / w : 0;
  const ViewMapping view = CurrentViewMapping();
  // All sub-paths make one polygon: a hole is filled too.
  const size_t size = static_cast<size_t>(total);
  std::vector<PixelPoint> outer(size), inner(size), work(size);
  int32_t minX = 32767, maxX = -32767, minY = 32767, maxY = -32767;
  for (int64_t i = 0; i < total; ++i) {
    const DoublePoint& p = fill->points[i];
    const PixelXYd o = view.ToPixel(p.v, p.h),
                   q = view.ToPixel((p.v - top) * sv + top + iTop, (p.h - left) * sh + left + iLeft);
    outer[size_t(i)] = {ClampToPixel(o.y - c.view.top), ClampToPixel(o.x - c.view.left)};
    inner[size_t(i)] = {ClampToPixel(q.y - c.view.top), ClampToPixel(q.x - c.view.left)};
    minX = std::min<int32_t>(minX, outer[size_t(i)].x), maxX = std::max<int32_t>(maxX, outer[size_t(i)].x);
    minY = std::min<int32_t>(minY, outer[size_t(i)].y), maxY = std::max<int32_t>(maxY, outer[size_t(i)].y);
  }
  // Every step lies inside the outline: an outline wholly outside the buffer draws nothing.
  if (maxY < 0 || minY >= c.buffer.height || maxX < 0 || minX >= c.buffer.width) return 0;
  // Points that fall on the pixel of the one before (in both copies) add no
  // edge: an outline of more points than pixels costs what its pixels cost.
  size_t kept = 1;
  for (size_t i = 1; i < size; ++i) {
    if (outer[i] == outer[kept - 1] && inner[i] == inner[kept - 1]) continue;
    outer[kept] = outer[i], inner[kept] = inner[i], ++kept;
  }
  outer.resize(kept), inner.resize(kept), work.resize(kept);
  const int32_t n = c.stepCount;
  for (int32_t i = 0; i < n; ++i) {
    const std::vector<PixelPoint>* polygon = &work;
    if (i == 0) {
      polygon = &outer;
    } else if (i == n - 1) {
      polygon = &inner;
    } else {
      for (size_t k = 0; k < work.size(); ++k) {
        work[k].y = int16_t(outer[k].y + ((int32_t(inner[k].y) - outer[k].y) * i >> 8));
        work[k].x = int16_t(outer[k].x + ((int32_t(inner[k].x) - outer[k].x) * i >> 8));
      }
    }
    if (const int32_t error = FillPolygonIndex(*polygon, uint8_t(i), c.buffer)) return error;
    if (i % 10 == 0 && RedrawInterrupted()) return 0;
  }
  return 0;
}

}  // namespace lm::gradient

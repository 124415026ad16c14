// The cell grid, the polygon's column spans and the supersampled polygon
// fill of the cell filters.
#include "cell_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/module_globals.h"

namespace lm::pixelfx {

int16_t BuildCellGrid(const FilterRecord& record, double cellSize, int32_t shape, MemBlock* block, int32_t* rows,
                      int32_t* columns) {
  if ((shape != kCellSquare && shape != kCellHexagonal) || !std::isfinite(cellSize) || cellSize <= 0)
    return kFilterBadParameters;
  const double cell = std::max(cellSize, 1.0);
  const double width = record.imageSize.h, height = record.imageSize.v;
  const bool hexagonal = shape == kCellHexagonal;
  const double h = cell / 2, s = h / std::sqrt(3.0);
  const double stepX = hexagonal ? 6.0 * s : cell;
  const auto gridRows = int64_t(std::trunc((height + cell - 1) / cell + 2.0));
  const auto gridColumns = int64_t(std::trunc((width + stepX - 1) / stepX + 2.0));
  const int64_t perCell = hexagonal ? 4 : 1;
  const int64_t bytes = gridRows * gridColumns * perCell * int64_t(sizeof(CellPoint));
  if (bytes > int64_t(UINT32_MAX)) return kFilterBadParameters;
  if (const int16_t status = Host().NewMemBlock(block, uint32_t(bytes)); status != 0) return status;
  auto* point = static_cast<CellPoint*>(*block);
  const double x0 = hexagonal ? -stepX : -cell / 2, y0 = hexagonal ? -h : -cell / 2;
  for (int64_t r = 0; r < gridRows; ++r) {
    const double y = y0 + double(r) * cell;
    for (int64_t c = 0; c < gridColumns; ++c) {
      const double x = x0 + double(c) * stepX;
      if (!hexagonal) {
        *point++ = {x, y, 0, 0};
        continue;
      }
      *point++ = {x, y, 0, 0};
      *point++ = {x + s, y - h, 0, 0};
      *point++ = {x + 3 * s, y - h, 0, 0};
      *point++ = {x + 4 * s, y, 0, 0};
    }
  }
  *columns = int32_t(gridColumns);
  *rows = int32_t(gridRows);
  return 0;
}

void PolygonColumnSpans(const CellVertex* points, int16_t count, int32_t* left, int32_t* right,
                        const SpanBounds& bounds) {
  const int32_t spanRows = bounds.bottom - bounds.top + 1;
  for (int32_t i = 0; i < spanRows; ++i) {
    left[i] = bounds.right;
    right[i] = bounds.left;
  }
  for (int16_t k = 0; k < count; ++k) {
    const CellVertex& from = points[k == 0 ? count - 1 : k - 1];
    const CellVertex& to = points[k];
    auto x1 = int32_t(std::trunc(from.x)), y1 = int32_t(std::trunc(from.y));
    auto x2 = int32_t(std::trunc(to.x)), y2 = int32_t(std::trunc(to.y));
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (y1 == y2) continue;
    const double slope = double(x2 - x1) / double(y2 - y1);
    double x = x1 + 0.5 * slope;
    for (int32_t y = y1; y < y2; ++y, x += slope) {
      const int32_t i = y - bounds.top;
      if (i < 0 || i >= spanRows) continue;
      if (left[i] > x) left[i] = int32_t(std::trunc(x));
      if (right[i] < x) right[i] = int32_t(std::trunc(x));
    }
  }
}

namespace {

// Vertices further out than this are refused: their sub-pixel coordinates
// would not fit the spans' integers.
constexpr double kFarthestCoordinate = 16777216.0;

int32_t FloorDiv(int32_t a, int32_t b) { return int32_t(std::floor(double(a) / double(b))); }

void BlendPixel(uint8_t* out, int32_t planes, const PolygonFill& fill, double alpha, int32_t px, int32_t py,
                const CellVertex& first) {
  if (fill.shade && fill.factor != 0.0) {
    const double t = ((px - first.x) * fill.direction[0] + (py - first.y) * fill.direction[1]) * fill.factor;
    alpha *= std::clamp(t, 0.2, 1.0);
  }
  for (int32_t i = 0; i < planes; ++i) out[i] = uint8_t(std::trunc(fill.colour[i] * alpha + (1.0 - alpha) * out[i]));
}

}  // namespace

PointExtent PolygonExtent(const CellVertex* points, int16_t count) {
  PointExtent e{points[0].x, points[0].x, points[0].y, points[0].y};
  for (int16_t k = 1; k < count; ++k) {
    e.minX = std::min(e.minX, points[k].x);
    e.maxX = std::max(e.maxX, points[k].x);
    e.minY = std::min(e.minY, points[k].y);
    e.maxY = std::max(e.maxY, points[k].y);
  }
  return e;
}

int16_t RasterizePolygon(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left, int32_t* right,
                         int32_t spanCapacity, const PolygonFill& fill) {
  if (count < 1 || count > kMostPolygonVertices) return kFilterBadParameters;
  const int32_t f = fill.supersample ? 4 : 1;
  CellVertex copied[kMostPolygonVertices];
  for (int16_t k = 0; k < count; ++k) {
    if (!std::isfinite(points[k].x) || !std::isfinite(points[k].y) || std::abs(points[k].x) > kFarthestCoordinate ||
        std::abs(points[k].y) > kFarthestCoordinate)
      return kFilterBadParameters;
    copied[k] = {points[k].x * f, points[k].y * f};
  }
  const PointExtent e = PolygonExtent(copied, count);
  const SpanBounds box{int32_t(std::trunc(e.minY)), int32_t(std::trunc(e.minX)), int32_t(std::trunc(e.maxY)),
                       int32_t(std::trunc(e.maxX))};
  if (int64_t(box.bottom) - box.top + 1 > spanCapacity) return kFilterBadParameters;
  PolygonColumnSpans(copied, count, left, right, box);
  const int32_t width = box.right - box.left + 1;
  MemBlock counterBlock = nullptr;
  if (const int16_t status = Host().NewMemBlock(&counterBlock, uint32_t(2 * width)); status != 0) return status;
  auto* counters = static_cast<uint16_t*>(counterBlock);
  std::memset(counters, 0, size_t(2 * width));

  const int32_t planes = record.outHiPlane - record.outLoPlane + 1;
  const Rect16 out = record.outRect;
  auto* outData = static_cast<uint8_t*>(record.outData);
  const double area = double(f * f);
  int32_t py = FloorDiv(box.top, f);
  int32_t c = box.top - py * f - f;
  for (int32_t y = box.top; y <= box.bottom; ++y) {
    const int32_t i = y - box.top;
    for (int32_t x = std::max(left[i], box.left); x <= std::min(right[i], box.right); ++x) ++counters[x - box.left];
    if (++c != 0) continue;
    // Pixel row py is complete.
    if (py >= out.top && py < out.bottom && outData != nullptr) {
      uint8_t* row = outData + int64_t(py - out.top) * record.outRowBytes;
      int32_t px = FloorDiv(box.left, f);
      int32_t d = box.left - px * f - f;
      int32_t s = 0;
      for (int32_t x = box.left; x <= box.right; ++x) {
        s += counters[x - box.left];
        if (++d != 0) continue;
        if (px >= out.left && px < out.right)
          BlendPixel(row + int64_t(px - out.left) * planes, planes, fill, s / area, px, py, points[0]);
        s = 0;
        d = -f;
        ++px;
      }
    }
    std::memset(counters, 0, size_t(2 * width));
    c = -f;
    ++py;
  }
  Host().FreeMemBlock(counterBlock);
  return 0;
}

int16_t FillPolygon(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left, int32_t* right,
                    int32_t spanCapacity, const uint8_t* colour, bool supersample) {
  return RasterizePolygon(points, count, record, left, right, spanCapacity, {colour, supersample, false});
}

int16_t FillPolygonWeighted(const CellVertex* points, int16_t count, FilterRecord& record, int32_t* left,
                            int32_t* right, int32_t spanCapacity, const uint8_t* colour, bool supersample,
                            const double* direction, double factor) {
  return RasterizePolygon(points, count, record, left, right, spanCapacity,
                          {colour, supersample, true, direction, factor});
}

}  // namespace lm::pixelfx

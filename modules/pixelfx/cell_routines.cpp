#include "cell_routines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "module_random.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"

namespace lm::pixelfx {

int32_t RandomInt(int32_t lo, int32_t hi) {
  const double t = NextRandom() / 32767.0 * (double(hi) - double(lo)) + lo;
  return std::clamp(int32_t(t), lo, hi);
}

double RandomDouble(double lo, double hi) {
  const double t = NextRandom() / 32767.0 * (hi - lo) + lo;
  return t > hi ? hi : (t < lo ? lo : t);
}

void ShuffleCellOrder(uint32_t* order, int32_t n) {
  SeedRandom(uint32_t(n));
  for (int32_t i = 0; i < n; ++i) order[i] = uint32_t(i);
  for (int64_t step = 0; step < 5 * int64_t(n); ++step) {
    const int32_t i = RandomInt(0, n - 1);
    const int32_t j = RandomInt(0, n - 1);
    std::swap(order[i], order[j]);
  }
}

void RotatePoint(CellVertex& p, double c, double s) {
  const double x = p.x, y = p.y;
  p.x = c * x - s * y;
  p.y = s * x + c * y;
}

void GrowRect(Rect16& r, const Rect16& bounds, int16_t n) {
  r.left = int16_t(std::max<int32_t>(r.left - n, bounds.left));
  r.top = int16_t(std::max<int32_t>(r.top - n, bounds.top));
  r.right = int16_t(std::min<int32_t>(r.right + n + 1, bounds.right));
  r.bottom = int16_t(std::min<int32_t>(r.bottom + n + 1, bounds.bottom));
}

void FetchClampedPixel(Point16& p, const Rect16& area, const uint8_t* data, int32_t rowBytes, uint8_t* out,
                       int16_t planes) {
  // An empty area holds no pixel to read: the point stays at its corner.
  p.h = int16_t(std::max<int32_t>(std::min<int32_t>(p.h, area.right - 1), area.left));
  p.v = int16_t(std::max<int32_t>(std::min<int32_t>(p.v, area.bottom - 1), area.top));
  const uint8_t* pixel = data + int64_t(p.v - area.top) * rowBytes + int64_t(p.h - area.left) * planes;
  std::memcpy(out, pixel, size_t(planes));
}

void FillOutputBackground(FilterRecord& record, bool white) {
  const Rect16& r = record.outRect;
  const int32_t width = r.right - r.left;
  if (width <= 0 || record.outData == nullptr) return;
  auto* base = static_cast<uint8_t*>(record.outData);
  const int32_t planes = record.outHiPlane - record.outLoPlane + 1;
  for (int32_t row = 0; row < r.bottom - r.top; ++row) {
    uint8_t* line = base + int64_t(row) * record.outRowBytes;
    if (record.imageMode == kModeLab) {
      for (int32_t column = 0; column < width; ++column) {
        uint8_t* pixel = line + int64_t(column) * planes;
        pixel[0] = 0;
        // A render of fewer planes writes only those it was given.
        for (int32_t q = 1; q < std::min(planes, 3); ++q) pixel[q] = 128;
      }
    } else {
      std::memset(line, white ? 255 : 0, size_t(planes) * size_t(width));
    }
  }
}

Rect16 PolygonBounds(const CellVertex* points, int16_t count) {
  const PointExtent e = PolygonExtent(points, count);
  // Held to the 16-bit range so that a far-off cell still tests as outside.
  auto whole = [](double v) { return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
  return {whole(e.minY), whole(e.minX), whole(e.maxY), whole(e.maxX)};
}

bool BoundsMeet(const Rect16& area, const Rect16& bounds) {
  return std::max<int32_t>(area.left, bounds.left) < std::min<int32_t>(area.right, bounds.right + 1) &&
         std::max<int32_t>(area.top, bounds.top) < std::min<int32_t>(area.bottom, bounds.bottom + 1);
}

int32_t RenderedPlanes(const FilterRecord& record) {
  return std::max(1, record.planes - (record.outTransparencyMask != 0 ? 1 : 0));
}

void ClearRenderCall(FilterRecord& record, int32_t planes) {
  record.outRect = record.inRect = record.maskRect = {};
  record.outLoPlane = record.inLoPlane = 0;
  record.outHiPlane = record.inHiPlane = int16_t(planes - 1);
}

int16_t CountRenderProgress(FilterRecord& record, Progress& progress, int32_t amount) {
  progress.done += amount;
  if (progress.total == 0) return 0;
  record.progressProc(progress.done, progress.total);
  return record.abortProc() ? int16_t(kResultCancelled) : int16_t(0);
}

}  // namespace lm::pixelfx

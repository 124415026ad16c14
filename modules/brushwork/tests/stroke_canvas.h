// A canvas of its own for the stroke selectors: advanceState delivers the
// stroke's coverage and the image planes as the host does, tile by tile
// (plane ranges interleaved, an inRect past the edge padded when the
// record asks for the edge repeated), and checks that no request leaves the
// image or its tile; what the entry wrote lands at the next advanceState.
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include "sdk/filter_records.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"

namespace lm::brushwork {

inline bool Empty(const Rect16& r) { return r.top >= r.bottom || r.left >= r.right; }

inline constexpr int16_t kCanvasFailure = -1;

struct Canvas {
  int32_t rows = 0, columns = 0, planeCount = 1;
  std::vector<uint8_t> image;  // the planes one after another
  std::vector<uint8_t> coverage;
  FilterRecord record{};
  PaintParams params{};
  std::vector<uint8_t> brush;
  // What is delivered now.
  Rect16 tile{}, in{}, out{};
  int16_t outLo = 0, outHi = 0;
  std::vector<uint8_t> tileBytes, inBytes, outBytes;
  int32_t tileRequests = 0;
  int32_t advances = 0;
  bool strayRequest = false;  // a rectangle past the image or its 128 x 128 tile
  bool failCoverage = false;  // the next request of a tile's coverage alone fails, once

  void Make(int32_t rows_, int32_t columns_, int32_t planes, int16_t mode, uint8_t value = 255);
  void Brush(std::vector<uint8_t> mask, int16_t size, int32_t spacing) {
    brush = std::move(mask);
    params.brushBounds = {0, 0, size, size};
    params.brushMask = brush.data();
    params.brushMaskRowBytes = size;
    params.spacing = spacing;
  }
  uint8_t& At(int32_t plane, int32_t y, int32_t x) {
    return image[size_t(plane) * size_t(rows * columns) + size_t(y * columns + x)];
  }
  uint8_t& Cover(int32_t y, int32_t x) { return coverage[size_t(y * columns + x)]; }

  void Check(const Rect16& r, bool padded = false) {
    if (Empty(r)) return;
    const bool inside = r.top >= 0 && r.left >= 0 && r.bottom <= rows && r.right <= columns;
    const bool oneTile = r.top / 128 == (r.bottom - 1) / 128 && r.left / 128 == (r.right - 1) / 128;
    if ((!inside && !padded) || !oneTile) strayRequest = true;
  }
  void Take(const Rect16& r, int16_t lo, int16_t hi, const std::vector<uint8_t>& from, int32_t planes,
            std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (Empty(r) || strayRequest) return;
    hi = int16_t(std::min<int32_t>(hi, planes - 1));
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        const int32_t cy = std::clamp(y, 0, rows - 1), cx = std::clamp(x, 0, columns - 1);
        for (int32_t p = lo; p <= hi; ++p)
          bytes.push_back(from[size_t(p) * size_t(rows * columns) + size_t(cy * columns + cx)]);
      }
    }
  }
  void Put(const Rect16& r, int16_t lo, int16_t hi, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& to) {
    if (Empty(r) || bytes.empty()) return;
    const int32_t n = hi - lo + 1, width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        for (int32_t p = 0; p < n; ++p)
          to[size_t(lo + p) * size_t(rows * columns) + size_t(y * columns + x)] =
              bytes[size_t(((y - r.top) * width + (x - r.left)) * n + p)];
      }
    }
  }
  int16_t Advance() {
    ++advances;
    Settle();
    Check(params.tileRect);
    Check(record.outRect);
    Check(record.inRect, record.inputPadding == kFilterPadReplicate);
    if (strayRequest) return kFilterBadParameters;
    if (!Empty(params.tileRect)) ++tileRequests;
    if (failCoverage && !Empty(params.tileRect) && Empty(record.inRect) && Empty(record.outRect)) {
      failCoverage = false;
      return kCanvasFailure;
    }
    tile = params.tileRect;
    in = record.inRect;
    out = record.outRect;
    outLo = record.outLoPlane;
    outHi = int16_t(std::min<int32_t>(record.outHiPlane, planeCount - 1));
    Take(tile, 0, 0, coverage, 1, tileBytes);
    Take(in, record.inLoPlane, record.inHiPlane, image, planeCount, inBytes);
    Take(out, record.outLoPlane, record.outHiPlane, image, planeCount, outBytes);
    params.tileData = tileBytes.empty() ? nullptr : tileBytes.data();
    params.tileRowBytes = tile.right - tile.left;
    const int32_t inPlanes = std::min<int32_t>(record.inHiPlane, planeCount - 1) - record.inLoPlane + 1;
    record.inData = inBytes.empty() ? nullptr : inBytes.data();
    record.inRowBytes = (in.right - in.left) * std::max(inPlanes, 1);
    record.outData = outBytes.empty() ? nullptr : outBytes.data();
    record.outRowBytes = (out.right - out.left) * std::max(outHi - outLo + 1, 1);
    return 0;
  }
  void Settle() {
    Put(tile, 0, 0, tileBytes, coverage);
    Put(out, outLo, outHi, outBytes, image);
    tileBytes.clear();
    outBytes.clear();
  }
  int32_t CoverageSum() const { return std::accumulate(coverage.begin(), coverage.end(), 0); }
  int32_t ImageSum() const { return std::accumulate(image.begin(), image.end(), 0); }
  // The bounds of the coverage pixels that differ from `before`.
  Rect16 Changed(const std::vector<uint8_t>& before) const {
    Rect16 r{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        if (coverage[size_t(y * columns + x)] == before[size_t(y * columns + x)]) continue;
        r = {std::min<int16_t>(r.top, int16_t(y)), std::min<int16_t>(r.left, int16_t(x)),
             std::max<int16_t>(r.bottom, int16_t(y + 1)), std::max<int16_t>(r.right, int16_t(x + 1))};
      }
    }
    return Empty(r) ? Rect16{} : r;
  }
};

inline Canvas* gCanvas = nullptr;
inline int16_t AdvanceCanvas() { return gCanvas->Advance(); }

inline void Canvas::Make(int32_t rows_, int32_t columns_, int32_t planes, int16_t mode, uint8_t value) {
  rows = rows_;
  columns = columns_;
  planeCount = planes;
  image.assign(size_t(planes * rows * columns), value);
  coverage.assign(size_t(rows * columns), 0);
  FilterRecord& r = record;
  r.imageSize = {int16_t(rows), int16_t(columns)};
  r.wholeSize = r.imageSize;
  r.filterRect = {0, 0, int16_t(rows), int16_t(columns)};
  r.planes = int16_t(planes);
  r.outLayerPlanes = int16_t(planes);
  r.imageMode = mode;
  r.advanceState = &AdvanceCanvas;
  r.paintParams = &params;
}

}  // namespace lm::brushwork

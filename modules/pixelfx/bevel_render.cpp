// Bevel's drawing: the shape of the work area, its outline, each shape
// pixel's direction toward the nearest outline pixel within reach, the
// directions averaged at corners, lit into shades, the shades averaged
// along the edges, and the colour bytes darkened or lightened by them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bevel.h"
#include "bevel_nearest.h"
#include "cell_routines.h"
#include "sdk/messages.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSectorAngle = kTwoPi / 128.0;
constexpr uint8_t kNeutralShade = 156;
constexpr uint8_t kUntouched = 1;

// The angle of sector s (1..128) and its sine and cosine.
struct SectorTable {
  double sine[129], cosine[129];
  SectorTable() {
    for (int32_t s = 1; s <= 128; ++s) {
      const double a = (s - 1) * kTwoPi / 128.0;
      sine[s] = std::sin(a);
      cosine[s] = std::cos(a);
    }
  }
};
const SectorTable& Sectors() {
  static const SectorTable table;
  return table;
}

// The sector an angle of 0..2π falls into.
uint8_t SectorOf(double theta) { return uint8_t(int32_t(std::trunc((theta + 0.001) / kSectorAngle)) % 128 + 1); }

double IntoTurn(double theta) { return theta < 0 ? theta + kTwoPi : theta; }

// The maps of one call over the work area A (w x h): shape, boundary,
// direction then shade, coverage.
struct BevelMaps {
  int32_t w, h;
  uint8_t* shape;
  uint8_t* boundary;
  uint8_t* shade;
  uint8_t* coverage;
  size_t At(int32_t row, int32_t column) const { return size_t(row) * size_t(w) + size_t(column); }
};

// Holds a host memory block for the scope.
class HostBlock {
 public:
  explicit HostBlock(size_t bytes) {
    if (bytes > UINT32_MAX || Host().NewMemBlock(&block_, uint32_t(bytes)) != 0) block_ = nullptr;
  }
  ~HostBlock() {
    if (block_ != nullptr) Host().FreeMemBlock(block_);
  }
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;
  void* get() const { return block_; }

 private:
  MemBlock block_ = nullptr;
};

// S: 0 for a shape pixel. The rectangle `inside` (inRect within A) takes
// the selection, else the opaque pixels, else all of it; the frame A adds
// at the filter's edges lies outside.
void BevelShapeMap(const FilterRecord& record, const BevelMaps& m, const Rect16& inside, int32_t bytes,
                   int32_t colours) {
  const PixelOpsService& ops = *Services().pixelOps;
  const int32_t rows = inside.bottom - inside.top, columns = inside.right - inside.left;
  if (record.haveMask != 0 && record.maskData != nullptr) {
    std::memset(m.shape, 0, size_t(m.w) * m.h);
    const auto* mask = static_cast<const uint8_t*>(record.maskData);
    for (int32_t r = 0; r < rows; ++r)
      std::memcpy(m.shape + m.At(inside.top + r, inside.left), mask + int64_t(r) * record.maskRowBytes,
                  size_t(columns));
    ops.InvertPixels(m.h, m.w, m.shape, m.w);
  } else if (record.outTransparencyMask != 0 && colours < bytes) {
    std::memset(m.shape, 0, size_t(m.w) * m.h);
    const auto* in = static_cast<const uint8_t*>(record.inData);
    for (int32_t r = 0; r < rows; ++r) {
      const uint8_t* pixel = in + int64_t(r) * record.inRowBytes + colours;
      uint8_t* row = m.shape + m.At(inside.top + r, inside.left);
      for (int32_t c = 0; c < columns; ++c, pixel += bytes) row[c] = *pixel;
    }
    ops.ThresholdPixels(m.h, m.w, m.shape, m.w, m.shape, m.w, 1);
    ops.InvertPixels(m.h, m.w, m.shape, m.w);
  } else {
    ops.FillPixels(m.h, m.w, m.shape, m.w, 1, 255);
    ops.FillPixels(rows, columns, m.shape + m.At(inside.top, inside.left), m.w, 1, 0);
  }
}

// B: the shape pixels (off A's outer rows and columns) beside an outside
// pixel. Whether there is any.
bool FindShapeBoundary(const BevelMaps& m) {
  bool any = false;
  for (int32_t row = 1; row + 1 < m.h; ++row) {
    for (int32_t column = 1; column + 1 < m.w; ++column) {
      if (m.shape[m.At(row, column)] != 0) continue;
      bool touches = false;
      for (int32_t dy = -1; dy <= 1 && !touches; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if (m.shape[m.At(row + dy, column + dx)] != 0) touches = true;
      if (touches) m.boundary[m.At(row, column)] = 1, any = true;
    }
  }
  return any;
}

// D and K of every shape pixel within reach of the outline: the sector of
// the way to its nearest boundary pixel and its coverage. False when the
// temporary maps cannot be had.
bool BuildBevelProfile(const BevelMaps& m, int32_t reach, int32_t edge) {
  const size_t n = size_t(m.w) * m.h;
  HostBlock distanceBlock(n * sizeof(float)), offsetBlock(n * 2 * sizeof(int16_t));
  if (distanceBlock.get() == nullptr || offsetBlock.get() == nullptr) return false;
  auto* distance = static_cast<float*>(distanceBlock.get());
  auto* offsets = static_cast<int16_t*>(offsetBlock.get());
  std::fill(distance, distance + n, float(reach));
  std::memset(offsets, 0, n * 2 * sizeof(int16_t));
  if (!NearestBoundary(m.w, m.h, m.boundary, reach, distance, offsets)) return false;
  std::memset(m.coverage, 0, n);
  for (size_t at = 0; at < n; ++at) {
    if (m.boundary[at] != 0) {
      m.shade[at] = 0;
      m.coverage[at] = 255;
      continue;
    }
    const double d = distance[at];
    if (m.shape[at] != 0 || d <= 0 || d >= reach) continue;
    double theta = std::asin(std::clamp(double(offsets[2 * at + 1]) / d, -1.0, 1.0));
    if (offsets[2 * at] < 0) theta = M_PI - theta;
    m.shade[at] = SectorOf(IntoTurn(theta));
    m.coverage[at] = reach - d >= edge ? 255 : uint8_t(std::clamp(std::trunc(255.0 * (reach - d) / edge), 0.0, 255.0));
  }
  return true;
}

// The directions averaged over the box about each pixel that has one (or
// about each boundary pixel alone, with no corner smoothing). The sums are
// taken in the box's row order: a box of opposite directions sums to
// exactly zero and keeps its pixel's direction.
bool SmoothBevelCorners(const BevelMaps& m, int32_t corner) {
  const int32_t g = corner > 0 ? corner : 1;
  const size_t n = size_t(m.w) * m.h;
  HostBlock copyBlock(n);
  if (copyBlock.get() == nullptr) return false;
  auto* result = static_cast<uint8_t*>(copyBlock.get());
  std::memcpy(result, m.shade, n);
  const SectorTable& t = Sectors();
  for (int32_t row = 0; row < m.h; ++row) {
    for (int32_t column = 0; column < m.w; ++column) {
      const size_t at = m.At(row, column);
      if (!((corner > 0 && m.shade[at] != 0) || m.boundary[at] == 1)) continue;
      double sumSin = 0, sumCos = 0;
      for (int32_t y = std::max(0, row - g); y <= std::min(m.h - 1, row + g); ++y) {
        for (int32_t x = std::max(0, column - g); x <= std::min(m.w - 1, column + g); ++x) {
          const uint8_t s = m.shade[m.At(y, x)];
          if (s == 0) continue;
          sumSin += t.sine[s];
          sumCos += t.cosine[s];
        }
      }
      if (sumSin == 0 && sumCos == 0) continue;
      const double r = std::sqrt(sumSin * sumSin + sumCos * sumCos);
      double theta = std::acos(std::clamp(sumCos / r, -1.0, 1.0));
      if (sumSin < 0) theta = kTwoPi - theta;
      result[at] = SectorOf(IntoTurn(theta));
    }
  }
  std::memcpy(m.shade, result, n);
  return true;
}

// Each sector lit: 156 + 92 cos φ cos(θL - a), truncated; the light's
// cosine taken as the sine of its complement, so that a light straight
// above (90) leaves every shade neutral. Pixels without a sector: 1.
void ShadeBevel(const BevelMaps& m, int32_t direction, int32_t elevation) {
  constexpr double kRadiansPerDegree = 0.01745329252;
  const double light = (direction % 360) * kRadiansPerDegree;
  const double lift = std::sin((90 - elevation) * kRadiansPerDegree);
  uint8_t shades[129] = {kUntouched};
  for (int32_t s = 1; s <= 128; ++s)
    shades[s] = uint8_t(std::trunc(kNeutralShade + 92.0 * lift * std::cos(light - (s - 1) * kTwoPi / 128.0)));
  const size_t n = size_t(m.w) * m.h;
  for (size_t at = 0; at < n; ++at)
    m.shade[at] = m.shade[at] >= 1 && m.shade[at] <= 128 ? shades[m.shade[at]] : kUntouched;
}

// Each covered pixel's shade: the truncated mean of the shades (64 and
// more) in the box of side 2 edge + 1 about it, from column sums that
// follow the rows down.
bool SmoothBevelEdges(const BevelMaps& m, int32_t edge) {
  if (edge == 0) return true;
  const size_t n = size_t(m.w) * m.h;
  HostBlock copyBlock(n);
  if (copyBlock.get() == nullptr) return false;
  auto* result = static_cast<uint8_t*>(copyBlock.get());
  std::memcpy(result, m.shade, n);
  std::vector<int64_t> sums(size_t(m.w), 0), counts(size_t(m.w), 0);
  auto addRow = [&](int32_t row, int32_t sign) {
    if (row < 0 || row >= m.h) return;
    for (int32_t x = 0; x < m.w; ++x) {
      const uint8_t s = m.shade[m.At(row, x)];
      if (s >= 64) sums[size_t(x)] += sign * s, counts[size_t(x)] += sign;
    }
  };
  for (int32_t row = 0; row < edge; ++row) addRow(row, 1);
  for (int32_t row = 0; row < m.h; ++row) {
    addRow(row + edge, 1);
    addRow(row - edge - 1, -1);
    int64_t sum = 0, count = 0;
    for (int32_t x = 0; x < std::min(edge, m.w); ++x) sum += sums[size_t(x)], count += counts[size_t(x)];
    for (int32_t column = 0; column < m.w; ++column) {
      if (column + edge < m.w) sum += sums[size_t(column + edge)], count += counts[size_t(column + edge)];
      if (column - edge - 1 >= 0) sum -= sums[size_t(column - edge - 1)], count -= counts[size_t(column - edge - 1)];
      const size_t at = m.At(row, column);
      if (m.coverage[at] != 0 && count > 0) result[at] = uint8_t(sum / count);
    }
  }
  std::memcpy(m.shade, result, n);
  return true;
}

// The output's colour bytes darkened (shade below 156) or lightened by the
// shade, weighted by the coverage.
void CompositeBevel(FilterRecord& record, const BevelMaps& m, const Rect16& area, int32_t originRow,
                    int32_t originColumn, int32_t bytes, int32_t colours, int32_t brightness) {
  auto* out = static_cast<uint8_t*>(record.outData);
  for (int32_t row = area.top; row < area.bottom; ++row) {
    uint8_t* pixel = out + int64_t(row - area.top) * record.outRowBytes;
    for (int32_t column = area.left; column < area.right; ++column, pixel += bytes) {
      const size_t at = m.At(row - originRow, column - originColumn);
      const int32_t s = m.shade[at], k = m.coverage[at];
      if (s == kUntouched) continue;
      const int32_t distance = std::abs(s - kNeutralShade);
      for (int32_t c = 0; c < colours; ++c) {
        const int32_t v = pixel[c];
        int32_t r;
        if (s <= kNeutralShade) {
          r = v * (255 - 2 * distance) / 255;
        } else {
          const int32_t t = 3 * distance * brightness / 255;
          r = (v * (255 - t) + t * 255) / 255;
        }
        // One division, so that a neutral shade leaves the byte as it was.
        if (k < 255) r = (r * k + v * (255 - k)) / 255;
        pixel[c] = uint8_t(std::clamp(r, 0, 255));
      }
    }
  }
}

// The input rectangle `in` grown by one pixel on each side where it lies
// on the filter rectangle's edge: there the outline closes the shape.
Rect16 ExtendAtFilterEdges(const Rect16& in, const Rect16& filter) {
  return {int16_t(in.top - (in.top == filter.top ? 1 : 0)), int16_t(in.left - (in.left == filter.left ? 1 : 0)),
          int16_t(in.bottom + (in.bottom == filter.bottom ? 1 : 0)),
          int16_t(in.right + (in.right == filter.right ? 1 : 0))};
}

// The whole drawing into the output (already holding the host's pixels);
// nothing when the shape has no outline. A map that cannot be had ends the
// call with kResultOutOfMemory: a picture with its bevel left out is no
// success.
int16_t DrawBevel(FilterRecord& record, const BevelSettings& s, int32_t bytes, int32_t colours) {
  const Rect16 in = record.inRect, out = record.outRect;
  const Rect16 a = ExtendAtFilterEdges(in, record.filterRect);
  const int32_t w = a.right - a.left, h = a.bottom - a.top;
  const size_t n = size_t(w) * size_t(h);
  HostBlock work(5 * n);
  if (work.get() == nullptr) return int16_t(kResultOutOfMemory);
  auto* base = static_cast<uint8_t*>(work.get());
  std::memset(base, 0, 4 * n);
  const BevelMaps m{w, h, base, base + n, base + 2 * n, base + 3 * n};
  const Rect16 inside{int16_t(in.top - a.top), int16_t(in.left - a.left), int16_t(in.bottom - a.top),
                      int16_t(in.right - a.left)};
  BevelShapeMap(record, m, inside, bytes, colours);
  if (!FindShapeBoundary(m)) return 0;
  const int32_t reach = s.width + s.edgeSmoothness;
  if (!BuildBevelProfile(m, reach, s.edgeSmoothness) || !SmoothBevelCorners(m, s.cornerSmoothness))
    return int16_t(kResultOutOfMemory);
  ShadeBevel(m, s.direction, s.elevation);
  if (!SmoothBevelEdges(m, s.edgeSmoothness)) return int16_t(kResultOutOfMemory);
  const auto* source = static_cast<const uint8_t*>(record.inData);
  auto* target = static_cast<uint8_t*>(record.outData);
  for (int32_t row = out.top; row < out.bottom; ++row)
    std::memcpy(target + int64_t(row - out.top) * record.outRowBytes,
                source + int64_t(row - in.top) * record.inRowBytes + int64_t(out.left - in.left) * bytes,
                size_t(out.right - out.left) * size_t(bytes));
  CompositeBevel(record, m, out, a.top, a.left, bytes, colours, s.brightness);
  return 0;
}

}  // namespace

int16_t RenderBevel(FilterRecord& record, BevelSettings& s) {
  const int32_t planes = std::max<int32_t>(1, record.planes);
  record.outRect = record.inRect = record.hostProc->renderRect;
  record.inLoPlane = record.outLoPlane = 0;
  record.inHiPlane = record.outHiPlane = int16_t(planes - 1);
  GrowRect(record.inRect, record.filterRect, int16_t(s.width + s.edgeSmoothness + s.cornerSmoothness));
  if (record.haveMask != 0) record.maskRect = record.inRect;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  const int32_t bytes = record.inHiPlane - record.inLoPlane + 1;
  const int32_t colours = bytes - (record.outTransparencyMask != 0 && bytes > 1 ? 1 : 0);
  int16_t result = 0;
  if (!IsEmpty(record.outRect) && record.inData != nullptr && record.outData != nullptr)
    result = DrawBevel(record, s, bytes, colours);
  if (result == 0) result = CountRenderProgress(record, s.progress, Area(record.outRect));
  ClearRenderCall(record, planes);
  return result;
}

}  // namespace lm::pixelfx

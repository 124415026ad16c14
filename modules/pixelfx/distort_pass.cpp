#include "distort_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixelkit/pixel_rows.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kDistortNoRoomString = 14207;
constexpr double kCubicA = -0.6;

// The rows and columns (input-area coordinates) the points read.
Rect16 ReachOf(const SourcePoint* points, int32_t count, int32_t height, int32_t width) {
  int32_t top = height, left = width, bottom = 0, right = 0;
  for (int32_t i = 0; i < count; ++i) {
    const SourcePoint& p = points[i];
    if (p.kind == SourceKind::kNearest) {
      top = std::min(top, p.row);
      bottom = std::max(bottom, p.row + 1);
      left = std::min(left, p.column);
      right = std::max(right, p.column + 1);
    } else if (p.kind == SourceKind::kCubic) {
      top = std::min(top, std::clamp(p.row - 1, 0, height - 1));
      bottom = std::max(bottom, std::clamp(p.row + 2, 0, height - 1) + 1);
      left = std::min(left, std::clamp(p.column - 1, 0, width - 1));
      right = std::max(right, std::clamp(p.column + 2, 0, width - 1) + 1);
    }
  }
  if (top >= bottom || left >= right) return {};
  return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

struct BandJob {
  const SourcePoint* points;
  const pixelkit::CubicTaps* taps;  // beside each point, its cubic's weights
};

void SampleBand(const Rect16* band, FilterRecord* record, void*, void* context) {
  const auto& job = *static_cast<const BandJob*>(context);
  const Rect16& out = record->outRect;
  const int32_t width = out.right - out.left;
  const uint8_t background = record->backColor[std::clamp<int32_t>(record->outLoPlane, 0, 3)];
  for (int32_t row = band->top; row < band->bottom; ++row) {
    uint8_t* line = static_cast<uint8_t*>(record->outData) + int64_t(row - out.top) * record->outRowBytes;
    const SourcePoint* points = job.points + int64_t(row - out.top) * width;
    const pixelkit::CubicTaps* taps = job.taps + int64_t(row - out.top) * width;
    for (int32_t column = band->left; column < band->right; ++column) {
      const SourcePoint& p = points[column - out.left];
      if (p.kind == SourceKind::kKeep) continue;
      line[column - out.left] =
          p.kind == SourceKind::kBackground ? background : SampleSource(*record, p, taps[column - out.left]);
    }
  }
}

}  // namespace

pixelkit::CubicTaps CubicTapsOf(const SourcePoint& point) {
  return pixelkit::CubicTapsAt(float(point.x - point.column), float(point.y - point.row), kCubicA);
}

uint8_t SampleSource(const FilterRecord& record, const SourcePoint& point, const pixelkit::CubicTaps& taps) {
  const auto* in = static_cast<const uint8_t*>(record.inData);
  const Rect16& f = record.filterRect;
  // Input-area coordinates to the delivered rectangle's.
  const int32_t dx = f.left - record.inRect.left, dy = f.top - record.inRect.top;
  if (point.kind == SourceKind::kNearest) return in[int64_t(point.row + dy) * record.inRowBytes + point.column + dx];
  const int32_t height = f.bottom - f.top, width = f.right - f.left;
  uint8_t block[16];
  if (point.column >= 1 && point.row >= 1 && point.column + 2 < width && point.row + 2 < height) {
    // The whole neighbourhood lies inside: four rows of four, unclamped.
    const uint8_t* first = in + int64_t(point.row - 1 + dy) * record.inRowBytes + (point.column - 1 + dx);
    for (int32_t r = 0; r < 4; ++r) std::memcpy(block + 4 * r, first + int64_t(r) * record.inRowBytes, 4);
    return pixelkit::CubicInterpolate(block, taps);
  }
  for (int32_t r = 0; r < 4; ++r) {
    const int32_t y = std::clamp(point.row - 1 + r, 0, height - 1) + dy;
    for (int32_t c = 0; c < 4; ++c) {
      const int32_t x = std::clamp(point.column - 1 + c, 0, width - 1) + dx;
      block[4 * r + c] = in[int64_t(y) * record.inRowBytes + x];
    }
  }
  return pixelkit::CubicInterpolate(block, taps);
}

// The sources of the work rectangle being rendered, and after them the
// weights of their cubics: made with its first plane, used by every plane of
// it, freed when the rectangle is done.
struct DistortTable {
  MemBlock block = nullptr;
  Rect16 rect{};
  Rect16 reach{};
};
static DistortTable gDistortTable;

void FreeDistortTable() {
  if (gDistortTable.block != nullptr) Host().FreeMemBlock(gDistortTable.block);
  gDistortTable = {};
}

int16_t DistortPassContinue(FilterRecord& record, const DistortShape& shape, Progress& progress) {
  FilterHostExtension& host = *record.hostProc;
  record.outRect = host.renderRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  const Rect16 out = record.outRect, f = record.filterRect;
  const int32_t count = Area(out);
  DistortTable& table = gDistortTable;
  const bool same = table.block != nullptr && record.outLoPlane > 0 && std::memcmp(&table.rect, &out, sizeof out) == 0;
  if (!same) {
    FreeDistortTable();
    if (count > 0) {
      const uint32_t bytes = uint32_t(count) * uint32_t(sizeof(SourcePoint) + sizeof(pixelkit::CubicTaps));
      if (const int16_t status = Host().NewMemBlock(&table.block, bytes); status != 0) {
        table.block = nullptr;
        Host().ShowErrorAlert(status, ToolString().FromResource(kDistortNoRoomString), ToolString());
        return status;
      }
      auto* points = static_cast<SourcePoint*>(table.block);
      shape.map(record, out, points, shape.context);
      auto* taps = reinterpret_cast<pixelkit::CubicTaps*>(points + count);
      for (int32_t i = 0; i < count; ++i)
        if (points[i].kind == SourceKind::kCubic) taps[i] = CubicTapsOf(points[i]);
      table.rect = out;
      table.reach = ReachOf(points, count, f.bottom - f.top, f.right - f.left);
    }
  }
  const Rect16 reach = table.reach;
  // Only the input the sources reach is asked for.
  record.inRect = IsEmpty(reach) ? Rect16{}
                                 : Rect16{int16_t(reach.top + f.top), int16_t(reach.left + f.left),
                                          int16_t(reach.bottom + f.top), int16_t(reach.right + f.left)};
  const int16_t status = record.advanceState();
  if (status == 0 && count > 0 && record.outData != nullptr && !IsEmpty(record.outRect) &&
      (record.inData != nullptr || IsEmpty(reach))) {
    const auto* points = static_cast<const SourcePoint*>(table.block);
    BandJob job{points, reinterpret_cast<const pixelkit::CubicTaps*>(points + count)};
    if (shape.inBands) {
      Rect16 bands[kFilterMaxBands];
      const int32_t n = SplitRectIntoBands(1, std::clamp<int32_t>(host.bandCount, 1, kFilterMaxBands), &out, bands);
      host.RunBands(int16_t(n), bands, &SampleBand, &job);
    } else {
      SampleBand(&out, &record, nullptr, &job);
    }
  }
  if (status != 0) {
    FreeDistortTable();
    return status;
  }
  const int16_t ended = EndPlane(record, PlaneRule::kWithTransparency, false, progress);
  if (IsEmpty(record.outRect) || ended != 0) FreeDistortTable();
  return ended;
}

}  // namespace lm::pixelfx

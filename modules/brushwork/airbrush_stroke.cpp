#include "airbrush_stroke.h"

#include <algorithm>

#include "coverage_ops.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr double kRepeatSeconds = 0.25;
constexpr double kCompositeSeconds = 1.0;

double gRepeatTimer = 0.0;

bool Empty(const Rect16& r) { return r.bottom <= r.top || r.right <= r.left; }

Rect16 Intersect(const Rect16& a, const Rect16& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

Rect16 Union(const Rect16& a, const Rect16& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Where a dab may land: the filter's area, the image itself (no tile may
// reach past it into a buffer of one tile) and, for a floating selection,
// the whole image it floats over.
Rect16 ClipDab(const FilterRecord& record, const Rect16& dab) {
  Rect16 clipped = Intersect(dab, record.filterRect);
  clipped = Intersect(clipped, Rect16{0, 0, record.imageSize.v, record.imageSize.h});
  if (record.isFloating != 0) {
    const Point16 at = record.floatCoord, whole = record.wholeSize;
    clipped =
        Intersect(clipped, Rect16{Clamp16(-at.v), Clamp16(-at.h), Clamp16(whole.v - at.v), Clamp16(whole.h - at.h)});
  }
  return clipped;
}

int16_t Composite(FilterRecord& record, AirbrushStroke& stroke) {
  if (const int16_t error = ApplyDabInTiles(&record, &stroke.head, &stroke.pending); error != 0) return error;
  stroke.pending = {};
  stroke.lastCompositing = Host().GetTimeSeconds();
  return 0;
}

int32_t Pressure(const PaintParams& params) { return std::clamp<int32_t>(params.pressure, 0, kFullPressure); }

// The brush at size s (below 1): its rows shrunk into the buffer, then its
// columns in place.
void ScaleMask(const PaintParams& params, AirbrushStroke& stroke, int32_t rows, int32_t columns) {
  const int32_t brushRows = params.brushBounds.bottom, brushColumns = params.brushBounds.right;
  for (int32_t r = 0; r < brushRows; ++r) {
    pixelkit::ShrinkRowByAveraging(brushColumns, params.brushMask + intptr_t(r) * params.brushMaskRowBytes, 1, columns,
                                   stroke.scaledMask + intptr_t(r) * columns, 1);
  }
  for (int32_t c = 0; c < columns; ++c)
    pixelkit::ShrinkRowByAveraging(brushRows, stroke.scaledMask + c, columns, rows, stroke.scaledMask + c, columns);
}

int16_t LayDab(FilterRecord& record, AirbrushStroke& stroke) {
  PaintParams& params = *record.paintParams;
  const int32_t pressure = Pressure(params);
  double size = 1.0;
  if (stroke.fadeSize != 0) size = stroke.fade;
  if (stroke.pressureSize != 0 && pressure != 0) size = pressure * size / 65536.0;
  if (stroke.fadeSteps != 0 && stroke.fade > 0.0) {
    stroke.fade -= 1.0 / stroke.fadeSteps;
    if (stroke.fade < 0.0) {
      stroke.fade = 0.0;
      stroke.fadeSteps = 0;
    }
  }
  uint32_t strength = stroke.amount;
  if (stroke.fadeAmount != 0) strength = uint32_t(strength * stroke.fade);
  if (stroke.pressureAmount != 0 && pressure != 0)
    strength = uint32_t((uint64_t(strength) * uint32_t(pressure)) >> 16) & 0xFF;
  stroke.dabCounter = int16_t(stroke.dabCounter - int32_t(params.spacing * size + 0.5));

  const int32_t brushRows = params.brushBounds.bottom, brushColumns = params.brushBounds.right;
  const int32_t rows = int32_t(brushRows * size + 0.5), columns = int32_t(brushColumns * size + 0.5);
  const int32_t hotV = int32_t(params.brushHotspot.v * size + 0.5), hotH = int32_t(params.brushHotspot.h * size + 0.5);
  const int32_t top = (params.pointerV >> 16) - hotV, left = (params.pointerH >> 16) - hotH;
  const Rect16 dab{Clamp16(top), Clamp16(left), Clamp16(top + rows), Clamp16(left + columns)};
  const Rect16 clipped = ClipDab(record, dab);
  if (Empty(clipped) || params.brushMask == nullptr) return 0;

  const uint8_t* mask = params.brushMask;
  int32_t maskRowBytes = params.brushMaskRowBytes;
  if (size != 1.0) {
    ScaleMask(params, stroke, rows, columns);
    mask = stroke.scaledMask;
    maskRowBytes = columns;
  }

  int16_t result = 0;
  for (int32_t row = clipped.top; result == 0 && row < clipped.bottom;) {
    const int32_t rowEnd = std::min<int32_t>((row / kStrokeTile + 1) * kStrokeTile, clipped.bottom);
    for (int32_t col = clipped.left; result == 0 && col < clipped.right;) {
      const int32_t colEnd = std::min<int32_t>((col / kStrokeTile + 1) * kStrokeTile, clipped.right);
      params.tileRect = {int16_t(row), int16_t(col), int16_t(rowEnd), int16_t(colEnd)};
      result = record.advanceState();
      // The host answers with the part of the tile it delivered.
      const Rect16 got =
          Intersect(params.tileRect, Rect16{int16_t(row), int16_t(col), int16_t(rowEnd), int16_t(colEnd)});
      if (result == 0 && params.tileData != nullptr && !Empty(got)) {
        AccumulateCoverage(got.bottom - got.top, got.right - got.left,
                           mask + intptr_t(got.top - top) * maskRowBytes + (got.left - left), params.tileData,
                           maskRowBytes, params.tileRowBytes, strength);
      }
      col = colEnd;
    }
    row = rowEnd;
  }
  params.tileRect = {};
  if (result != 0) return result;

  const Rect16& p = stroke.pending;
  const int32_t pendingArea = (p.bottom - p.top) * (p.right - p.left);
  if (params.flushThreshold <= pendingArea || Host().GetTimeSeconds() - stroke.lastCompositing >= kCompositeSeconds)
    result = Composite(record, stroke);
  stroke.pending = Empty(stroke.pending) ? clipped : Union(stroke.pending, clipped);
  return result;
}

}  // namespace

double AirbrushRepeatTimer() { return gRepeatTimer; }

int16_t AirbrushStrokeBegin(FilterRecord& record, AirbrushStroke& stroke) {
  if (const int16_t error = AllocStrokeBuffer(&record, &stroke.head); error != 0) return error;
  PaintParams& params = *record.paintParams;
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right, 0);
  stroke.scaledMask = static_cast<uint8_t*>(Host().AllocMemBlock(uint32_t(std::max(rows * columns, 1)), 2));
  if (stroke.scaledMask == nullptr) {
    FreeStrokeBuffer(&record, &stroke.head);
    return int16_t(kResultOutOfMemory);
  }
  if (params.setStrokeActive != nullptr) params.setStrokeActive(1);
  stroke.dabCounter = int16_t(params.spacing);
  stroke.fade = 1.0;
  stroke.head.dissolveState = Host().GetTickCount();
  stroke.lastPointerV = stroke.lastPointerH = -1;
  stroke.pending = {};
  stroke.lastCompositing = 0.0;
  params.flushThreshold = int32_t(double(rows * columns) * 2.26 + 4093.0);
  return 0;
}

int16_t AirbrushStrokeStep(FilterRecord& record, AirbrushStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  const double now = Host().GetTimeSeconds();
  const bool waited = now - gRepeatTimer >= kRepeatSeconds;
  if (params.pointerH != stroke.lastPointerH || params.pointerV != stroke.lastPointerV) {
    gRepeatTimer = now;
    stroke.dabCounter = int16_t(stroke.dabCounter + 1);
    int16_t result = 0;
    if (stroke.dabCounter >= params.spacing) result = LayDab(record, stroke);
    stroke.lastPointerV = params.pointerV;
    stroke.lastPointerH = params.pointerH;
    return result;
  }
  if (!waited) return Composite(record, stroke);
  stroke.dabCounter = 0;
  // A dab's own error is left for the compositing to answer, as the
  // stationary dab is composited at once.
  LayDab(record, stroke);
  const int16_t result = Composite(record, stroke);
  gRepeatTimer = now;
  return result;
}

int16_t AirbrushStrokeEnd(FilterRecord& record, AirbrushStroke& stroke) {
  Composite(record, stroke);
  if (stroke.scaledMask != nullptr) {
    Host().FreeMemBlock(stroke.scaledMask);
    stroke.scaledMask = nullptr;
  }
  FreeStrokeBuffer(&record, &stroke.head);
  return 0;
}

void AirbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  if (result == nullptr) return;
  auto* stroke = data != nullptr ? reinterpret_cast<AirbrushStroke*>(*data) : nullptr;
  const bool stroking = selector == 24 || selector == 25 || selector == 28;
  if (stroking && (record == nullptr || record->paintParams == nullptr || stroke == nullptr)) {
    *result = kFilterBadParameters;
    return;
  }
  switch (selector) {
    case kFilterSelectorParameters:
    case kFilterSelectorContinue:
    case kFilterSelectorFinish: *result = 0; return;
    case kFilterSelectorPrepare:
      if (record != nullptr && record->paintParams != nullptr) {
        PaintParams& params = *record->paintParams;
        params.hostRequest1 = 1;
        params.hostRequest2 = 1;
        params.hostRequest3 = 0;
        params.hostRequest4 = 1;
      }
      *result = 0;
      return;
    case kFilterSelectorStart:
      gRepeatTimer = 0.0;
      *result = 0;
      return;
    case 24: *result = AirbrushStrokeBegin(*record, *stroke); return;
    case 25: *result = AirbrushStrokeStep(*record, *stroke); return;
    case 28: *result = AirbrushStrokeEnd(*record, *stroke); return;
    default: return;  // not a selector of the Airbrush: nothing happens
  }
}

}  // namespace lm::brushwork

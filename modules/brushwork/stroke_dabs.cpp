#include "stroke_dabs.h"

#include <algorithm>

#include "coverage_ops.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {

Rect16 IntersectRects(const Rect16& a, const Rect16& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

Rect16 UniteRects(const Rect16& a, const Rect16& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

int16_t ClampTo16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

Rect16 ClipDab(const FilterRecord& record, const Rect16& dab) {
  Rect16 clipped = IntersectRects(dab, record.filterRect);
  clipped = IntersectRects(clipped, Rect16{0, 0, record.imageSize.v, record.imageSize.h});
  if (record.isFloating != 0) {
    const Point16 at = record.floatCoord, whole = record.wholeSize;
    clipped = IntersectRects(
        clipped, Rect16{ClampTo16(-at.v), ClampTo16(-at.h), ClampTo16(whole.v - at.v), ClampTo16(whole.h - at.h)});
  }
  return clipped;
}

int32_t PenPressure(const PaintParams& params) { return std::clamp<int32_t>(params.pressure, 0, kFullPressure); }

double DabSize(const BrushStroke& stroke, const PaintParams& params) {
  const int32_t pressure = PenPressure(params);
  double size = 1.0;
  if (stroke.fadeSize != 0) size = stroke.fade;
  if (stroke.pressureSize != 0 && pressure != 0) size = pressure * size / 65536.0;
  return size;
}

uint8_t DabStrength(const BrushStroke& stroke, const PaintParams& params) {
  const int32_t pressure = PenPressure(params);
  uint32_t strength = stroke.amount;
  if (stroke.fadeAmount != 0) strength = uint32_t(strength * stroke.fade);
  if (stroke.pressureAmount != 0 && pressure != 0)
    strength = uint32_t((uint64_t(strength) * uint32_t(pressure)) >> 16) & 0xFF;
  return uint8_t(std::min<uint32_t>(strength, 255));
}

void StepFade(BrushStroke& stroke) {
  if (stroke.fadeSteps == 0 || stroke.fade <= 0.0) return;
  stroke.fade -= 1.0 / stroke.fadeSteps;
  if (stroke.fade < 0.0) {
    stroke.fade = 0.0;
    stroke.fadeSteps = 0;
  }
}

DabPlace PlaceDab(const FilterRecord& record, double size) {
  const PaintParams& params = *record.paintParams;
  DabPlace place;
  place.rows = int32_t(params.brushBounds.bottom * size + 0.5);
  place.columns = int32_t(params.brushBounds.right * size + 0.5);
  const int32_t hotV = int32_t(params.brushHotspot.v * size + 0.5), hotH = int32_t(params.brushHotspot.h * size + 0.5);
  const int32_t top = (params.pointerV >> 16) - hotV, left = (params.pointerH >> 16) - hotH;
  place.dab = {ClampTo16(top), ClampTo16(left), ClampTo16(top + place.rows), ClampTo16(left + place.columns)};
  place.clipped = ClipDab(record, place.dab);
  // No brush, or a size of no rows or columns: nothing to lay.
  if (params.brushMask == nullptr || place.rows <= 0 || place.columns <= 0) place.clipped = {};
  return place;
}

DabMask SizedMask(const PaintParams& params, BrushStroke& stroke, const DabPlace& place, double size) {
  if (size == 1.0 || stroke.scaledMask == nullptr) return {params.brushMask, params.brushMaskRowBytes};
  const int32_t brushRows = params.brushBounds.bottom, brushColumns = params.brushBounds.right;
  const int32_t rows = place.rows, columns = place.columns;
  for (int32_t r = 0; r < brushRows; ++r) {
    pixelkit::ShrinkRowByAveraging(brushColumns, params.brushMask + intptr_t(r) * params.brushMaskRowBytes, 1, columns,
                                   stroke.scaledMask + intptr_t(r) * columns, 1);
  }
  for (int32_t c = 0; c < columns; ++c)
    pixelkit::ShrinkRowByAveraging(brushRows, stroke.scaledMask + c, columns, rows, stroke.scaledMask + c, columns);
  return {stroke.scaledMask, columns};
}

bool IsSmallBrush(const PaintParams& params) {
  return params.brushBounds.right < kSubPixelBrushLimit && params.brushBounds.bottom < kSubPixelBrushLimit;
}

DabMask SubPixelMask(const PaintParams& params, const DabPlace& place, uint8_t (&buffer)[33 * 33]) {
  SmearRowsAndColumns(int16_t(params.pointerH & 0xFFFF), int16_t(params.pointerV & 0xFFFF), place.rows, place.columns,
                      params.brushMask, params.brushMaskRowBytes, buffer, kSubPixelBrushLimit);
  return {buffer, kSubPixelBrushLimit};
}

int16_t RaiseDabCoverage(FilterRecord& record, const DabPlace& place, const DabMask& mask, CoverageRaise raise,
                         uint8_t level) {
  PaintParams& params = *record.paintParams;
  const int16_t result = WalkGridTiles(place.clipped, [&](const Rect16& asked) {
    params.tileRect = asked;
    record.inRect = record.outRect = record.maskRect = {};
    const int16_t error = record.advanceState();
    // The host answers with the part of the tile it delivered.
    const Rect16 got = IntersectRects(params.tileRect, asked);
    if (error == 0 && params.tileData != nullptr && !IsEmptyRect(got)) {
      raise(got.bottom - got.top, got.right - got.left,
            mask.bytes + intptr_t(got.top - place.dab.top) * mask.rowBytes + (got.left - place.dab.left),
            params.tileData, mask.rowBytes, params.tileRowBytes, level);
    }
    return error;
  });
  params.tileRect = {};
  return result;
}

int16_t SettleCoverage(FilterRecord& record) {
  record.outRect = record.inRect = record.paintParams->tileRect = {};
  return record.advanceState();
}

int16_t AllocDabBuffers(FilterRecord& record, BrushStroke& stroke) {
  if (const int16_t error = AllocStrokeBuffer(&record, &stroke.head); error != 0) return error;
  if (const int16_t error = AllocScaledMask(record, stroke); error != 0) {
    FreeStrokeBuffer(&record, &stroke.head);
    return error;
  }
  return 0;
}

void FreeDabBuffers(FilterRecord& record, BrushStroke& stroke) {
  FreeScaledMask(stroke);
  FreeStrokeBuffer(&record, &stroke.head);
}

int16_t AllocScaledMask(const FilterRecord& record, BrushStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom - params.brushBounds.top, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right - params.brushBounds.left, 0);
  stroke.scaledMask = static_cast<uint8_t*>(Host().AllocMemBlock(uint32_t(std::max(rows * columns, 1)), 2));
  return stroke.scaledMask == nullptr ? int16_t(kResultOutOfMemory) : int16_t(0);
}

void FreeScaledMask(BrushStroke& stroke) {
  if (stroke.scaledMask != nullptr) {
    Host().FreeMemBlock(stroke.scaledMask);
    stroke.scaledMask = nullptr;
  }
}

void StartBrushStroke(FilterRecord& record, BrushStroke& stroke) {
  PaintParams& params = *record.paintParams;
  if (params.setStrokeActive != nullptr) params.setStrokeActive(1);
  stroke.dabCounter = int16_t(params.spacing);
  stroke.fade = 1.0;
  stroke.head.dissolveState = Host().GetTickCount();
  stroke.lastPointerV = stroke.lastPointerH = -1;
  stroke.pending = {};
  stroke.lastCompositing = 0.0;
}

int32_t FlushThreshold(const PaintParams& params) {
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right, 0);
  return int32_t(double(rows * columns) * 2.26 + 4093.0);
}

void SetCommonRequests(FilterRecord* record) {
  if (record == nullptr || record->paintParams == nullptr) return;
  PaintParams& params = *record->paintParams;
  params.hostRequest1 = 1;
  params.hostRequest2 = 1;
  params.hostRequest3 = 0;
  params.hostRequest4 = 1;
}

bool WastefulFlushDue(const Rect16& pending, const Rect16& dab, double lastCompositing) {
  return RectArea(PendingWith(pending, dab)) > RectArea(pending) + RectArea(dab) + kWastedPixels ||
         Host().GetTimeSeconds() - lastCompositing > 1.0;
}

}  // namespace lm::brushwork

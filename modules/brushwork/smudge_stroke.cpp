#include "smudge_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixelkit/pixel_rows.h"
#include "retouch_pixels.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

void FreeFinger(FilterRecord&, SmudgeStroke& stroke) {
  for (uint8_t** buffer : {&stroke.carried, &stroke.pickup}) {
    if (*buffer != nullptr) Host().FreeHeapBlock(*buffer);
    *buffer = nullptr;
  }
}

int16_t SmudgePrepare(FilterRecord& record, SmudgeStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  stroke.bufferRowBytes = std::max<int32_t>(params.brushBounds.right - params.brushBounds.left, 0);
  stroke.planeBytes = std::max<int32_t>(params.brushBounds.bottom - params.brushBounds.top, 0) * stroke.bufferRowBytes;
  const uint32_t bytes = uint32_t(std::max(stroke.planeBytes * std::max<int32_t>(record.planes, 1), 1));
  stroke.carried = static_cast<uint8_t*>(Host().AllocHeapBlock(bytes));
  if (stroke.carried != nullptr) stroke.pickup = static_cast<uint8_t*>(Host().AllocHeapBlock(bytes));
  if (stroke.pickup == nullptr) {
    FreeFinger(record, stroke);
    return int16_t(kResultOutOfMemory);
  }
  // A plane the first load cannot fetch holds no stale bytes.
  std::memset(stroke.carried, 0, bytes);
  std::memset(stroke.pickup, 0, bytes);
  return 0;
}

int16_t SmudgeStrokeBegin(FilterRecord& record, SmudgeStroke& stroke) {
  if (const int16_t error = AllocScaledMask(record, stroke); error != 0) return error;
  StartBrushStroke(record, stroke);
  stroke.subPixel = IsSmallBrush(*record.paintParams) ? 1 : 0;
  record.paintParams->flushThreshold = FlushThreshold(*record.paintParams);
  stroke.firstDab = 1;
  return 0;
}

// The finger's first load: the image under the brush at the pointer's
// nearest pixel, the edge repeated past the image; or the foreground colour.
void LoadFinger(FilterRecord& record, SmudgeStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  const int32_t rows = params.brushBounds.bottom - params.brushBounds.top;
  const int32_t top = ((params.pointerV + 32768) >> 16) - params.brushHotspot.v;
  const int32_t left = ((params.pointerH + 32768) >> 16) - params.brushHotspot.h;
  const Rect16 under{ClampTo16(top), ClampTo16(left), ClampTo16(top + rows), ClampTo16(left + stroke.bufferRowBytes)};
  for (int16_t p = 0; p < record.planes; ++p) {
    uint8_t* plane = stroke.carried + intptr_t(p) * stroke.planeBytes;
    if (stroke.fingerPainting != 0) {
      std::memset(plane, p < 4 ? record.foreColor[p] : 255, size_t(stroke.planeBytes));
      continue;
    }
    record.inputPadding = kFilterPadReplicate;
    // A plane the host cannot give keeps what the finger held.
    WalkGridTiles(under, [&](const Rect16& tile) {
      record.inRect = tile;
      record.outRect = {};
      record.inLoPlane = record.inHiPlane = p;
      if (record.advanceState() != 0 || record.inData == nullptr || !(record.inRect == tile)) return int16_t(0);
      pixelkit::CopyPixelRows(tile.bottom - tile.top, tile.right - tile.left,
                              static_cast<const uint8_t*>(record.inData), record.inRowBytes, 1,
                              plane + intptr_t(tile.top - under.top) * stroke.bufferRowBytes + (tile.left - under.left),
                              stroke.bufferRowBytes, 1);
      return int16_t(0);
    });
  }
  record.inRect = {};
  stroke.firstDab = 0;
}

int16_t SmudgeDab(FilterRecord& record, SmudgeStroke& stroke) {
  PaintParams& params = *record.paintParams;
  const double size = DabSize(stroke, params);
  const uint8_t strength = DabStrength(stroke, params);
  StepFade(stroke);
  stroke.dabCounter = int16_t(std::trunc(stroke.dabCounter - (params.spacing * size + 0.5)));
  const DabPlace place = PlaceDab(record, size);
  if (IsEmptyRect(place.clipped)) return 0;
  uint8_t smeared[kSubPixelBrushLimit * kSubPixelBrushLimit];
  const DabMask mask = size == 1.0 && stroke.subPixel != 0 ? SubPixelMask(params, place, smeared)
                                                           : SizedMask(params, stroke, place, size);
  int16_t result = 0;
  for (int16_t p = 0; stroke.mode == kBlendNormal && p < record.planes && result == 0; ++p) {
    result = WalkGridTiles(place.clipped, [&](const Rect16& tile) {
      record.inRect = {};
      record.outRect = tile;
      record.outLoPlane = record.outHiPlane = p;
      if (const int16_t error = record.advanceState(); error != 0) return error;
      if (record.outData == nullptr || !(record.outRect == tile)) return int16_t(kFilterBadParameters);
      auto* out = static_cast<uint8_t*>(record.outData);
      const int32_t rows = tile.bottom - tile.top, columns = tile.right - tile.left;
      const intptr_t at = intptr_t(tile.top - place.dab.top) * stroke.bufferRowBytes + (tile.left - place.dab.left);
      uint8_t* carried = stroke.carried + intptr_t(p) * stroke.planeBytes + at;
      uint8_t* pickup = stroke.pickup + intptr_t(p) * stroke.planeBytes + at;
      const uint8_t* m = mask.bytes + intptr_t(tile.top - place.dab.top) * mask.rowBytes + (tile.left - place.dab.left);
      // What lay there before the finger, then the finger, then what it takes up.
      pixelkit::CopyPixelRows(rows, columns, out, record.outRowBytes, 1, pickup, stroke.bufferRowBytes, 1);
      SmudgeBlendPlane(rows, columns, out, record.outRowBytes, carried, stroke.bufferRowBytes, m, mask.rowBytes, out,
                       record.outRowBytes, strength);
      BlendImageOpacity(rows, columns, carried, stroke.bufferRowBytes, pickup, stroke.bufferRowBytes, carried,
                        stroke.bufferRowBytes, strength);
      return int16_t(0);
    });
  }
  const int32_t united = RectArea(PendingWith(stroke.pending, place.clipped));
  if (params.flushThreshold <= united || Host().GetTimeSeconds() - stroke.lastCompositing >= 1.0)
    result = TellPendingArea(record, stroke);
  stroke.pending = PendingWith(stroke.pending, place.clipped);
  return result;
}

int16_t SmudgeStrokeStep(FilterRecord& record, SmudgeStroke& stroke) {
  if (stroke.firstDab != 0) LoadFinger(record, stroke);
  const PaintParams& params = *record.paintParams;
  if (params.pointerV == stroke.lastPointerV && params.pointerH == stroke.lastPointerH)
    return TellPendingArea(record, stroke);
  const int16_t result = SmudgeDab(record, stroke);
  stroke.lastPointerV = params.pointerV;
  stroke.lastPointerH = params.pointerH;
  return result;
}

int16_t SmudgeStrokeEnd(FilterRecord& record, SmudgeStroke& stroke) {
  const int16_t error = TellPendingArea(record, stroke);
  FreeScaledMask(stroke);
  return error;
}

}  // namespace

void SmudgeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<SmudgeStroke>(
      selector, record, data, result,
      {nullptr, nullptr, &SmudgeStrokeBegin, &SmudgeStrokeStep, &SmudgeStrokeEnd, &SmudgePrepare, &FreeFinger});
}

}  // namespace lm::brushwork

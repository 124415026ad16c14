#include "pencil_stroke.h"

#include <cstring>

#include "sdk/image_records.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"
#include "stroke_dabs.h"

namespace lm::brushwork {
namespace {

constexpr uint32_t kPencilBatchTicks = 15;
constexpr int32_t kPencilWaste = 8;

int16_t CompositePencil(FilterRecord& record, PencilStroke& stroke) {
  stroke.head.blendMode = kBlendNormal;
  Rect16 area = stroke.pending;
  if (const int16_t error = ApplyDabInTiles(&record, &stroke.head, &area); error != 0) return error;
  stroke.pending = {};
  stroke.lastCompositingTick = Host().GetTickCount();
  return 0;
}

// Whether the pixel under the stroke's start has the foreground colour in
// every plane; the error of a probe that failed.
int16_t StartsOnForeground(FilterRecord& record, bool& matched) {
  const PaintParams& params = *record.paintParams;
  const int32_t v = params.pointerV >> 16, h = params.pointerH >> 16;
  const int16_t planes = record.outTransparencyMask != 0 ? record.outLayerPlanes : record.planes;
  matched = false;
  for (int16_t p = 0; p < planes; ++p) {
    record.inLoPlane = record.inHiPlane = p;
    record.inRect = {ClampTo16(v), ClampTo16(h), ClampTo16(v + 1), ClampTo16(h + 1)};
    if (const int16_t error = record.advanceState(); error != 0) return error;
    const auto* in = static_cast<const uint8_t*>(record.inData);
    if (in == nullptr) {
      matched = false;
      break;
    }
    if (record.imageMode == kModeBitmap) {
      const bool set = h >= 0 && (in[0] & (0x80 >> (h % 8))) != 0;
      const bool dark = record.foreColor[0] < 128;
      matched = set == dark;  // the last plane probed decides
      continue;
    }
    const uint8_t fore = p < 4 ? record.foreColor[p] : 0;
    matched = in[0] == fore;
    if (!matched) break;
  }
  return 0;
}

int16_t SetPixel(FilterRecord& record, PencilStroke& stroke) {
  PaintParams& params = *record.paintParams;
  const int32_t v = params.pointerV >> 16, h = params.pointerH >> 16;
  const Rect16 pixel = ClipDab(record, Rect16{ClampTo16(v), ClampTo16(h), ClampTo16(v + 1), ClampTo16(h + 1)});
  if (IsEmptyRect(pixel)) return 0;
  params.tileRect = pixel;
  int16_t result = record.advanceState();
  if (result == 0) {
    if (params.tileData != nullptr) params.tileData[0] = 255;
    record.outRect = record.inRect = params.tileRect = {};
    result = record.advanceState();
  }
  const Rect16 united = PendingWith(stroke.pending, pixel);
  const bool spread = RectArea(united) > RectArea(stroke.pending) + RectArea(pixel) + kPencilWaste;
  if (spread || Host().GetTickCount() - stroke.lastCompositingTick > kPencilBatchTicks) {
    const int16_t error = CompositePencil(record, stroke);
    if (error != 0) result = error;
  }
  stroke.pending = PendingWith(stroke.pending, pixel);
  return result;
}

}  // namespace

int16_t PencilStrokeBegin(FilterRecord& record, PencilStroke& stroke) {
  if (const int16_t error = AllocStrokeBuffer(&record, &stroke.head); error != 0) return error;
  PaintParams& params = *record.paintParams;
  if (params.setStrokeActive != nullptr) params.setStrokeActive(1);
  stroke.lastPointerV = stroke.lastPointerH = -1;
  stroke.pending = {};
  stroke.lastCompositingTick = 0;
  bool matched = false;
  if (const int16_t error = StartsOnForeground(record, matched); error != 0) {
    FreeStrokeBuffer(&record, &stroke.head);
    return error;
  }
  record.inRect = {};
  if (matched) std::memcpy(record.foreColor, record.backColor, 4);
  return 0;
}

int16_t PencilStrokeStep(FilterRecord& record, PencilStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  if (params.pointerH == stroke.lastPointerH && params.pointerV == stroke.lastPointerV)
    return CompositePencil(record, stroke);
  const int16_t result = SetPixel(record, stroke);
  stroke.lastPointerV = params.pointerV;
  stroke.lastPointerH = params.pointerH;
  return result;
}

int16_t PencilStrokeEnd(FilterRecord& record, PencilStroke& stroke) {
  CompositePencil(record, stroke);
  FreeStrokeBuffer(&record, &stroke.head);
  return 0;
}

namespace {
// A start outside the image probes the nearest edge pixel.
void RequestEdgePadding(FilterRecord& record, PencilStroke&) { record.inputPadding = kFilterPadReplicate; }
}  // namespace

void PencilEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<PencilStroke>(selector, record, data, result,
                            {&RequestEdgePadding, nullptr, &PencilStrokeBegin, &PencilStrokeStep, &PencilStrokeEnd});
}

}  // namespace lm::brushwork

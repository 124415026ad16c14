#include "neon_stroke.h"

#include <algorithm>
#include <cmath>

#include "brush_pointer.h"
#include "brush_strokes.h"
#include "coverage_ops.h"
#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "paint_module_record.h"
#include "sdk/paint_records.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

int16_t RequestNeonPlanes(FilterRecord& record, const Rect16& tile, int16_t plane) {
  record.inRect = record.outRect = tile;
  record.inLoPlane = record.inHiPlane = record.outLoPlane = record.outHiPlane = plane;
  return record.advanceState();
}

int16_t CompositeNeonPending(FilterRecord& record, BrushStroke& stroke) {
  auto& neon = static_cast<NeonStroke&>(stroke);
  return WalkGridTiles(stroke.pending, [&](const Rect16& tile) { return CompositeNeonTile(record, neon, tile); });
}

const StrokeRules kNeonRules{.raise = &RaiseTowardLevel,
                             .strengthAfterFade = false,
                             .counter = CounterRule::kTruncatedDifference,
                             .flush = FlushRule::kWaste,
                             .flushBeforeCoverage = false,
                             .settle = true,
                             .paintbrushPlacement = false,
                             .composite = &CompositeNeonPending};

}  // namespace

double BiasCurve(double a, double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return a > 0.0 ? 1.0 : 0.0;
  if (a <= 0.0) return 0.0;
  return t / ((1.0 / a - 2.0) * (1.0 - t) + 1.0);
}

void BuildGlowRamps(const FilterRecord& record, NeonStroke& stroke) {
  const double a = (255 - stroke.glow) / 255.0;
  const int32_t planes = std::max<int32_t>(record.planes, 0);
  stroke.ramps.assign(size_t(planes) * 256, 0);
  for (int32_t p = 0; p < planes; ++p) {
    const uint32_t fore = p < 4 ? record.foreColor[p] : 0, back = p < 4 ? record.backColor[p] : 255;
    for (uint32_t v = 0; v < 256; ++v) {
      const uint32_t u = uint32_t(std::trunc(255.0 * BiasCurve(a, v / 255.0)));
      stroke.ramps[size_t(p) * 256 + v] = uint8_t((fore * u + back * (255 - u)) / 255);
    }
  }
  for (int32_t v = 0; v < 256; ++v) stroke.coverageMap[v] = uint8_t(v);
}

int16_t CompositeNeonTile(FilterRecord& record, NeonStroke& stroke, const Rect16& tile) {
  PaintParams& params = *record.paintParams;
  const int32_t rows = tile.bottom - tile.top, columns = tile.right - tile.left;
  params.tileRect = tile;
  int16_t planes = record.planes;
  Channel* matte = nullptr;
  if (record.outTransparencyMask == 0) {
    if (record.inTransparencyMask != 0) matte = GetTransparencyChannelRef(params.paintImage);
  } else {
    planes = record.outLayerPlanes;
    if (const int16_t error = RequestNeonPlanes(record, tile, record.outLayerPlanes); error != 0) return error;
    if (record.inData != nullptr && record.outData != nullptr && params.tileData != nullptr) {
      Services().pixelOps->MergeCoverage(rows, columns, static_cast<const uint8_t*>(record.inData), record.inRowBytes,
                                         params.tileData, params.tileRowBytes, static_cast<uint8_t*>(record.outData),
                                         record.outRowBytes);
    }
  }
  for (int16_t p = 0; p < planes && size_t(p) * 256 < stroke.ramps.size(); ++p) {
    if (const int16_t error = RequestNeonPlanes(record, tile, p); error != 0) return error;
    const auto* in = static_cast<const uint8_t*>(record.inData);
    auto* out = static_cast<uint8_t*>(record.outData);
    if (in == nullptr || out == nullptr || params.tileData == nullptr) continue;
    int32_t inRowBytes = record.inRowBytes;
    if (matte != nullptr) {
      if (const int32_t error = mattekit::UnmatteFromWhite(matte, tile, 1, in, inRowBytes, out, record.outRowBytes);
          error != 0)
        return int16_t(error);
      in = out;
      inRowBytes = record.outRowBytes;
    }
    BlendThroughRamp(rows, columns, in, params.tileData, out, inRowBytes, params.tileRowBytes, record.outRowBytes,
                     stroke.ramps.data() + size_t(p) * 256, stroke.coverageMap);
    if (matte != nullptr) {
      if (const int32_t error =
              mattekit::MatteOverWhite(matte, tile, 1, out, record.outRowBytes, out, record.outRowBytes);
          error != 0)
        return int16_t(error);
    }
  }
  record.outRect = record.inRect = params.tileRect = {};
  params.updateFlag = 0;
  params.updateRect = tile;
  if (GetPaintToolMode() == kPointerBrushSize) EndPaintSession();
  const int16_t result = record.advanceState();
  UpdateTransparencyPreview();
  return result;
}

int16_t NeonFlush(FilterRecord& record, NeonStroke& stroke) { return RuledFlush(record, stroke, kNeonRules); }

int16_t NeonStrokeBegin(FilterRecord& record, NeonStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom - params.brushBounds.top, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right - params.brushBounds.left, 0);
  // No mask tile buffer: the host masks the Neon's selection itself.
  stroke.scaledMask = static_cast<uint8_t*>(Host().AllocMemBlock(uint32_t(std::max(rows * columns, 1)), 2));
  if (stroke.scaledMask == nullptr) return int16_t(kResultOutOfMemory);
  StartBrushStroke(record, stroke);
  // Nothing fades and the coverage rises toward full.
  stroke.amount = 255;
  stroke.fadeSteps = 0;
  stroke.fadeAmount = stroke.fadeSize = stroke.pressureAmount = 0;
  return 0;
}

int16_t NeonStrokeStep(FilterRecord& record, NeonStroke& stroke) { return RuledStrokeStep(record, stroke, kNeonRules); }

int16_t NeonStrokeEnd(FilterRecord& record, NeonStroke& stroke) {
  // A failed last compositing is the stroke's failure.
  const int16_t result = NeonFlush(record, stroke);
  if (stroke.scaledMask != nullptr) {
    Host().FreeMemBlock(stroke.scaledMask);
    stroke.scaledMask = nullptr;
  }
  return result;
}

void NeonEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<NeonStroke>(selector, record, data, result,
                          {[](FilterRecord& r, NeonStroke& s) { BuildGlowRamps(r, s); }, nullptr, &NeonStrokeBegin,
                           &NeonStrokeStep, &NeonStrokeEnd});
}

}  // namespace lm::brushwork

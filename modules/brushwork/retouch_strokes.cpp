#include "retouch_strokes.h"

#include <cmath>
#include <cstring>

#include "brush_pointer.h"
#include "brush_strokes.h"
#include "coverage_ops.h"
#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "paint_modes.h"
#include "retouch_pixels.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

// ---- Blur and Sharpen: the kernel under each dab, into the planes at once.

using KernelPixelsFn = void (*)(int32_t, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t, uint8_t);

double gBlurRepeatTime = 0.0;
constexpr double kBlurRepeatSeconds = 0.25;
constexpr int32_t kCurveLimit = 989;

RetouchStroke& AsRetouch(BrushStroke& stroke) { return static_cast<RetouchStroke&>(stroke); }

}  // namespace

int16_t TellPendingArea(FilterRecord& record, BrushStroke& stroke) {
  PaintParams& params = *record.paintParams;
  record.outRect = record.inRect = {};
  params.updateFlag = 0;
  params.updateRect = stroke.pending;
  stroke.lastCompositing = std::trunc(Host().GetTimeSeconds());
  stroke.pending = {};
  if (GetPaintToolMode() == kPointerBrushSize) EndPaintSession();
  const int16_t error = record.advanceState();
  UpdateTransparencyPreview();
  return error;
}

namespace {

// Plane p of `area` gathered from the tiles it crosses into the source buffer.
int16_t GatherPlane(FilterRecord& record, RetouchStroke& stroke, const Rect16& area, int16_t p) {
  return WalkGridTiles(area, [&](const Rect16& tile) {
    record.inRect = tile;
    record.outRect = {};
    record.inLoPlane = record.inHiPlane = p;
    if (const int16_t error = record.advanceState(); error != 0) return error;
    if (record.inData == nullptr || !(record.inRect == tile)) return int16_t(kFilterBadParameters);
    const auto* in = static_cast<const uint8_t*>(record.inData);
    for (int32_t r = tile.top; r < tile.bottom; ++r) {
      std::memcpy(stroke.sourceBuffer + intptr_t(r - area.top) * stroke.sourceRowBytes + (tile.left - area.left),
                  in + intptr_t(r - tile.top) * record.inRowBytes, size_t(tile.right - tile.left));
    }
    return int16_t(0);
  });
}

// The kernel's result of plane p, in the work buffer, brought back into the
// image through the mask, tile by tile; the colour modes keep the planes.
int16_t BlendBack(FilterRecord& record, RetouchStroke& stroke, const DabPlace& place, const DabMask& mask, int16_t p) {
  MaskedBlend blend = MaskedBlend::kNormal;
  if (stroke.mode == kBlendDarken) {
    blend = MaskedBlend::kDarken;
  } else if (stroke.mode == kBlendLighten) {
    blend = MaskedBlend::kLighten;
  } else if (stroke.mode != kBlendNormal) {
    return 0;
  }
  const Rect16 d = place.clipped;
  return WalkGridTiles(d, [&](const Rect16& tile) {
    record.inRect = {};
    record.outRect = tile;
    record.outLoPlane = record.outHiPlane = p;
    if (const int16_t error = record.advanceState(); error != 0) return error;
    if (record.outData == nullptr || !(record.outRect == tile)) return int16_t(kFilterBadParameters);
    auto* out = static_cast<uint8_t*>(record.outData);
    const uint8_t* m = mask.bytes + intptr_t(tile.top - place.dab.top) * mask.rowBytes + (tile.left - place.dab.left);
    const uint8_t* value = stroke.workBuffer + intptr_t(tile.top - d.top) * stroke.workRowBytes + (tile.left - d.left);
    BlendImageMasked(blend, tile.bottom - tile.top, tile.right - tile.left, out, record.outRowBytes, m, mask.rowBytes,
                     value, stroke.workRowBytes, out, record.outRowBytes);
    return int16_t(0);
  });
}

int16_t KernelDab(FilterRecord& record, RetouchStroke& stroke, KernelPixelsFn kernel) {
  PaintParams& params = *record.paintParams;
  const double size = DabSize(stroke, params);
  StepFade(stroke);
  const uint8_t strength = DabStrength(stroke, params);
  stroke.dabCounter = int16_t(std::trunc(stroke.dabCounter - (params.spacing * size + 0.5)));
  DabPlace place = PlaceDab(record, size);
  // Every pixel of the dab keeps its eight neighbours inside the image.
  place.clipped =
      IntersectRects(place.clipped, Rect16{1, 1, int16_t(record.imageSize.v - 1), int16_t(record.imageSize.h - 1)});
  const Rect16 d = place.clipped;
  if (IsEmptyRect(d) || stroke.workBuffer == nullptr) return 0;
  const DabMask mask = SizedMask(params, stroke, place, size);
  const Rect16 grown{int16_t(d.top - 1), int16_t(d.left - 1), int16_t(d.bottom + 1), int16_t(d.right + 1)};
  int16_t result = 0;
  for (int16_t p = 0; p < record.planes && result == 0; ++p) {
    result = GatherPlane(record, stroke, grown, p);
    if (result != 0) break;
    kernel(d.bottom - d.top, d.right - d.left, stroke.sourceBuffer + stroke.sourceRowBytes + 1, stroke.sourceRowBytes,
           stroke.workBuffer, stroke.workRowBytes, strength);
    result = BlendBack(record, stroke, place, mask, p);
  }
  const int32_t united = RectArea(PendingWith(stroke.pending, d));
  if (params.flushThreshold <= united || Host().GetTimeSeconds() - stroke.lastCompositing >= 1.0)
    result = TellPendingArea(record, stroke);
  stroke.pending = PendingWith(stroke.pending, d);
  return result;
}

bool Resting(const PaintParams& params, const BrushStroke& stroke) {
  return params.pointerH == stroke.lastPointerH && params.pointerV == stroke.lastPointerV;
}

int16_t MovingKernelStep(FilterRecord& record, RetouchStroke& stroke, KernelPixelsFn kernel) {
  const PaintParams& params = *record.paintParams;
  stroke.dabCounter = int16_t(stroke.dabCounter + 1);
  int16_t result = 0;
  if (stroke.dabCounter >= params.spacing) result = KernelDab(record, stroke, kernel);
  stroke.lastPointerV = params.pointerV;
  stroke.lastPointerH = params.pointerH;
  return result;
}

int16_t BlurStrokeStep(FilterRecord& record, RetouchStroke& stroke) {
  const double now = Host().GetTimeSeconds();
  if (Resting(*record.paintParams, stroke)) {
    // A resting pointer keeps blurring, a dab every quarter second.
    if (now - gBlurRepeatTime >= kBlurRepeatSeconds) {
      stroke.dabCounter = 0;
      KernelDab(record, stroke, &BlurPixels);
      gBlurRepeatTime = now;
    }
    return TellPendingArea(record, stroke);
  }
  gBlurRepeatTime = now;
  return MovingKernelStep(record, stroke, &BlurPixels);
}

int16_t SharpenStrokeStep(FilterRecord& record, RetouchStroke& stroke) {
  if (Resting(*record.paintParams, stroke)) return TellPendingArea(record, stroke);
  return MovingKernelStep(record, stroke, &SharpenPixels);
}

int16_t KernelPrepare(FilterRecord& record, RetouchStroke& stroke) {
  const PaintParams& params = *record.paintParams;
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom - params.brushBounds.top, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right - params.brushBounds.left, 0);
  stroke.workRowBytes = columns;
  stroke.sourceRowBytes = columns + 2;
  const int32_t work = rows * columns, source = (rows + 2) * (columns + 2);
  stroke.workBuffer = static_cast<uint8_t*>(Host().AllocHeapBlock(uint32_t(work + source)));
  if (stroke.workBuffer == nullptr) return int16_t(kResultOutOfMemory);
  stroke.sourceBuffer = stroke.workBuffer + work;
  return 0;
}

void KernelFinish(FilterRecord&, RetouchStroke& stroke) {
  if (stroke.workBuffer != nullptr) Host().FreeHeapBlock(stroke.workBuffer);
  stroke.workBuffer = stroke.sourceBuffer = nullptr;
}

int16_t RetouchStrokeBegin(FilterRecord& record, RetouchStroke& stroke) {
  if (const int16_t error = AllocScaledMask(record, stroke); error != 0) return error;
  StartBrushStroke(record, stroke);
  return 0;
}

int16_t KernelStrokeBegin(FilterRecord& record, RetouchStroke& stroke) {
  if (const int16_t error = RetouchStrokeBegin(record, stroke); error != 0) return error;
  record.paintParams->flushThreshold = KernelFlushThreshold(*record.paintParams);
  return 0;
}

int16_t KernelStrokeEnd(FilterRecord& record, RetouchStroke& stroke) {
  const int16_t error = TellPendingArea(record, stroke);
  FreeScaledMask(stroke);
  return error;
}

// ---- Burn, Dodge and Sponge: the coverage of the dabs, applied in tiles.

// The tile's planes and, with a transparency channel, the channel its
// colours are matted over white with.
struct TonalPlanes {
  int16_t planes = 0;
  Channel* matte = nullptr;
};
TonalPlanes PlanesOf(const FilterRecord& record) {
  TonalPlanes t;
  t.planes = record.outTransparencyMask != 0 ? record.outLayerPlanes : record.planes;
  if (record.outTransparencyMask != 0 || record.inTransparencyMask != 0)
    t.matte = GetTransparencyChannelRef(record.paintParams->paintImage);
  return t;
}

}  // namespace

int16_t ReportTile(FilterRecord& record, const Rect16& tile) {
  PaintParams& params = *record.paintParams;
  record.outRect = record.inRect = params.tileRect = {};
  params.updateFlag = 0;
  params.updateRect = tile;
  if (GetPaintToolMode() == kPointerBrushSize) EndPaintSession();
  const int16_t error = record.advanceState();
  UpdateTransparencyPreview();
  return error;
}

namespace {

// One request of planes lo..hi of the tile with its coverage; the samples
// to read (unmatted into outData with a transparency channel).
int16_t FetchTile(FilterRecord& record, const Rect16& tile, int16_t lo, int16_t hi, const TonalPlanes& t,
                  const uint8_t** samples, int32_t* rowBytes) {
  record.paintParams->tileRect = tile;
  record.inRect = record.outRect = tile;
  record.inLoPlane = record.outLoPlane = lo;
  record.inHiPlane = record.outHiPlane = hi;
  if (const int16_t error = record.advanceState(); error != 0) return error;
  if (record.inData == nullptr || record.outData == nullptr || record.paintParams->tileData == nullptr)
    return kFilterBadParameters;
  *samples = static_cast<const uint8_t*>(record.inData);
  *rowBytes = record.inRowBytes;
  if (t.matte != nullptr) {
    if (const int32_t error = mattekit::UnmatteFromWhite(t.matte, tile, hi - lo + 1, *samples, *rowBytes,
                                                         static_cast<uint8_t*>(record.outData), record.outRowBytes);
        error != 0)
      return int16_t(error);
    *samples = static_cast<const uint8_t*>(record.outData);
    *rowBytes = record.outRowBytes;
  }
  return 0;
}

int16_t MatteBack(FilterRecord& record, const Rect16& tile, int32_t n, const TonalPlanes& t) {
  if (t.matte == nullptr) return 0;
  auto* out = static_cast<uint8_t*>(record.outData);
  return int16_t(mattekit::MatteOverWhite(t.matte, tile, n, out, record.outRowBytes, out, record.outRowBytes));
}

int16_t TablePlanes(FilterRecord& record, const Rect16& tile, int16_t first, const uint8_t* table) {
  const TonalPlanes t = PlanesOf(record);
  const int32_t rows = tile.bottom - tile.top, columns = tile.right - tile.left;
  for (int16_t p = first; p < t.planes; ++p) {
    const uint8_t* samples = nullptr;
    int32_t rowBytes = 0;
    if (const int16_t error = FetchTile(record, tile, p, p, t, &samples, &rowBytes); error != 0) return error;
    const PaintParams& params = *record.paintParams;
    TableMasked(rows, columns, samples, rowBytes, params.tileData, params.tileRowBytes,
                static_cast<uint8_t*>(record.outData), record.outRowBytes, table);
    if (const int16_t error = MatteBack(record, tile, 1, t); error != 0) return error;
  }
  return ReportTile(record, tile);
}

int16_t ApplyPending(FilterRecord& record, BrushStroke& stroke,
                     int16_t (*apply)(FilterRecord&, RetouchStroke&, const Rect16&)) {
  if (IsEmptyRect(stroke.pending)) return 0;
  return WalkGridTiles(stroke.pending, [&](const Rect16& tile) { return apply(record, AsRetouch(stroke), tile); });
}

int16_t BurnApplyTile(FilterRecord& record, RetouchStroke& stroke, const Rect16& tile) {
  return TablePlanes(record, tile, 0, BurnTable(stroke.mode));
}
int16_t DodgeApplyTile(FilterRecord& record, RetouchStroke& stroke, const Rect16& tile) {
  return TablePlanes(record, tile, 0, DodgeTable(stroke.mode));
}

int16_t SpongeApplyTile(FilterRecord& record, RetouchStroke& stroke, const Rect16& tile) {
  const bool desaturate = stroke.mode == 2;
  if (record.imageMode != kModeRGB && record.imageMode != kModeCMYK) {
    const int16_t first = record.imageMode == kModeLab ? 1 : 0;  // the lightness stays
    return TablePlanes(record, tile, first, desaturate ? SpongeDesaturateTable() : SpongeSaturateTable());
  }
  // The three colour planes at once, interleaved; CMYK's black stays.
  const TonalPlanes t = PlanesOf(record);
  if (t.planes < 3) return ReportTile(record, tile);
  const uint8_t* samples = nullptr;
  int32_t rowBytes = 0;
  if (const int16_t error = FetchTile(record, tile, 0, 2, t, &samples, &rowBytes); error != 0) return error;
  const PaintParams& params = *record.paintParams;
  const auto push = desaturate ? &DesaturateRgbMasked : &SaturateRgbMasked;
  push(uint32_t(tile.bottom - tile.top), uint32_t(tile.right - tile.left), samples, rowBytes, params.tileData,
       params.tileRowBytes, static_cast<uint8_t*>(record.outData), record.outRowBytes);
  if (const int16_t error = MatteBack(record, tile, 3, t); error != 0) return error;
  return ReportTile(record, tile);
}

void AccumulateAtLevel(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                       int32_t dstRowBytes, uint8_t level) {
  AccumulateCoverage(rows, columns, mask, dst, maskRowBytes, dstRowBytes, level);
}

int16_t BurnComposite(FilterRecord& r, BrushStroke& s) { return ApplyPending(r, s, &BurnApplyTile); }
int16_t DodgeComposite(FilterRecord& r, BrushStroke& s) { return ApplyPending(r, s, &DodgeApplyTile); }
int16_t SpongeComposite(FilterRecord& r, BrushStroke& s) { return ApplyPending(r, s, &SpongeApplyTile); }

// Burn keeps its clock in whole seconds, Dodge exactly; the Sponge applies
// what is pending before a dab adds coverage, which never passes its pressure.
constexpr StrokeRules kTonalRules{.raise = &AccumulateAtLevel,
                                  .strengthAfterFade = true,
                                  .counter = CounterRule::kTruncatedDifference,
                                  .flush = FlushRule::kWaste,
                                  .flushBeforeCoverage = false,
                                  .settle = true,
                                  .paintbrushPlacement = false,
                                  .composite = &BurnComposite,
                                  .flushAfterCoverageError = true};
constexpr StrokeRules kBurnRules = kTonalRules;
constexpr StrokeRules kDodgeRules = [] {
  StrokeRules rules = kTonalRules;
  rules.composite = &DodgeComposite;
  rules.exactClock = true;
  return rules;
}();
constexpr StrokeRules kSpongeRules = [] {
  StrokeRules rules = kTonalRules;
  rules.raise = &RaiseTowardLevel;
  rules.flushBeforeCoverage = true;
  rules.composite = &SpongeComposite;
  return rules;
}();

template <const StrokeRules& Rules>
int16_t TonalStep(FilterRecord& record, RetouchStroke& stroke) {
  return RuledStrokeStep(record, stroke, Rules);
}

template <const StrokeRules& Rules>
int16_t TonalEnd(FilterRecord& record, RetouchStroke& stroke) {
  const int16_t error = RuledFlush(record, stroke, Rules);
  FreeScaledMask(stroke);
  return error;
}

template <const StrokeRules& Rules>
void TonalEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<RetouchStroke>(selector, record, data, result,
                             {nullptr, nullptr, &RetouchStrokeBegin, &TonalStep<Rules>, &TonalEnd<Rules>});
}

}  // namespace

int32_t KernelFlushThreshold(const PaintParams& params) {
  const int32_t rows = std::max<int32_t>(params.brushBounds.bottom - params.brushBounds.top, 0);
  const int32_t columns = std::max<int32_t>(params.brushBounds.right - params.brushBounds.left, 0);
  const double area = double(rows) * double(columns);
  if (area < kCurveLimit && area > 0)
    return int32_t(std::pow(2.0, std::pow(area, 0.995) / (5.0 * std::log2(area + 1.0)) + 11.8));
  return int32_t(2.26 * area + 4093.0);
}

double BlurRepeatTime() { return gBlurRepeatTime; }

void BlurEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<RetouchStroke>(
      selector, record, data, result,
      {nullptr, nullptr, &KernelStrokeBegin, &BlurStrokeStep, &KernelStrokeEnd, &KernelPrepare, &KernelFinish});
}

void SharpenEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<RetouchStroke>(
      selector, record, data, result,
      {nullptr, nullptr, &KernelStrokeBegin, &SharpenStrokeStep, &KernelStrokeEnd, &KernelPrepare, &KernelFinish});
}

void BurnEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  TonalEntry<kBurnRules>(selector, record, data, result);
}
void DodgeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  TonalEntry<kDodgeRules>(selector, record, data, result);
}
void SpongeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  TonalEntry<kSpongeRules>(selector, record, data, result);
}

}  // namespace lm::brushwork

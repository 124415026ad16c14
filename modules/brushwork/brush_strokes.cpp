#include "brush_strokes.h"

#include <cmath>
#include <cstring>

#include "brush_pointer.h"
#include "coverage_ops.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

int16_t CompositePending(FilterRecord& record, BrushStroke& stroke) {
  return ApplyDabInTiles(&record, &stroke.head, &stroke.pending);
}

int16_t CompositeErasing(FilterRecord& record, BrushStroke& stroke) {
  EraserActive = 1;
  const int16_t error = ApplyDabInTiles(&record, &stroke.head, &stroke.pending);
  EraserActive = 0;
  return error;
}

const StrokeRules kPaintbrushRules{.raise = &RaiseTowardLevel,
                                   .strengthAfterFade = false,
                                   .counter = CounterRule::kRoundedSpacing,
                                   .flush = FlushRule::kThreshold,
                                   .flushBeforeCoverage = false,
                                   .settle = false,
                                   .paintbrushPlacement = true,
                                   .composite = &CompositePending};
const StrokeRules kEraserRules{.raise = &RaiseTowardLevel,
                               .strengthAfterFade = true,
                               .counter = CounterRule::kSpacingInStep,
                               .flush = FlushRule::kWaste,
                               .flushBeforeCoverage = true,
                               .settle = true,
                               .paintbrushPlacement = false,
                               .composite = &CompositeErasing};
const StrokeRules kMarkerRules{.raise = &RaiseToLevel,
                               .strengthAfterFade = false,
                               .counter = CounterRule::kTruncatedDifference,
                               .flush = FlushRule::kThreshold,
                               .flushBeforeCoverage = false,
                               .settle = true,
                               .paintbrushPlacement = false,
                               .composite = &CompositePending};

bool FlushDue(const FilterRecord& record, const BrushStroke& stroke, const StrokeRules& rules, const Rect16& dab) {
  const int32_t united = RectArea(PendingWith(stroke.pending, dab));
  const double waited = Host().GetTimeSeconds() - stroke.lastCompositing;
  if (rules.flush == FlushRule::kThreshold) return record.paintParams->flushThreshold <= united || waited >= 1.0;
  return WastefulFlushDue(stroke.pending, dab, stroke.lastCompositing);
}

int16_t BeginRuledStroke(FilterRecord& record, BrushStroke& stroke) {
  if (const int16_t error = AllocDabBuffers(record, stroke); error != 0) return error;
  StartBrushStroke(record, stroke);
  record.paintParams->flushThreshold = FlushThreshold(*record.paintParams);
  return 0;
}

int16_t EndRuledStroke(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules) {
  RuledFlush(record, stroke, rules);
  FreeDabBuffers(record, stroke);
  return 0;
}

}  // namespace

int16_t RuledFlush(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules) {
  if (const int16_t error = rules.composite(record, stroke); error != 0) return error;
  stroke.pending = {};
  const double now = Host().GetTimeSeconds();
  stroke.lastCompositing = rules.flush == FlushRule::kWaste && !rules.exactClock ? std::trunc(now) : now;
  return 0;
}

int16_t RuledDab(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules) {
  PaintParams& params = *record.paintParams;
  const double size = DabSize(stroke, params);
  uint8_t strength = DabStrength(stroke, params);
  StepFade(stroke);
  if (rules.strengthAfterFade) strength = DabStrength(stroke, params);
  if (rules.counter == CounterRule::kRoundedSpacing) {
    stroke.dabCounter = int16_t(stroke.dabCounter - int32_t(params.spacing * size + 0.5));
  } else if (rules.counter == CounterRule::kTruncatedDifference) {
    stroke.dabCounter = int16_t(std::trunc(stroke.dabCounter - (params.spacing * size + 0.5)));
  }
  const DabPlace place = PlaceDab(record, size);
  if (rules.paintbrushPlacement && (place.columns > params.brushBounds.right || size < 0.0 || size > 1.0)) return 0;
  if (IsEmptyRect(place.clipped)) return 0;

  int16_t result = 0;
  bool raise = true;
  if (rules.flushBeforeCoverage && FlushDue(record, stroke, rules, place.clipped)) {
    result = RuledFlush(record, stroke, rules);
    raise = result == 0;
  }
  if (raise) {
    uint8_t smeared[kSubPixelBrushLimit * kSubPixelBrushLimit];
    const DabMask mask = size == 1.0 && stroke.subPixel != 0 ? SubPixelMask(params, place, smeared)
                                                             : SizedMask(params, stroke, place, size);
    result = RaiseDabCoverage(record, place, mask, rules.raise, strength);
    if (result == 0 && rules.settle) result = SettleCoverage(record);
    if (result != 0 && !rules.flushBeforeCoverage && !rules.flushAfterCoverageError) return result;
  }
  if (!rules.flushBeforeCoverage && FlushDue(record, stroke, rules, place.clipped))
    result = RuledFlush(record, stroke, rules);
  stroke.pending = PendingWith(stroke.pending, place.clipped);
  return result;
}

int16_t RuledStrokeStep(FilterRecord& record, BrushStroke& stroke, const StrokeRules& rules) {
  const PaintParams& params = *record.paintParams;
  if (params.pointerH == stroke.lastPointerH && params.pointerV == stroke.lastPointerV)
    return RuledFlush(record, stroke, rules);
  stroke.dabCounter = int16_t(stroke.dabCounter + 1);
  int16_t result = 0;
  if (stroke.dabCounter >= params.spacing) {
    result = RuledDab(record, stroke, rules);
    if (rules.counter == CounterRule::kSpacingInStep) stroke.dabCounter = int16_t(stroke.dabCounter - params.spacing);
  }
  stroke.lastPointerV = params.pointerV;
  stroke.lastPointerH = params.pointerH;
  return result;
}

int16_t PaintbrushStrokeBegin(FilterRecord& record, PaintbrushStroke& stroke) {
  if (const int16_t error = BeginRuledStroke(record, stroke); error != 0) return error;
  const PaintParams& params = *record.paintParams;
  const bool small = IsSmallBrush(params);
  stroke.subPixel = small && (params.placementFlag1 != 0 || params.placementFlag2 != 0) ? 1 : 0;
  return 0;
}

int16_t PaintbrushStrokeStep(FilterRecord& record, PaintbrushStroke& stroke) {
  UpdateTransparencyPreview();
  return RuledStrokeStep(record, stroke, kPaintbrushRules);
}

int16_t PaintbrushStrokeEnd(FilterRecord& record, PaintbrushStroke& stroke) {
  return EndRuledStroke(record, stroke, kPaintbrushRules);
}

int16_t EraserStrokeBegin(FilterRecord& record, EraserStroke& stroke) {
  if (const int16_t error = BeginRuledStroke(record, stroke); error != 0) return error;
  // From here on the stroke paints with the background colour.
  std::memmove(record.foreColor, record.backColor, 4);
  return 0;
}

int16_t EraserStrokeStep(FilterRecord& record, EraserStroke& stroke) {
  return RuledStrokeStep(record, stroke, kEraserRules);
}

int16_t EraserStrokeEnd(FilterRecord& record, EraserStroke& stroke) {
  return EndRuledStroke(record, stroke, kEraserRules);
}

int16_t EraserFlush(FilterRecord& record, EraserStroke& stroke) { return RuledFlush(record, stroke, kEraserRules); }

int16_t MarkerStrokeBegin(FilterRecord& record, MarkerStroke& stroke) { return BeginRuledStroke(record, stroke); }

int16_t MarkerStrokeStep(FilterRecord& record, MarkerStroke& stroke) {
  return RuledStrokeStep(record, stroke, kMarkerRules);
}

int16_t MarkerStrokeEnd(FilterRecord& record, MarkerStroke& stroke) {
  return EndRuledStroke(record, stroke, kMarkerRules);
}

void PaintbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<BrushStroke>(selector, record, data, result,
                           {nullptr, nullptr, &PaintbrushStrokeBegin, &PaintbrushStrokeStep, &PaintbrushStrokeEnd});
}

void EraserEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<BrushStroke>(selector, record, data, result,
                           {nullptr, nullptr, &EraserStrokeBegin, &EraserStrokeStep, &EraserStrokeEnd});
}

void MarkerEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  StrokeEntry<BrushStroke>(selector, record, data, result,
                           {nullptr, nullptr, &MarkerStrokeBegin, &MarkerStrokeStep, &MarkerStrokeEnd});
}

}  // namespace lm::brushwork

#include "airbrush_stroke.h"

#include "coverage_ops.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr double kRepeatSeconds = 0.25;
constexpr double kCompositeSeconds = 1.0;

double gRepeatTimer = 0.0;

int16_t Composite(FilterRecord& record, AirbrushStroke& stroke) {
  if (const int16_t error = ApplyDabInTiles(&record, &stroke.head, &stroke.pending); error != 0) return error;
  stroke.pending = {};
  stroke.lastCompositing = Host().GetTimeSeconds();
  return 0;
}

void Accumulate(int32_t rows, int32_t columns, const uint8_t* mask, uint8_t* dst, int32_t maskRowBytes,
                int32_t dstRowBytes, uint8_t strength) {
  AccumulateCoverage(rows, columns, mask, dst, maskRowBytes, dstRowBytes, strength);
}

int16_t LayDab(FilterRecord& record, AirbrushStroke& stroke) {
  PaintParams& params = *record.paintParams;
  const double size = DabSize(stroke, params);
  StepFade(stroke);
  const uint8_t strength = DabStrength(stroke, params);
  stroke.dabCounter = int16_t(stroke.dabCounter - int32_t(params.spacing * size + 0.5));
  const DabPlace place = PlaceDab(record, size);
  if (IsEmptyRect(place.clipped)) return 0;
  int16_t result = RaiseDabCoverage(record, place, SizedMask(params, stroke, place, size), &Accumulate, strength);
  if (result != 0) return result;
  if (params.flushThreshold <= RectArea(stroke.pending) ||
      Host().GetTimeSeconds() - stroke.lastCompositing >= kCompositeSeconds)
    result = Composite(record, stroke);
  stroke.pending = PendingWith(stroke.pending, place.clipped);
  return result;
}

}  // namespace

double AirbrushRepeatTimer() { return gRepeatTimer; }

int16_t AirbrushStrokeBegin(FilterRecord& record, AirbrushStroke& stroke) {
  if (const int16_t error = AllocDabBuffers(record, stroke); error != 0) return error;
  StartBrushStroke(record, stroke);
  record.paintParams->flushThreshold = FlushThreshold(*record.paintParams);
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
  FreeDabBuffers(record, stroke);
  return 0;
}

void AirbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  // Every operation's start sets the repeat timer to 0.
  StrokeEntry<AirbrushStroke>(
      selector, record, data, result,
      {nullptr, [] { gRepeatTimer = 0.0; }, &AirbrushStrokeBegin, &AirbrushStrokeStep, &AirbrushStrokeEnd});
}

}  // namespace lm::brushwork

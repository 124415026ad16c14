// The Airbrush's paint entry: the host calls it selector by selector while
// it runs one stroke. Dabs of the brush go into the stroke's coverage every
// `spacing` pointer positions and every quarter second while the pointer
// rests; the coverage gathered since the last compositing is composited into
// the image when its area passes a threshold set by the brush size, or after
// a second.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/geometry.h"
#include "stroke_renderer.h"

namespace lm::brushwork {

// The record of one Airbrush stroke, filled by the TM_PAINT_STROKE handler
// and by stroke begin.
struct AirbrushStroke {
  PaintSession head;  // blend mode, start ticks, mask tile buffer
  uint8_t amount = 0;
  int16_t fadeSteps = 0;  // 0: no fade
  uint8_t fadeAmount = 0;
  uint8_t fadeSize = 0;
  uint8_t fadeReserved = 0;
  uint8_t pressureAmount = 0;
  uint8_t pressureSize = 0;
  uint8_t pressureReserved = 0;
  int16_t dabCounter = 0;  // pointer positions since the last dab
  double fade = 1.0;
  Rect16 pending{};  // dab area not composited yet; all 0 for none
  double lastCompositing = 0;
  int32_t lastPointerV = -1;
  int32_t lastPointerH = -1;
  uint8_t* scaledMask = nullptr;  // brush height x width bytes
};

// The pen pressure that means full.
inline constexpr int32_t kFullPressure = 65536;

// The entry of PiPL 16000; `data` points to a word holding the stroke's address.
void AirbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The repeat timer: seconds of the last dab laid or pointer movement.
double AirbrushRepeatTimer();

// The selectors of a stroke.
int16_t AirbrushStrokeBegin(FilterRecord& record, AirbrushStroke& stroke);
int16_t AirbrushStrokeStep(FilterRecord& record, AirbrushStroke& stroke);
int16_t AirbrushStrokeEnd(FilterRecord& record, AirbrushStroke& stroke);

}  // namespace lm::brushwork

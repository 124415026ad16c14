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
#include "stroke_dabs.h"

namespace lm::brushwork {

// The Airbrush keeps the brush strokes' record.
using AirbrushStroke = BrushStroke;

// The entry of PiPL 16000; `data` points to a word holding the stroke's address.
void AirbrushEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The repeat timer: seconds of the last dab laid or pointer movement.
double AirbrushRepeatTimer();

// The selectors of a stroke.
int16_t AirbrushStrokeBegin(FilterRecord& record, AirbrushStroke& stroke);
int16_t AirbrushStrokeStep(FilterRecord& record, AirbrushStroke& stroke);
int16_t AirbrushStrokeEnd(FilterRecord& record, AirbrushStroke& stroke);

}  // namespace lm::brushwork

// What the ramp bar does to a gradient's stops: which stop a press at x
// (pixels from the bar's left edge) hits, the drag of an interior stop, a
// stop inserted with the ramp's own colour, and the removal of one. The
// selected stop's index follows its stop through every change.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// The ramp runs from 5 pixels in to 6 before the right edge of a bar
// `barWidth` pixels wide.
float RampUsableWidth(int32_t barWidth);

// The stop at x: the start stop left of 6 pixels, the end stop at or past
// the usable width, else the first stop within 4 pixels; -1 for none.
int32_t HitTestStop(const GradientInk& ink, int32_t barWidth, int32_t x);

// A press: the hit stop becomes the selection; true when it is an interior
// stop, the only ones that move.
bool PressOnStop(const GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected);

// One step of a drag of the interior stop `index` to x: its whole-percent
// position there; the stops sort at once. Answers the stop's new index and
// the position it took.
struct DragStep {
  int32_t index, position;
};
DragStep DragStopTo(GradientInk& ink, int32_t index, int32_t barWidth, int32_t x, int32_t& selected);

// The end of a drag whose last step put stop `index` at `position`, at x:
// a stop dragged onto 0 gives way to the start stop, stops sharing a
// position keep the later one, and the stop at x becomes the selection.
void FinishStopDrag(GradientInk& ink, DragStep last, int32_t barWidth, int32_t x, int32_t& selected);

// A stop inserted at the fraction t (limited to 0..1) with the colour the
// ramp has there, then the stops normalised and the stop at x selected.
// -1 and nothing changed when the gradient holds as many stops as the
// working record can (32); else 0 or the step table's error.
int32_t InsertStopAt(GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected);

// Removes the interior stop at x (its predecessor's copy stands in its
// place and the normalisation drops it); the start stop becomes the
// selection. False, and nothing changed, for an end stop or no stop.
bool RemoveStopAt(GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected);

}  // namespace lm::gradient

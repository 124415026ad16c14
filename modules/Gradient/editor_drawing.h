// The gradient panel's pictures: the ramp bar (the colour ramp over its
// stop band), the swatch and the geometry preview, drawn into the item's
// device context.
#pragma once

#include "sdk/gradient_records.h"

namespace lm::gradient {

// The ramp bar in `rect`: a grey ground, the ramp strip above and the stop
// band along the bottom 14 pixels, stop `selected` marked. 0, or the step
// table's error.
int32_t DrawRampBar(void* dc, const Rect16& rect, const GradientInk& ink, int32_t selected);
// The whole gradient in `rect`, framed by a sunken edge. 0, or an error.
int32_t DrawSwatchPreview(void* dc, const Rect16& rect, const GradientInk& ink);
// The geometry preview in `rect`: on the panel's face, the centre and end
// handles of a radial, spiral or directional gradient, or the box (with its
// corner handle) of the others, where a press finds them
// (geometry_drawing.cpp).
void DrawGeometryPreview(void* dc, const Rect16& rect, const GradientInk& ink);

}  // namespace lm::gradient

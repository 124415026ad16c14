// The edit mode's handles drawn over the view: a small square at every
// point of the shape mesh where the object is drawn, filled black when the
// handle is selected, white with a black frame otherwise.
#pragma once

namespace lm::envelope {

void DrawEnvelopeHandles();

}  // namespace lm::envelope

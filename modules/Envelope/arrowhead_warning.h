// The warning that enveloping multiplies arrowheads drawn on every segment.
#pragma once

#include "sdk/sdk.h"

namespace lm::envelope {

// True when the object, or any member of it at any depth, has a stroke whose
// start or end arrowhead is drawn at every anchor point.
bool HasArrowheadsOnEverySegment(ObjectRef object);

// Shows the warning once when the object has such arrowheads; enveloping
// adds segments, and with them arrowheads.
void WarnAboutArrowheads(ObjectRef object);

}  // namespace lm::envelope

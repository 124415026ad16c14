// Transformations of objects that the host's own commands make beside the
// ones of HostProcs (RotateObject, ScaleObject).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

// Mirrors the object (1: the selection) left to right (`horizontal`) or top
// to bottom across the line through `about`; heard by attachments as a
// scaling. 0, or the host's refusal.
int32_t FlipObject(ObjectRef object, bool horizontal, FixedPoint about);

}  // namespace lm::host

// The pieces of the interactive choices that the point and path choice
// share and that tests look at: the anchors of an outline under a window
// point, where an outline starts, and the objects that may serve as a path.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::morphsteps {

// Whether the window point lies on an anchor of the outline (a path block);
// *index gets the point the outline would start at: 5, 9, 13 ... for the
// inner anchors, 1 or the point count for the ends.
bool HitPathAnchor(WindowPoint window, MemBlock path, int32_t* index);
// Makes the outline start at the point: an open outline is reversed for
// any point but its first, a closed one starts at the point.
void SetPathStart(MemBlock path, int32_t index);
// The object under the window point that the steps may follow: an outline
// of a plain kind or a plug-in object, not inside a group for a live blend
// (flags of the blend); -1 when none.
ObjectRef PathCandidateAt(WindowPoint window, uint32_t flags);

}  // namespace lm::morphsteps

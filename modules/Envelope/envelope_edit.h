// The envelope's edit mode: while it runs, the handles of the enveloped
// object's shape mesh are shown where the object is drawn (through its own
// transformation); a press on a handle selects it and drags the selection
// (for Straight Line, Single Cusp and Double Cusp only the joints, a corner
// with its midpoints, and the outline follows their rules); beside the mesh
// of the other styles a marquee selects; the arrow keys nudge the selection.
// Every move is written into the object's record at once, and each press or
// nudge is one undo step. Escape, another tool than the zoom or the hand, or
// the host finishing the hooks, ends the mode; Backspace and Delete delete
// nothing while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::envelope {

// 1 when the mode started on the enveloped object; 0 (and nothing changed)
// for an object without an envelope or a hook that cannot be installed.
int32_t EnterEnvelopeEdit(ObjectRef object);
// 1 when an edit was ended, 0 when none ran.
int32_t ExitEnvelopeEdit();
// The object being edited, or -1.
ObjectRef EditedEnvelope();
// The shape mesh of the edited object where it is drawn; none outside the mode.
std::vector<FixedPoint> EnvelopeEditPoints();
// Per handle of that mesh, whether it is selected.
std::vector<bool> SelectedEnvelopeHandles();

}  // namespace lm::envelope

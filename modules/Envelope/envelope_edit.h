// The envelope's edit mode: while it runs, a press on a handle of the
// enveloped object's shape mesh drags that handle (for Straight Line, Single
// Cusp and Double Cusp only the joints, and the outline follows their rules),
// every move is written into the object's record at once, and one drag is one
// undo step. Escape, another tool than the zoom or the hand, or the host
// finishing the hooks, ends the mode; Backspace and Delete delete nothing
// while it runs.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::envelope {

// 1 when the mode started on the enveloped object; 0 (and nothing changed)
// for an object without an envelope or a hook that cannot be installed.
int32_t EnterEnvelopeEdit(ObjectRef object);
// 1 when an edit was ended, 0 when none ran.
int32_t ExitEnvelopeEdit();
// The object being edited, or -1.
ObjectRef EditedEnvelope();

}  // namespace lm::envelope

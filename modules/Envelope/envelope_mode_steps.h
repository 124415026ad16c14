// The start and the end of the edit mode as undo steps of their own: Undo of
// an entry leaves the mode and Redo enters it again; an exit the other way.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::envelope {

// Posts the Enter Envelope step for the object; true when it is in the history.
bool RecordEnterStep(ObjectRef object);
// Posts the Exit Envelope step for the object; true when it is in the history.
bool RecordExitStep(ObjectRef object);

}  // namespace lm::envelope

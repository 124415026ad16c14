// The end of the edit mode as an undo step of its own: Undo takes the user
// back into the mode on the object, Redo leaves it again.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::envelope {

// Posts the Exit Envelope step for the object; true when it is in the history.
bool RecordExitStep(ObjectRef object);

}  // namespace lm::envelope

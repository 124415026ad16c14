// The edit mode's own undo steps: its start and its end (Undo of an entry
// leaves the mode and Redo enters it again; an exit the other way), and each
// edit of the mesh, which keeps the edit points (the shape mesh as drawn,
// through the object's matrix) from before it and swaps them back in.
#pragma once

#include <vector>

#include "envelope_record_io.h"
#include "sdk/geometry.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm::envelope {

// Posts the Enter Envelope step for the object; true when it is in the history.
bool RecordEnterStep(ObjectRef object);
// Posts the Exit Envelope step for the object; true when it is in the history.
bool RecordExitStep(ObjectRef object);
// Posts the Envelope step of an applied envelope (the object's record as
// it was made, `editAgain` when Redo is to enter the edit mode again);
// true when it is in the history, false for an object of -1.
bool RecordEnvelopeStep(ObjectRef object, const EnvelopeRecordCopy& request, bool editAgain);
// Posts an Edit Curve step holding the edit points and the matrix they were
// drawn through; false for an object of -1, no points, or a failed post.
bool RecordEditCurveStep(ObjectRef object, const std::vector<FixedPoint>& points, const Matrix& matrix);

}  // namespace lm::envelope

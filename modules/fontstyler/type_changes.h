// Changing the type of the selection: the setters that check a value before
// it goes into the record, and the one path that applies a changed record as
// one undo step ("Undo Apply Type Options"), refusing a locked selection.
#pragma once

#include "type_attributes.h"

namespace lm::fontstyler {

// Accepted when -(size / 2) <= kerning < 1000; the record is left as it was
// otherwise.
bool SetKerning(TypeAttributes& record, double kerning);
// Accepted when 0 <= leading < 1000: 0 is automatic leading (100 %), any
// other value fixed leading of that many points.
bool SetLeading(TypeAttributes& record, double leading);
// The line height a fixed leading starts from: 1.125 x the size, or the
// height of the line of the text in edit (or of the first line of the only
// selected text object); sets `leadingRatio` from that line.
double ComputeAutoLeading(TypeAttributes& record);

// Applies the changed fields of the record inside one undo group; false when
// nothing was applied (the group did not open, or the selection holds locked
// objects, which the user is told). A call made while another runs does nothing.
bool SubmitTypeChange(TypeAttributes& record, bool focusBack);

}  // namespace lm::fontstyler

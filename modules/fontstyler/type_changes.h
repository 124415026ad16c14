// Changing the type of the selection: the setters that check a value before
// it goes into the record, and the one path that applies a changed record as
// one undo step ("Undo Apply Type Options"), refusing a locked selection.
#pragma once

#include "type_attributes.h"

namespace lm::fontstyler {

// The face styles and the case: each sets its field and its changed bit; a
// face value of 2 (the selection holds both) sets the field and leaves its
// bit clear, so that nothing is applied for it.
enum class Face { kBold, kItalic, kUnderline, kOutline, kShadow, kStrikeThrough };
void SetFace(TypeAttributes& record, Face face, int32_t value);
bool IsPlain(const TypeAttributes& record);
// No face style, normal case and no baseline shift.
void SetPlain(TypeAttributes& record);
void SetUppercase(TypeAttributes& record, bool on);
void SetSmallCaps(TypeAttributes& record, bool on);
// A third of the size above (superscript, a negative shift) or below the
// baseline; 4 points when that third is not above 0 and at most 200.
void SetSuperscript(TypeAttributes& record, bool on);
void SetSubscript(TypeAttributes& record, bool on);
// Raises the text by one point, or takes the raise away; nothing for text of
// one point or less.
void SetRaise(TypeAttributes& record);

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

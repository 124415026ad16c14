// The inks and strokes an edit keeps in use: the working copy names them
// while the object's own record may no longer, so the edit holds a
// reference of each until it ends.
#pragma once

#include "curve_text_record.h"
#include "sdk/host_types.h"

namespace lm::pathglyph {

void KeepInkForEdit(InkRef ink);
void KeepStrokeForEdit(StrokeRef stroke);
// Every ink and stroke the record's styles name.
void KeepAllForEdit(CurveTextRecord* record);
// Drops the references the edit holds and empties the lists.
void ReleaseKeptLists();
// How many the lists hold.
int32_t KeptInkCount();
int32_t KeptStrokeCount();

}  // namespace lm::pathglyph

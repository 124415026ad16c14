// The inks and strokes an import gives its objects, shared: one ink for each
// distinct colour and one stroke for each pen width, however many entities
// use them. A drawing of many lines otherwise holds an ink and a stroke a
// line.
#pragma once

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm::cadbridge {

// Sets the object's pen or fill ink to a solid ink of the colour: the first
// object of a colour gets a new ink, as SetObjectPenInkData makes it, the
// others share that one.
void SetSharedPenInk(ObjectRef object, const ColorRecord& colour);
void SetSharedFillInk(ObjectRef object, const ColorRecord& colour);
// Sets the object's stroke to a plain pen of this width, shared alike.
void SetSharedPlainStroke(ObjectRef object, Fixed width);
// Drops the import's own hold on what it shared; the objects keep theirs.
void ReleaseSharedPaint();

}  // namespace lm::cadbridge

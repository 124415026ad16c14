// The smart line's answers as a plug-in object: its stored form written and
// read back, turned in byte order, named, and drawn as its line.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::connector {

// The stored form is the record itself, nothing else.
int32_t WriteSmartLine(ObjectWriteRecord& record);
int32_t ReadSmartLine(ObjectReadRecord& record);
int32_t SwapSmartLineBlock(ObjectSwapBlockRecord& record);
int32_t NameSmartLineKind(ObjectKindNameRecord& record);

// A line draws from its start to its end (a Kinked one through its elbow);
// an Invisible one draws nothing.
int32_t DrawSmartLine(const ObjectDrawRecord& record);
// A stored record drawn into a rectangle, its points placed at the
// rectangle's corners as they lay in its bounds; 0 when it cannot be read.
int32_t DrawSmartLineStream(ObjectStreamDrawRecord& record);

// The points moved with the corners of the line's bounds to `to` (the
// point at each corner it held), the parameter worked out again (not for a
// Kinked line), the bounds brought up to date.
void FitLineToRect(const FixedRect& to, ObjectRef line);
// TM_OBJECT_SET_FRAME: fitted, and the frame handed back is the new bounds.
int32_t SetSmartLineFrame(ObjectNewFrameRecord& record);
// TM_OBJECT_GET_OUTLINE: start and end, or a Kinked line's 3 or 4 points.
int32_t OutlineSmartLine(ObjectOutlineRecord& record);
int32_t InvalidateSmartLineHandles(const ObjectHandlesRecord& record);
// TM_OBJECT_COPIED: the copy's record names the copy as itself.
int32_t NoteSmartLineCopy(ObjectCopiedRecord& record);

}  // namespace lm::connector

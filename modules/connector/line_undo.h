// The two undo records of a smart line: its geometry (points, kind and
// parameter) and its ties (also its objects and sites). Each swaps the saved
// state with the present one, so one record serves undo and redo.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::connector {

// 0 when posted; a failure to make or post the record is its code (-1
// when nothing could be made).
int32_t PostGeometryUndo(ObjectRef line);
int32_t PostRelinkUndo(ObjectRef line, int32_t whichEnd);

// The line's links made again from its record: both ends with the end of
// the line nearest each object's site when `nearestEnds`, else the start at
// site 0 and the end at 8; elastic from the kind. -1 when a link failed.
int32_t RelinkFromRecord(ObjectRef line, bool nearestEnds);

}  // namespace lm::connector

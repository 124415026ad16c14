// Arrowheads of the two wells: made from a dropped object, copied from a
// pair or a stroke, mirrored from one end onto the other, and handed to the
// host as a pair.
#pragma once

#include <cstdint>

#include "arrow_state.h"
#include "sdk/host_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"

namespace lm::linecaps {

// The picture of `object` becomes the edited picture and a new record in
// `well`, centred on the path's end. False (the well left empty) when the
// host made no picture or a block could not be made.
bool MakeArrowheadFromObject(ObjectRef object, MemBlock& well);
// Copies `source` into the well unless it is the well's own block; false
// when nothing was copied.
bool CopyArrowheadIfNew(MemBlock source, MemBlock& well);
// The selected well's record copied onto the other end, its picture flipped
// top to bottom and its across offset measured from the other edge.
void MirrorArrowhead();
// The pair for a drag out of the wells; false when both wells are empty or
// a record could not be made.
bool MakeArrowPairDragData(ArrowheadPairRecord& out);
// Takes `record` (a block the caller hands over) into the well when it is
// sound; an unsound one is freed and the well stays empty. False then.
bool TakeArrowheadRecord(MemBlock record, MemBlock& well);
// The start and the end of a pair dropped on the panel, each copied into its
// well when present, sound and not the well's own; true when one was.
bool TakeArrowheadPair(const ArrowheadPairRecord& pair);

}  // namespace lm::linecaps

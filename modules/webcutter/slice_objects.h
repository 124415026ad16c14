// Making, numbering, changing and removing slices, and their drawing.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "slice_record.h"

namespace lm::webcutter {

// Slices under 3 points in either direction are refused.
inline constexpr Fixed kMinimumSliceSize = 0x30000;

// The new slice, or -1. `record` gets the slice's number.
ObjectRef CreateSlice(const FixedRect& rect, SliceRecord& record, bool postUndo);
// A slice with a copy of `record` (the defaults when null); true when made.
bool CreateSliceFromRecord(const FixedRect& rect, const SliceRecord* record, bool postUndo);
// Deletes the slices of the list (the selected ones of the current page
// when null): 1 when done, 0 when there was nothing to delete or no undo
// group, -1 when the host failed a step (the group then takes it back).
int32_t DeleteSlice(MemBlock list, bool noUndo);
int32_t DeleteOneSlice(ObjectRef slice, bool noUndo);

uint32_t NextSliceNumber();
bool ExchangeSliceNumbers(uint32_t a, uint32_t b, MemBlock list);
// Replaces the slice's record (renumbering the slice that held the new
// number); `old` gets the record before. False without a sound record.
bool SetSliceRecord(ObjectRef slice, const SliceRecord& record, SliceRecord* old);

// The selected slices of the current page, or null.
MemBlock CollectSelectedSlices();

// TM_OBJECT_DRAW: the frames of the slice's visible pieces in its pen. A
// slice has no content to draw: filled, it would hide the artwork under it.
void DrawSlice(ObjectRef object);
// 0 when nothing of the slice shows, 1 with its rectangle (whole or the one
// remaining piece), else the number of pieces with a block of them.
int32_t GetVisibleSliceParts(PageRef page, ObjectRef object, FixedRect* rect, MemBlock* pieces, bool requireVisible,
                             const SliceRecord* record);

}  // namespace lm::webcutter

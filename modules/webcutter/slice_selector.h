// The Slice Selector: its cursor and texts over the slices, its presses
// (select, move, copy, resize) and the seams to the slice commands its
// keys, double clicks and context menu lead to.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::webcutter {

int32_t SelectorSetCursor(FixedPoint point, bool addKey, bool copyKey);
int32_t SelectorMouseDown(const ToolMouseEvent& event);
int32_t SelectorHooks(bool install);
int32_t HandleSliceKey(const ToolKeyRecord& event);
// Nudges the selected slices by `dx`, `dy` (snapped to the other slices'
// edges); 1 when they moved.
int32_t MoveSelectedSlices(Fixed dx, Fixed dy);
int32_t OpenSlicePropertiesAt(FixedPoint point, uint16_t modifiers);
int32_t ShowSliceContextMenu(FixedPoint point);
int32_t SelectAllSlices();
// The handles of the selected slices of the current page drawn again
// (redraw), or every slice there deselected.
int32_t ResetSliceMarks(bool redraw);

// Deselects every slice of the current page and empties the slicer's
// status fields.
void ClearSliceSelection();
// Shows the one selected slice in the status line.
void PublishSliceSelection();

}  // namespace lm::webcutter

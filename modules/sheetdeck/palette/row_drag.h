// Rows of the layout list dragged: the drag the host runs from a pressed
// row, the drop target marked under the pointer (a frame or an insertion
// line), collapsed pages and layers opened under dragged layers and
// objects, the list scrolled when the pointer rests at its edge, the drop
// carried out as one undo step, and the trash that deletes what is dropped
// on it.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Each answers whether it handled the event.
int32_t StartRowDrag(DialogWindow* dialog, const ListDragRecord& record);
void RowDragEnter(DialogWindow* dialog, const ListRowRecord& record);
void RowDragOver(DialogWindow* dialog, const ListRowRecord& record);
void RowDragLeave(DialogWindow* dialog);
void RowDrop(DialogWindow* dialog, const ListRowRecord& record);
// Every tick while the pointer rests on a row during a drag: after more
// than a second in the outer half of the first or last row shown, the list
// scrolls a row per tick.
void AutoScrollTick(DialogWindow* dialog, const ListRowRecord& record);
void InvalidateDropLine(DialogWindow* dialog, int32_t row);

// The trash (item 311) while rows are dragged over it and let go on it.
void TrashDragEnter(DialogWindow* dialog);
void TrashDragLeave(DialogWindow* dialog);
void TrashDrop(DialogWindow* dialog);

}  // namespace lm::sheetdeck

// Rows dragged within the Sequences list: what the dragged rows and the row
// under the pointer allow (move, or copy with the copy key), the drop marker
// that follows the pointer, and the move or copy at the drop, after which
// the rows at their new places are the selection.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

inline constexpr uint32_t kDragMove = 1, kDragCopy = 2, kDragOther = 4;
inline constexpr int32_t kMoveCursor = 667, kCopyCursor = 3000, kOtherCursor = 6660;

bool IsUpperHalf(int16_t top, int16_t bottom, int16_t y);
// 1 when a drag of the selected rows begins (Tree View, pressed on a row's
// icon or text).
int32_t BeginRowDrag(DialogWindow* palette, const ListDragRecord& record);
// The operation the dragged rows may have on the target (0: refused).
uint32_t ChooseDropOperation(const RecordArray<ItemRef>& dragged, const ItemRef& target);
int32_t DragOver(DialogWindow* palette, const ListRowRecord& record);
// -1 for a refused combination, which changes nothing but the rows' rebuild.
int32_t DropRows(DialogWindow* palette, const ListRowRecord& record);
// Rows dragged onto a button: New Sequences Set takes sets, New Sequence
// sequences, Start Recording steps (each duplicating them), Trash any of
// them (deleting them without asking). 0 when no rows are being dragged.
int32_t DragOverItem(DialogWindow* palette, int32_t item);
int32_t DropOnItem(DialogWindow* palette, int32_t item);
// Moves each item to `position` of `parent`, one after the other, taking
// its open rows along; the moved items' new paths.
int32_t MoveItems(DialogWindow* palette, const RecordArray<ItemRef>& items, const ItemRef& parent, uint32_t position,
                  RecordArray<ItemPath>* moved);

}  // namespace lm::sequencer

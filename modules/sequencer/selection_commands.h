// The palette's commands on its selection: Delete (the trash button, after
// a question), Clear All, Duplicate, and the clicks in a row's dialog and
// enable columns. Each rebuilds the rows; a missing or stale selection
// answers -1 and changes nothing.
#pragma once

#include <cstdint>

#include "row_table.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

int32_t DeleteSelectionCommand(DialogWindow* palette);
// Deletes the selection without asking; the rows are rebuilt even when it
// stops half-way, so that no row names an item that is gone.
int32_t DeleteSelection(DialogWindow* palette);
int32_t ClearAllCommand(DialogWindow* palette);
// Each selected row is copied to the end of its parent; the copies become
// the selection.
int32_t DuplicateCommand(DialogWindow* palette);
// Copies each item to `position` of `parent` (a set for sequences, a
// sequence for steps, none for sets), one after the other; the copies' paths.
int32_t CopyItems(DialogWindow* palette, const RecordArray<ItemRef>& items, const ItemRef& parent, uint32_t position,
                  RecordArray<ItemPath>* copies);
// The outline nodes of an item put at `path` (none where its parent's
// content is not made yet).
void AddItemNodes(DialogWindow* palette, const ItemPath& path, const ItemRef& item);
int32_t ToggleDialogState(DialogWindow* palette, const SequenceRow& row);
int32_t ToggleEnabledState(DialogWindow* palette, const SequenceRow& row);

}  // namespace lm::sequencer

// What a drop of palette rows does to layers and objects: the drop mode the
// modifier keys choose among what the target allows, the drag cursor, and
// the moves and copies of the selected layers and objects.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

enum DropMode : uint32_t { kDropNone = 0, kDropMove = 1, kDropCopy = 2, kDropShare = 4 };

// The copy key alone copies, Alt alone shares, neither or both move; a
// mode the target does not allow gives none, except that a target that
// takes copies but not moves copies what is not objects.
uint32_t GetDropMode(DialogWindow* dialog, uint32_t capabilities);

// The host's cursor of a copy, a move or a share, of no target (the null
// item) or of no drop.
int32_t DropCursor(const LayoutItem& target, uint32_t mode);
void SetDropCursor(const LayoutItem& target, uint32_t mode);

// Moves the layer from page `from` to `index` of page `to`. Between a master
// page and an ordinary one the layer keeps its lock, visibility and
// printability, and the master's layers follow on every page showing it.
int32_t MoveLayerBetweenPages(LayerRef layer, PageRef from, PageRef to, int32_t index);
// The selected layers to `index` of the page, in selection order; records
// the step. 0 when nothing was to move.
int32_t MoveSelectedLayers(DialogWindow* dialog, PageRef page, int32_t index);
// The selected objects to `index` of the layer; -1 when one is no longer on
// its layer (nothing after it is moved).
int32_t MoveSelectedObjects(DialogWindow* dialog, PageRef page, LayerRef layer, int32_t index);
// Copies of the selected layers in front of the target row's layer (its
// upper half) or behind it; on a page row in front of all its layers. One
// undo step, recorded.
int32_t CopySelectedLayers(DialogWindow* dialog, int32_t targetRow, bool upper);

}  // namespace lm::sheetdeck

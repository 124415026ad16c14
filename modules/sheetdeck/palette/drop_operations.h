// What palette rows dropped on a row of the layout list do: move, copy or
// share the pages, layers or objects they stand for, each as one undo step
// named "Drag". The upper half of a row means in front of it.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

int32_t MoveDroppedRows(DialogWindow* dialog, int32_t targetRow, bool upper);
int32_t CopyDroppedRows(DialogWindow* dialog, int32_t targetRow, bool upper);
int32_t ShareDroppedLayers(DialogWindow* dialog, int32_t targetRow, bool upper);
// Copies of the selected objects, all placed at one index in front of the
// target's object (upper) or at the top of the target's layer; the palette
// selection then holds the copies.
int32_t CopyDroppedObjects(DialogWindow* dialog, int32_t targetRow, bool upper);
// Copies of the selected pages next to the target page; the first copy
// becomes current.
int32_t CopyDroppedPages(DialogWindow* dialog, int32_t targetRow, bool upper);
// The document's selected objects let go on a row: on every selected layer
// when the row is selected, else on the row's layer (a page row's drop
// layer); copies of them with the copy key held.
int32_t DropHostObjectsOnRow(DialogWindow* dialog, int32_t row);

}  // namespace lm::sheetdeck

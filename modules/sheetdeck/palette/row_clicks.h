// A press and a release on a row of the layout list: the palette makes the
// row's page, layer or object the one the document works on, and every
// window changes its own selection of rows with the range (0x200) and
// toggle (0x1000) modifiers. The release narrows a selection the press kept
// for a drag.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

enum RowClickModifier : int16_t { kClickExtendRange = 0x200, kClickToggleRow = 0x1000, kClickSiblings = 0x20 };

// Rows count from 1. A row outside the list, or one whose page, layer or
// object is gone from the document, is refused with a beep.
void PressRow(DialogWindow* dialog, int32_t row, int16_t modifiers);
void ReleaseRow(DialogWindow* dialog, int32_t row);
void SelectRange(DialogWindow* dialog, int32_t row);
int32_t GoToRowPage(DialogWindow* dialog, int32_t row);
int32_t ActivateRow(DialogWindow* dialog, int32_t row);
int32_t OpenObjectInfo(DialogWindow* dialog);
// Whether the row's page, layer and object still belong to the document.
bool IsRowItemLive(DialogWindow* dialog, int32_t row);

}  // namespace lm::sheetdeck

// Clicks on a row's pictures: the eye, lock, printable, colour override and
// master cells change their attribute at once as one undo step, and while
// the button stays down every row the pointer passes takes the same value.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Acts on the part of the row the click hit; true when a part was hit.
bool RowPictureClick(DialogWindow* dialog, const ListRowRecord& click, int16_t part);
// A double click: the picture cells act a second time (back to the value
// before the first click).
void RowPictureDoubleClick(DialogWindow* dialog, const ListRowRecord& click, int16_t part);

void SetRowPrintable(DialogWindow* dialog, int32_t row, int32_t printable);
void SetRowColorOverride(DialogWindow* dialog, int32_t row, int32_t on);
int32_t SetRowLocked(DialogWindow* dialog, int32_t row, int32_t locked);

}  // namespace lm::sheetdeck

// Where the rows and items of a palette's dialog are: the rows a list shows
// and an item's window in the dialog's own coordinates, and the modifier
// that turns a list drag into a copy.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm::palettekit {

// The list's top row, and the row its height reaches with rows as high as
// the first one (which may lie past the last row). Both 0 when an argument
// is missing or the list has no rows; untouched when the rows have no height.
void GetVisibleListRange(DialogWindow* dialog, int32_t item, int32_t* first, int32_t* last);
// The rectangle of the item's window (item 0: the dialog's window) in the
// dialog's client coordinates; the rectangle is left as it was when there is
// no window.
void HitTestDialogItem(DialogWindow* dialog, int32_t item, Rect16* out);
// Nonzero while the copy modifier (Ctrl) is held.
int32_t GetHostGlobalFlag();

}  // namespace lm::palettekit

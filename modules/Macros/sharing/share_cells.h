// The cells of the sharing pane's three grids: a double frame, a picture
// area (a preview the raster module draws, or one of the module's bitmaps)
// and two centred lines of text, the name and the size.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// Each draws the cell of `row` of its grid into `target` (a device
// context) at `cell`, the cell's rectangle in 16.16 points (one per pixel).
void DrawSearchCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row);
void DrawSharedCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row);
void DrawFriendCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row);
void DrawRemoteFileCell(DialogWindow* pane, void* target, const FixedRect& cell, int32_t row);
// A tag 2003 or 2012 preview payload into the picture area: its image
// through the raster module, or the bitmap of a preview that did not come.
void DrawPreviewImage(void* target, const uint8_t* payload, uint32_t size, const platform::RECT& area);

}  // namespace lm::macros

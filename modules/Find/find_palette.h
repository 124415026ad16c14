// The Find palette: a frame with the Text and Objects tabs, the page of each
// tab, the control bar of command buttons and, when the user opens it, the
// options panel. The palette keeps no state of its own: what it shows lives
// in the module's stored records.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::find {

inline constexpr int32_t kPaletteStateId = 1;

// The open palette's frame, null while it is closed.
DialogWindow* FindPaletteWindow();
// Opens the palette unless it is open (null then, as when it cannot be made).
DialogWindow* OpenFindPalette(int16_t left, int16_t top, bool show);
// The menu command: the open palette comes to the front, else it opens.
void OnFindMenuCommand();
// What every pane of the palette shows, from the stored records.
void RefreshFindPalette();

// The event procedure of every pane of the palette.
int32_t FindPaletteDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// An item of any pane of the open palette; nothing while it is closed.
void SetPaletteItemEnabled(int32_t item, bool enabled);
void SetPaletteItemShown(int32_t item, bool shown);
DialogWindow* PaneOfItem(int32_t item);

}  // namespace lm::find

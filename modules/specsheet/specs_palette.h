// The Object Specs palette's frame: opening, restoring and raising it, its
// four tabs, the button bar under them and which of the bar's buttons show
// on which tab, and the reach of every item from the module's code.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::specsheet {

// The menu command and F7: opens the palette, or brings it forward, after
// reading the selection again. Answers the palette.
DialogWindow* OpenSpecsPalette();
// At start-up: the palette opens again when it was open at the end.
void RestoreSpecsPalette();
// TM_CREATE_PALETTE: the palette made hidden, for the host to place.
void CreateSpecsPalette(CreatePaletteRecord& record);

DialogWindow* SpecsPalette();
// The pane that holds `item`, null while the palette is closed.
DialogWindow* PaneOf(int32_t item);
void SetItemShown(int32_t item, bool shown);
void SetItemEnabled(int32_t item, bool enabled);
bool IsItemEnabled(int32_t item);
void SetItemValue(int32_t item, double value);
double ItemValue(int32_t item);
void SetItemText(int32_t item, const char* text);
void SetItemRange(int32_t item, double minimum, double maximum);
// The popup `item` of its pane lists the entries of `menu`, which it owns.
void SetItemMenu(int32_t item, MenuHandle menu);

// Which buttons of the bar show and are enabled, for the current tab.
void UpdateButtonBar();

}  // namespace lm::specsheet

// The Align palette: its choices (reference, a vertical and a horizontal
// button, "Outside Pen"), kept in the preference block ('ALGN', 241) while
// it is closed, and its Apply button.
#pragma once

#include <cstdint>

#include "align_settings.h"
#include "sdk/procs/ui_types.h"

namespace lm::align {

// The stored choices; a block with an id or reference outside its range
// gives the defaults 210, 230, 1, 1.
struct PaletteChoices {
  int32_t verticalButton = 210;
  int32_t horizontalButton = 230;
  int32_t outsidePen = 1;
  int32_t reference = 1;
  bool operator==(const PaletteChoices&) const = default;
};
PaletteChoices LoadPaletteChoices();
void SavePaletteChoices(const PaletteChoices& choices);

// What clicking a palette button sets; false for an id that is no button.
bool ApplyButton(int32_t button, AlignSettings& settings);

// Opens the palette, or brings the open one to the front.
void ShowAlignPalette();
// The open palette, or null.
DialogWindow* AlignPalette();
// TM_RESTORE_PALETTES / TM_SAVE_PALETTES: reopens a palette that was open,
// saves the open one's place.
void RestoreAlignPalette();
void SaveAlignPalette();

int32_t AlignDialogProc(DialogWindow* window, int32_t item, uint32_t event, void* extra);
// Enables Apply when a run could move something (or a tool hook runs).
void UpdateApplyButton(DialogWindow* window);

}  // namespace lm::align

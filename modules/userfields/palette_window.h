// The Object Properties palette's window: shown by both menu commands,
// restored at start-up when it was open, made when the host asks. It lists
// the properties the selected objects share, label and value, and follows
// the selection and the document.
#pragma once

#include <cstdint>
#include <vector>

#include "palette_rows.h"

#include "sdk/procs/ui_types.h"

namespace lm::userfields {

// The module's tool data block: the open palette or null.
struct UserfieldsToolData {
  DialogWindow* paletteWindow;
};

DialogWindow* PaletteWindow();
// Brings the open palette forward, or opens it; 0, or -1 without a window.
int32_t ShowPropertiesPalette();
int32_t OpenPropertiesPalette(bool activateWhenCreated, bool show);
// TM_RESTORE_PALETTES: reopens the palette when its saved state was open.
void RestorePropertiesPalette();

int32_t PropertiesPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
// Recomputes the state and re-lists the rows of the open palette.
int32_t RefreshPalette(DialogWindow* window);
// The row texts renewed from the stored values; the editor stays open.
int32_t RenewRowTexts(DialogWindow* window);
const std::vector<LabelValue>& PaletteRowTexts();
int32_t PaletteState();

}  // namespace lm::userfields

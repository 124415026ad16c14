// The Object Properties palette's window: shown by both menu commands,
// restored at start-up when it was open, made when the host asks. Its rows
// and editors are not built yet: it opens empty.
#pragma once

#include <cstdint>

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

}  // namespace lm::userfields

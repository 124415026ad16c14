// The Info page of the Object Specs palette: the shown object's fill and pen
// inks, its pen size, dash and arrowheads, its opacity and its transfer
// mode, each changed on every selected object.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::specsheet {

void InitInfoPage();
// The page shows the one selected object again (the selection changed).
void ReadInfoPage();
int32_t InfoPageChanged(int32_t item);
// A swatch or stroke part button clicked.
int32_t InfoPageHit(int32_t item);
// Draws `item` when it is one of the page's ink swatches.
bool DrawInfoSwatch(int32_t item, const DialogDrawItemRecord& record);

// The mode popup's entry of a transfer mode (1 for any mode it lacks), and
// the mode of an entry (0 for an entry that is none).
int32_t ModeToMenuEntry(int32_t mode);
int32_t MenuEntryToMode(int32_t entry);

}  // namespace lm::specsheet

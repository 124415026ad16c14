// The Sequences palette's event procedure (also the list's row procedure):
// its initialisation, the list's rows drawn, clicked and tipped, the Record,
// Stop and Play buttons, the cell width fitted when rows are drawn, and the
// closing that keeps the outline and the recording target.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

int32_t SequencesPaletteProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra);
// The palette's opening: one closed node per set, then the rows.
int32_t InitSequencesPalette(DialogWindow* dialog);

}  // namespace lm::sequencer

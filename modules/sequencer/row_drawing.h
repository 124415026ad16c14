// Painting one row of the Sequences list: in Tree View an outline row with
// its box or connector lines, ancestor lines, icon, name and the dialog and
// enable columns; in Button Mode a push button with the sequence's name.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// The answer to TM_DIALOG_DRAW_LIST_ROW; a row past the table draws nothing.
int32_t DrawRow(DialogWindow* dialog, const ListRowDrawRecord& record);

}  // namespace lm::sequencer

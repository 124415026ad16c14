// Playing sequences back through the host: the selected sets, sequences and
// steps in selection order (a lone selected step plays on to the end of its
// sequence), switched-off steps skipped, one undo group per sequence, the
// chosen feedback after every step, and the selection moved to where a Stop
// step ended the playback.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// The Play command; the status of the first row that failed, or 0.
int32_t PlaySelection(DialogWindow* palette);
// One row and everything below it; item rows play nothing.
int32_t PlayRow(DialogWindow* palette, const ItemPath& path);
// Button Mode: every step, whatever its state, as one undo group.
int32_t PlayButtonSequence(Sequence sequence);
// A double click on a step: played with its dialog shown even when hidden.
int32_t PlayStepShowingDialog(DialogWindow* palette, Step step, const ItemPath& path);
// Returns once the host's clock has moved on by `seconds`.
void WaitSeconds(double seconds);
// The index where the last playback stopped (0 elsewhere).
uint16_t StopPosition();

}  // namespace lm::sequencer

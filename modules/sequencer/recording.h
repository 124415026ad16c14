// Recording from the palette: the Start and Stop Recording commands, and
// where each step the host reports goes: right after the recording target,
// which then moves on to the new step, so that steps land in the order
// recorded. The palette need not be open: its target is kept in the tool
// data block meanwhile.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// With nothing selected a set and a sequence are made first (both named by
// the user); with a set selected a sequence in it. Any failure or cancel
// starts nothing and is answered.
int32_t StartRecordingCommand(DialogWindow* palette);
int32_t StopRecordingCommand(DialogWindow* palette);
// 1 when the step was taken (inserted or refused and freed), 0 when it
// stays the host's.
int32_t InsertRecordedStep(int16_t toolId, DialogWindow* palette, Step step);
// Nonzero when the step may go at `position` (clamped to the sequence): an
// action that must not repeat is refused after a step of the same action.
bool AcceptRecordedStep(Sequence sequence, uint32_t* position, Step step);

}  // namespace lm::sequencer

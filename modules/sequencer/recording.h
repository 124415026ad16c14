// Where recorded steps go. Until the palette's own target lands, each step
// the host reports goes after the last step of the last sequence; with the
// palette open and no sequence yet, a set and a sequence are made for it.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// 1 when the step was taken (inserted), 0 when it stays the host's.
int32_t InsertRecordedStep(int16_t toolId, DialogWindow* palette, Step step);

}  // namespace lm::sequencer

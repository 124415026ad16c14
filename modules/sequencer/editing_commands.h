// The palette's commands that make a new set and a new sequence, each named
// by the user; the new item becomes the selection.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// -128 when the user cancelled the name.
int32_t NewSetCommand(DialogWindow* palette);
// With nothing selected a set is made first.
int32_t NewSequenceCommand(DialogWindow* palette);

}  // namespace lm::sequencer

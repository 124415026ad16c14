// Opening the Sequences palette (dialog 100) at its saved place.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// 0, or -1 when no window could be made.
int32_t OpenSequencesPalette(int16_t toolId, bool show);
DialogWindow* CreateSequencesPalette(int16_t toolId, int32_t left, int32_t top, int32_t width, int32_t height,
                                     bool activate);

}  // namespace lm::sequencer

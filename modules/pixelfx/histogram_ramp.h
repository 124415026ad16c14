// The colour ramp under the Histogram view's graph: the levels of the
// channel shown, from 0 at the left to 255 at the right, in that channel's
// colours (grey, black to the primary of an RGB channel, full ink to white
// of a CMYK channel, the a or b axis of a Lab image at a light lightness).
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

// The buffer the ramp is made in on its first draw, kept until the dialog
// closes (then freed with FreeHistogramRamp).
struct HistogramRamp {
  void* buffer = nullptr;
};

// Draws the ramp of pop-up entry `entry` into the item: its frame always, the
// ramp itself when its buffer can be had.
void DrawHistogramRamp(HistogramRamp& ramp, const FilterRecord& record, int32_t entry,
                       const DialogDrawItemRecord& draw);
void FreeHistogramRamp(HistogramRamp& ramp);

}  // namespace lm::pixelfx

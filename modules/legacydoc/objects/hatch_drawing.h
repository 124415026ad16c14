// Hatch fills drawn. No other module owns the hatch ink the old documents'
// hatch records become, so this module draws it: across the outline being
// filled, over the background the ink carries, each hatch's parallel lines
// at its angle, spacing and offset, in its colour, width and dash.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/fill_records.h"
#include "sdk/procs/drawing_types.h"

namespace lm::legacydoc {

struct HatchSegment {
  double fromV, fromH, toV, toH;
};

// The pieces of the hatch's lines that cross the box {top, left, bottom,
// right} (each line long enough to cross it whole), dashed as the hatch
// says. The lines run at `angle` degrees (counter-clockwise, vertical down),
// `spacing` apart, the first `offset` off the box's top-left corner.
std::vector<HatchSegment> HatchSegments(const HatchInkEntry& hatch, const double box[4]);

// The owner's drawing of a fill in a hatch ink; 1 when drawn.
int32_t DrawHatchFill(const DrawFillRecord& fill);

}  // namespace lm::legacydoc

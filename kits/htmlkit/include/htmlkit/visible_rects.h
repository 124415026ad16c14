// The visible remainder of a rectangle under a list of objects that lie
// above it, as the fewest rectangles the chosen cut gives: the table layout
// of the web exports and the slicer's visible pieces both ask for it.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm::htmlkit {

// Which way a covered piece is cut.
enum SplitPreference : int32_t {
  kSplitShorterCut = 1,  // whichever way cuts less (any value but 2 and 3)
  kSplitHorizontal = 2,  // full-width strips above and below first
  kSplitVertical = 3,    // full-height strips left and right first
};

// The pieces of `rect` that none of `covers` overlaps, covers taken from the
// last to the first; neighbouring pieces are joined once at the end.
std::vector<FixedRect> VisibleRects(const FixedRect& rect, const std::vector<FixedRect>& covers, int32_t preference);

// The same over a memory block of a 32-bit count and that many object
// references (an object whose rectangle cannot be read covers nothing).
// Answers 0 when nothing remains or memory ran out, 1 when the rectangle is
// untouched (no block made), else n + 1 with a new block of the n pieces
// (four 32-bit values each: top, left, bottom, right) that the caller frees.
int32_t SplitVisibleRect(const FixedRect* rect, MemBlock objects, MemBlock* pieces, int32_t preference);

}  // namespace lm::htmlkit

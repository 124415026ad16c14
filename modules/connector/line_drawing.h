// Drawing a new smart line by dragging from one object to another, and
// storing a line's record with its stacking place.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::connector {

// The ends of a line being stored: objects (0: free), sites and points (a
// tied end's point is its object's site point).
struct LineEnds {
  ObjectRef startObject = 0;
  ObjectRef endObject = 0;
  int16_t startSite = 4;
  int16_t endSite = 4;
  FixedPoint start{};
  FixedPoint end{};
};

// Follows the pointer from the press at `at` until the button is let go,
// showing the line, then stores, places, selects and links it; the object
// is disposed of when the drag made nothing. 0 when a line was made.
int32_t DragNewSmartLine(ObjectRef line, FixedPoint at, int32_t kind);

// Stores the record of `line` (into its present record when `inPlace`);
// 0, or -1 when the data could not be stored.
int32_t WriteSmartLineRecord(ObjectRef line, const LineEnds& ends, int32_t kind, bool inPlace);

// The preview of a line shape drawn in the inverting pen, once to show it
// and once more to take it away.
void DrawPreview(int32_t kind, int16_t firstSite, int16_t secondSite, FixedPoint p0, FixedPoint p1);

// The move feedback of an object carried along by a drag: the outline of
// the bounds it goes to, in the inverting pen (twice takes it away).
void DrawMoveFeedback(const FixedRect& r);

}  // namespace lm::connector

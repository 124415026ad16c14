// The Slice Creator's press and the rubber band both slicer tools drag:
// whole-pixel rounding, the square and centred modifiers, and the snapping
// of the band's corners to the other slices' edges.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/pointer_types.h"

namespace lm::webcutter {

struct RectTrackRecord {
  FixedPoint anchor{};     // the fixed corner
  FixedPoint lastPoint{};  // the pointer position handled last
  FixedRect rect{};        // the band shown now
  int32_t snap = 0;
  int32_t constrain = 0;
  int32_t keepHorizontal = 0;  // the band keeps rect's left and right
  int32_t keepVertical = 0;    // the band keeps rect's top and bottom
  bool bandShown = false;      // rect is on the screen (drawn an odd number of times)
};

// 1 when the press made a slice.
uint8_t CreatorMouseDown(const ToolMouseEvent& event);
// 1 with the band's rectangle when the user dragged one of nonzero size.
int32_t TrackRectangle(FixedPoint start, FixedRect& out, bool snap, bool constrain);
int32_t TrackRectProc(MouseState* state, const FixedPoint* pointer, void* record);
void ConstrainRectDrag(FixedPoint& anchor, FixedPoint& point);

}  // namespace lm::webcutter

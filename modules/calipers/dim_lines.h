// Drawing the lines of a dimension through the host's port: one segment,
// snapped when nearly level or plumb, broken where it runs under the value
// text and with arrowheads only at the ends it names; rectangular frames;
// and the pen, arrowhead and bounds-only switches the drawing uses.
#pragma once

#include <cstdint>

#include "dim_geometry.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// Where a segment carries arrowheads.
enum ArrowEnds : int16_t {
  kArrowNone = 0,
  kArrowAtEnd = 1,
  kArrowAtStart = 2,
  kArrowBoth = 3,
};

// Draws one segment and grows `bounds` by what it drew (also in bounds-only
// mode). `textBox` (or null) is the value text's rectangle the line breaks
// around, turned by the tool state's text angle.
void DrawDimSegment(const FixedPoint& from, const FixedPoint& to, int16_t ends, DimBounds& bounds,
                    const FixedRect* textBox, int32_t penMode);
// The segment drawer under DrawDimSegment, with the text angle given: the
// pieces outside the text box, each keeping the arrowheads of the line's
// ends it holds.
void DrawClippedSegment(const FixedPoint& start, const FixedPoint& end, int16_t ends, DimBounds& bounds,
                        const FixedRect* textBox, Fixed textAngle, int32_t penMode);
// One piece: grows the bounds by its ends and, unless only measuring, draws
// it with the arrowheads `ends` names.
void DrawDimLinePiece(int16_t ends, const FixedPoint& a, const FixedPoint& b, DimBounds& bounds, int32_t penMode);
// The outline of the rectangle turned by `degrees` about its centre.
void DrawDimRectFrame(const FixedRect& rect, Fixed degrees, DimBounds& bounds);

// The drawing state's pen: v the height, h the width; and halved.
FixedPoint GetPenSize();
FixedPoint GetHalfPenSize();
// The object's pen height and width; 1.0 each for no object (0 or -1).
void ObjectPenSize(ObjectRef object, Fixed& height, Fixed& width);

// The drawing state's arrowheads, taken off (selector 0 both, 1 the start,
// 2 the end) and put back.
struct TakenArrowheads {
  const void* start;
  const void* end;
};
TakenArrowheads TakeArrowheads(int16_t selector);
void PutArrowheads(int16_t selector, const TakenArrowheads& heads);
const void* TakeStartArrowhead();
const void* TakeEndArrowhead();
void PutStartArrowhead(const void* head);
void PutEndArrowhead(const void* head);

// The click state's bounds-only flag; 0 without a click state.
int32_t SetNoDraw();
int32_t ClearNoDraw();
bool IsNoDraw();

}  // namespace lm::calipers

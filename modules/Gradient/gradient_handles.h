// The handles of a gradient being edited on the drawing: where the start
// and end handles and the stop markers lie for each kind, the area in which
// a point belongs to the gradient, what lies under the pointer, the stop
// position a point stands for, how a drag moves the handles and which
// cursor the pointer shows. Points are 16.16 document coordinates, vertical
// first; the record's startPoint and endPoint are percent of the box.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// Host cursors the handles show.
inline constexpr int16_t kHandleCursorArrow = 1, kHandleCursorMove = 2, kHandleCursorOnGradient = 5,
                         kHandleCursorRemoveStop = 16, kHandleCursorStop = 58, kHandleCursorHandle = 60;

// The area in which a point belongs to the gradient, in whole document
// units: a disc, a rectangle, a rectangle with a rectangular hole, or a
// ring. None holds no point.
struct HitRegion {
  enum class Shape { None, Disc, Rect, RectWithHole, Ring } shape = Shape::None;
  int32_t cy = 0, cx = 0, inner = 0, outer = 0;  // disc (outer) and ring
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int32_t holeTop = 0, holeLeft = 0, holeBottom = 0, holeRight = 0;
  bool Contains(FixedPoint p) const;
};

// What the handles are laid out over: the object's box and the view's scale.
struct HandleView {
  FixedRect box{};
  double scale = 1.0;
};

// The layout of one drawing: the handle points S and E, the tolerance t
// (six pixels), the handle radius r (150 pixels), the box the stops of
// kinds 4 and 5 run to (the box, or for kind 5 the box grown by sqrt 2)
// and the hit region. Recomputed whenever the view or the box changes.
struct HandleLayout {
  FixedPoint start{}, end{};
  Fixed tolerance = 0, radius = 0;
  double scale = 1.0;
  FixedRect box{}, outerBox{};
  HitRegion region;
  // Each spiral arm as the polyline it is drawn as (stops, then the end).
  std::vector<std::vector<FixedPoint>> spiralArms;
};

// Lays the record's handles out over the view: S and E from the percent
// points (a record whose points are both zero takes them from the ink's
// points first), endPoint stored back as exactly as the handle lies, the
// stop markers into stopPoints (for a spiral the outer end and the centre
// after them), S and E into handleState, and the hit region.
HandleLayout LayOutHandles(GradientRecord& record, const HandleView& view);

// 0 the start handle, 1 the end handle, 2 + i stop i, -1 nothing; the start
// wins where both handles are within the tolerance. The spiral's outer end
// counts as the end handle unless left out.
int32_t HitTest(const GradientRecord& record, const HandleLayout& layout, FixedPoint p, bool leaveOutSpiralEnd);

// The special places of the figure under p. Kind 1: the shown end handle
// (part 0). Kinds 4 and 5: the stop line's inner end (part 0), its outer end
// (part 1, answer 1; a part of 2 coming in leaves both ends out), else the
// inside of the handles' rectangle (part 0, answer -1). Kind 6: the square
// about the centre (answer -1). Answer 0 elsewhere; `part` stays -1 where
// nothing is found.
int32_t LineTest(const GradientRecord& record, const HandleLayout& layout, FixedPoint p, int32_t& part);

// The stop position p stands for, or -1.0 outside the hit region (or for a
// kind without one). Kinds 4 and 5 answer the stored (mirrored) position.
float PositionAt(const GradientRecord& record, const HandleLayout& layout, FixedPoint p);

// The level at a position between its neighbouring stops (the handles at 0
// and 1.0; kinds 4 and 5 hold the end level at 0), truncated.
Fixed LevelAt(const GradientRecord& record, float position);

// The colour at a position between its neighbouring stops (index -1; the
// handles' colours at 0 and 1.0, kinds 4 and 5 holding the end's at 0 as
// their levels do), or the colour of handle or stop `index`. A colour of
// another model than the lower one's is taken as RGB first; with the
// record's hue flag (0x1) the colours are mixed by hue, lightness and
// saturation.
ColorRecord ColorAt(const GradientRecord& record, float position, int32_t index);

// Appends a stop at point p and position q with a level or a colour; false
// when 32 stops are there already.
bool AddStop(GradientRecord& record, FixedPoint p, float q, Fixed level, const ColorRecord* color);
// Removes stop index - 2; the handles (0 and 1) stay.
void RemoveStop(GradientRecord& record, int32_t index);

// S.y <= y <= E.y and S.x <= x <= E.x, corners taken as they are.
bool PointInHandleRect(const HandleLayout& layout, FixedPoint p);

// One step of a drag of handle `index` (-1 the whole gradient) from
// `before` to `now`; `withModifier` moves the other end along with a
// dragged handle. `cursorState` remembers that the drag's cursor is shown.
// Answers the cursor to show now, or 0 to keep the one shown.
int16_t MoveHandle(GradientRecord& record, const HandleLayout& layout, FixedPoint now, FixedPoint before, int32_t index,
                   bool withModifier, bool& cursorState);

// The end of a drag of `index` that last stood at `last`: a stop left
// outside the hit region is removed, and when a position was handled the
// points of every kind but 1, 2 and 6 are put in order (start above and
// left of end). True when the record is to be written to the object.
bool FinishHandleDrag(GradientRecord& record, const HandleLayout& layout, int32_t index, FixedPoint last, bool moved);

// The cursor over p while a session shows the record and no drag runs.
int16_t GradientCursor(const GradientRecord& record, const HandleLayout& layout, FixedPoint p, bool withModifier);

}  // namespace lm::gradient

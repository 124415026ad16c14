// The handle rules of the 32-point Straight Line, Single Cusp and Double
// Cusp outlines: eight cubic sides, two an edge, with the midpoints of the
// edges at points 5, 13, 21, 29 and the corners at 9, 17, 25, 32. A drag of
// a joint moves the points around it so that the edges stay straight, bend
// once or bend twice; every step is computed from the outline as it was when
// the drag began and the whole drag vector, so steps do not accumulate.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::envelope {

inline constexpr int32_t kDistortOutlinePoints = 32;

// The handle being dragged: the live outline it edits (given on a drag's
// first step, null on the later ones), its kind (2 and 4 the control
// handles of a side block, 6 the joint itself) and the point of the live
// outline it designates (the first point of its block).
struct DistortHandle {
  FixedPoint* outline;
  int16_t kind;
  const FixedPoint* point;
};

// 1 (only the vertical part of a drag counts), 2 (only the horizontal part)
// or 0, by the dragged point's place and, near a corner, the drag's angle.
int16_t DragAxis(int16_t point, const FixedPoint& start, const FixedPoint& now);

// The two sides (1-8) that meet at a joint; other points leave both alone.
void JointSides(int16_t point, int16_t& first, int16_t& second);

// One step of a drag of `pointNumber` to `newPoint`; `startOutline` is the
// outline (32 points) when the drag began. Other styles, kinds and points
// move nothing. Answers 1.
uint8_t MoveDistortHandle(int32_t style, const DistortHandle& handle, const FixedPoint& newPoint, int16_t pointNumber,
                          const FixedPoint* startOutline);

}  // namespace lm::envelope

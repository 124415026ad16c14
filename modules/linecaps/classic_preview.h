// The Classic Arrows preview: the current shape centred in the preview item
// with its handles, and what dragging a handle does to the shape.
#pragma once

#include <cstdint>

#include "classic_shapes.h"
#include "sdk/geometry.h"

namespace lm::linecaps {

// The handles a shape shows (0 none).
enum ClassicHandle : int32_t {
  kWitnessFirstEnd = 1,   // turns the witness line about its anchor
  kWitnessSecondEnd = 2,  // slides it along itself
  kPieUpperCorner = 3,
  kPieLowerCorner = 4,
  kCircleTop = 5,
  kBarbNotch = 6,
  kUpperBackCorner = 7,
  kLowerBackCorner = 8,
};

// A handle is hit within this many units of its point; its square reaches
// as far.
inline constexpr double kClassicHandleReach = 2;

// The handle of `shape` under `point` (the shape's units), or 0.
int32_t ClassicHandleAt(const ClassicShape& shape, FixedPoint point);

// A point of the preview item (dialog coordinates; `rect` the item) in the
// shape's units, and the pointer kept where a drag of `kind` may take it.
FixedPoint PreviewToShape(const ClassicShapes& shapes, const Rect16& rect, Point16 point);
Point16 KeepPointerForHandle(int32_t kind, const Rect16& rect, Point16 point);

// `shape` becomes `atPress` dragged by handle `kind` by (dv, dh), the
// pointer's movement in the shape's units. False, leaving `shape`, when the
// drag is refused (a witness end crossing its anchor, a box turned inside
// out).
bool DragClassicHandle(ClassicShape& shape, const ClassicShape& atPress, int32_t kind, double dv, double dh);

// The preview into `target` at `rect` (a TM_DIALOG_DRAW_ITEM's).
void DrawClassicPreview(const ClassicShapes& shapes, void* target, const Rect16& rect);

}  // namespace lm::linecaps
